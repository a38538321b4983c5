/*
 * Makes uniquely named folders with mkdtemp and removes them in the destructors. TemporaryRoot
 * points TMPDIR at its own folder, so a TempDir made later in the process lands inside it; it must
 * therefore be made first and destroyed last.
 */
#include "TempDir.h"

#include "platform/FolderStaging.h"
#include "platform/NativeName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

QByteArray madeFolder(const QByteArray& under, const char* prefix)
{
    // mkdtemp replaces the six X in the array itself, so name holds the real path afterwards. An
    // empty result means failure, and the destructors then remove nothing.
    QByteArray name = under + '/' + prefix + "XXXXXX";
    return ::mkdtemp(name.data()) ? name : QByteArray();
}

} // namespace

TempDir::TempDir() : m_path(QFile::decodeName(madeFolder(QFile::encodeName(QDir::tempPath()), "valmora-"))) {}

TempDir::~TempDir()
{
    if (!m_path.isEmpty())
        FolderStaging::removeUnheld(m_path);
}

QString TempDir::write(const QString& name, const QByteArray& bytes) const
{
    // The name may hold subfolders, which are made first.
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
    // The flag tells a TMPDIR that was set but empty from one that was not set.
    if (m_hadUsual)
        ::setenv("TMPDIR", m_usual.constData(), 1);
    else
        ::unsetenv("TMPDIR");
    FolderStaging::removeUnheld(NativeName::decode(m_path));
}
