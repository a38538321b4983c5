#include "platform/FolderStaging.h"

#include "platform/CardFile.h"
#include "platform/FileDescriptor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

const QString FolderStaging::LeftoverPrefix = QStringLiteral(".~copy-");

namespace {

constexpr qint64 kBlock = 1 << 20;

bool syncFolder(const QString& folder)
{
    const FileDescriptor fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

// Flushes the folder and every folder in it, so that the names of what was written are on disk.
bool syncTree(const QString& root)
{
    for (QDirIterator it(root, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        if (!syncFolder(it.next()))
            return false;
    }
    return syncFolder(root);
}

// The name of the target's siblings.
QString siblingPrefix(const QString& target)
{
    return FolderStaging::LeftoverPrefix + QFileInfo(target).fileName() + u'-';
}

} // namespace

int FolderStaging::hold(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

void FolderStaging::removeUnheld(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink()) {
        QFile::remove(path);
        return;
    }
    const FileDescriptor held(hold(path));
    if (held.get() >= 0)
        QDir(path).removeRecursively();
}

FolderStaging::FolderStaging(const QString& target) : m_target(QDir::cleanPath(target))
{
    QByteArray path = QFile::encodeName(QFileInfo(m_target).path() + u'/' + siblingPrefix(m_target) + QStringLiteral("XXXXXX"));
    if (!::mkdtemp(path.data()))
        return;
    m_path = QFile::decodeName(path);
    m_fd = hold(m_path);
    if (m_fd < 0)
        QDir().rmdir(m_path);
}

FolderStaging::~FolderStaging()
{
    if (!m_path.isEmpty() && !m_live)
        QDir(m_path).removeRecursively();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FolderStaging::copyFile(const QString& from, const QString& to)
{
    QFile source;
    if (!CardFile::open(source, from, QIODevice::ReadOnly))
        return false;
    QFile copy(to);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    while (!source.atEnd()) {
        const QByteArray block = source.read(kBlock);
        if (block.isEmpty() || copy.write(block) != block.size())
            return false;
    }
    return copy.flush() && ::fsync(copy.handle()) == 0 && copy.setPermissions(QFile::permissions(from));
}

bool FolderStaging::commit(const QStringList& kept)
{
    if (!isValid() || !syncTree(m_path))
        return false;
    const QByteArray from = QFile::encodeName(m_path), to = QFile::encodeName(m_target);
    const bool exists = QFileInfo(m_target).isDir() && !QFileInfo(m_target).isSymLink();
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), exists ? RENAME_EXCHANGE : RENAME_NOREPLACE)
        != 0)
        return false;
    m_live = !exists;   // after an exchange the sibling holds the old folder, which goes
    for (const QString& name : kept) {
        const QByteArray old = QFile::encodeName(m_path + u'/' + name), now = QFile::encodeName(m_target + u'/' + name);
        ::renameat2(AT_FDCWD, old.constData(), AT_FDCWD, now.constData(), RENAME_NOREPLACE);
    }
    return syncFolder(QFileInfo(m_target).path());
}

void FolderStaging::removeSiblings(const QString& folder)
{
    const QString target = QDir::cleanPath(folder);
    const QDir parent = QFileInfo(target).dir();
    for (const QString& name :
         parent.entryList({siblingPrefix(target) + u'*'}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        removeUnheld(parent.filePath(name));
}
