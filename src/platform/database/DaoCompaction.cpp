// Compaction: VACUUM INTO a new file, made durable before it replaces the original.
#include "platform/NativeName.h"
#include "platform/database/Dao.h"

#include "platform/database/DaoDatabase.h"
#include "platform/database/DaoErrors.h"
#include "platform/FileDescriptor.h"

#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {

namespace {

QByteArray native(const QString& path)
{
    return NativeName::encode(path);
}

DaoError systemError(const QString& path)
{
    return error(DaoError::Other, path + QLatin1String(": ") + QString::fromLocal8Bit(std::strerror(errno)));
}

// Removes a database file and its journal, by their bytes.
void removeWithJournal(const QString& path)
{
    ::unlink(native(path).constData());
    ::unlink(native(path + QLatin1String("-journal")).constData());
}

// Flushes a file, or a folder's entries, to disk.
void flush(const QString& path, int flags)
{
    FileDescriptor fd(::open(native(path).constData(), flags | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0)
        throw systemError(path);
}

// Writes a compacted copy of the open database to a new file, on disk when this returns.
void vacuumInto(Database& db, const QString& destination)
{
    try {
        detail::Statement st = db.impl().connection().prepare(QStringLiteral("VACUUM INTO ?1"));
        st.bindPath(1, destination);
        st.run();
        flush(destination, O_RDONLY);
    } catch (const DaoError&) {
        removeWithJournal(destination);   // no half-written copy stays behind
        throw;
    }
}

// "<source>-compacting", held while the source is compacted; it names the temporary. Removed
// when the compaction ends, whether it succeeded or failed: only a killed one leaves it.
class CompactionMarker {
public:
    explicit CompactionMarker(const QString& source)
        : m_path(source + QLatin1String("-compacting")), m_folder(QFileInfo(source).absolutePath())
    {
        // A marker removed between its open and its lock is taken again under its new inode.
        for (;;) {
            m_fd = ::open(native(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            if (m_fd < 0)
                throw systemError(m_path);
            if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(m_fd);
                throw error(DaoError::FileInUse, source);   // another process compacts it
            }
            struct stat held {}, named {};
            if (::fstat(m_fd, &held) == 0 && ::stat(native(m_path).constData(), &named) == 0
                && held.st_ino == named.st_ino && held.st_dev == named.st_dev)
                break;
            ::close(m_fd);
        }
        removeLeftover();
    }

    ~CompactionMarker()
    {
        ::unlink(native(m_path).constData());   // removed while still held
        ::close(m_fd);
    }

    CompactionMarker(const CompactionMarker&) = delete;
    CompactionMarker& operator=(const CompactionMarker&) = delete;

    void name(const QString& temporary)
    {
        const QByteArray bytes = native(temporary);
        if (::ftruncate(m_fd, 0) != 0 || ::pwrite(m_fd, bytes.constData(), bytes.size(), 0) != bytes.size())
            throw systemError(m_path);
    }

private:
    // The temporary and journal of a compaction that was killed: named by the marker it left.
    void removeLeftover()
    {
        QByteArray bytes(4096, '\0');
        const ssize_t size = ::pread(m_fd, bytes.data(), bytes.size(), 0);
        if (size <= 0)
            return;
        const QString temporary = NativeName::decode(bytes.left(size));
        if (QFileInfo(temporary).absolutePath() != m_folder)
            return;   // not one this layer wrote
        removeWithJournal(temporary);
    }

    QString m_path;
    QString m_folder;
    int m_fd = -1;
};

} // namespace

void Database::compact(const QString& source, const QString& destination)
{
    if (NativeName::exists(destination))
        throw error(DaoError::DatabaseExists, destination);
    if (isFolderReadOnly(QFileInfo(destination).absolutePath()))
        throw readOnlyRefusal(destination);
    const DatabasePtr db = open(source, true);   // refused while anyone has the file open
    vacuumInto(*db, destination);
}

void Database::compactInPlace(const QString& source, const QString& temporary)
{
    if (isFolderReadOnly(QFileInfo(source).absolutePath()))
        throw readOnlyRefusal(source);
    CompactionMarker marker(source);
    if (NativeName::exists(temporary))
        throw error(DaoError::DatabaseExists, temporary);
    marker.name(temporary);
    const DatabasePtr db = open(source, true);   // held until the copy has replaced it
    vacuumInto(*db, temporary);
    if (std::rename(native(temporary).constData(), native(source).constData()) != 0) {
        const DaoError failure = systemError(source);
        ::unlink(native(temporary).constData());
        throw failure;
    }
    flush(QFileInfo(source).absolutePath(), O_RDONLY | O_DIRECTORY);
}

} // namespace dao
