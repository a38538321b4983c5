#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

QByteArray madeFolder(const QByteArray& under, const char* prefix)
{
    QByteArray name = under + '/' + prefix + "XXXXXX";
    return ::mkdtemp(name.data()) ? name : QByteArray();
}

// Empties the folder `fd` names; `fd` is closed.
void emptyFolder(int fd)
{
    DIR* folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        if (::unlinkat(fd, name, 0) == 0 || errno != EISDIR)
            continue;
        int inner = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0 && errno == EACCES && ::fchmodat(fd, name, 0700, 0) == 0)
            inner = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner >= 0)
            emptyFolder(inner);
        ::unlinkat(fd, name, AT_REMOVEDIR);
    }
    ::closedir(folder);
}

} // namespace

TempDir::TempDir() : m_path(QFile::decodeName(madeFolder(QFile::encodeName(QDir::tempPath()), "valmora-"))) {}

TempDir::~TempDir()
{
    if (!m_path.isEmpty())
        removeTree(QFile::encodeName(m_path));
}

void TempDir::removeTree(const QByteArray& path)
{
    ::chmod(path.constData(), 0700);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
        emptyFolder(fd);
    ::rmdir(path.constData());
}

QString TempDir::write(const QString& name, const QByteArray& bytes) const
{
    const QString path = file(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

QByteArray TempDir::read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TemporaryRoot::TemporaryRoot() : m_usual(qgetenv("TMPDIR")), m_hadUsual(qEnvironmentVariableIsSet("TMPDIR"))
{
    m_path = madeFolder(QFile::encodeName(QDir::tempPath()), "valmora-run-");
    // Tests that act as another user reach their folders through this one.
    if (!m_path.isEmpty() && ::chmod(m_path.constData(), 0755) == 0)
        ::setenv("TMPDIR", m_path.constData(), 1);
}

TemporaryRoot::~TemporaryRoot()
{
    if (m_path.isEmpty())
        return;
    if (m_hadUsual)
        ::setenv("TMPDIR", m_usual.constData(), 1);
    else
        ::unsetenv("TMPDIR");
    TempDir::removeTree(m_path);
}
