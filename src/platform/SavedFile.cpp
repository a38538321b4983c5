/*
 * Replaces a file by writing a new one beside it and renaming that over the path. Callers open,
 * write through file(), then commit; without a successful rename the destructor deletes the new
 * file. m_new carries that state: it is set while a new file awaits its rename or removal.
 */
#include "platform/SavedFile.h"

#include "platform/FileDescriptor.h"
#include "platform/NativeName.h"

#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder that holds the file at the path, by bytes.
QByteArray folderOf(const QByteArray& path)
{
    // "/d/a" gives "/d", "/a" gives "/", and a bare "a" gives ".".
    const qsizetype slash = path.lastIndexOf('/');
    return slash > 0 ? path.left(slash) : slash == 0 ? QByteArray("/") : QByteArray(".");
}

} // namespace

SavedFile::SavedFile(const QString& path) : m_path(NativeName::encode(path)) {}

SavedFile::~SavedFile()
{
    m_file.close();
    if (!m_new.isEmpty())
        ::unlink(m_new.constData());
}

bool SavedFile::open()
{
    for (int tries = 0; tries < 100; ++tries) {
        // The new name lies in the same folder, since a rename cannot cross file systems.
        const QByteArray name = m_path + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return false;
        m_new = name;
        struct stat replaced {};   // a file replaced keeps its mode
        // lstat does not follow a link, so a link at the path lends no mode, and the rename
        // replaces the link itself.
        if (::lstat(m_path.constData(), &replaced) == 0 && S_ISREG(replaced.st_mode))
            ::fchmod(fd, replaced.st_mode & 07777);
        if (m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
            return true;
        ::close(fd);
        return false;
    }
    return false;
}

bool SavedFile::commit()
{
    // The data must be on the disk before the rename, or a crash could leave the name on an
    // incomplete file.
    if (m_new.isEmpty() || !m_file.flush() || ::fsync(m_file.handle()) != 0)
        return false;
    m_file.close();
    if (::rename(m_new.constData(), m_path.constData()) != 0)
        return false;
    // Cleared once renamed, so the destructor has nothing to remove. A false from the folder flush
    // below therefore still leaves the new file in place.
    m_new.clear();
    return flushFolder(folderOf(m_path));   // the name reaches the disk with its folder
}

bool SavedFile::flushFolder(const QByteArray& folder)
{
    const FileDescriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

bool SavedFile::flushFolderOf(const QString& path)
{
    return flushFolder(folderOf(NativeName::encode(path)));
}
