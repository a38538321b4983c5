#include "platform/lzh/LzhArchive.h"

#include "platform/AppPaths.h"
#include "platform/CardFile.h"
#include "platform/FileDescriptor.h"
#include "platform/NativeName.h"
#include "platform/SavedFile.h"
#include "platform/database/FolderScan.h"
#include "platform/database/FolderSnapshot.h"
#include "platform/lzh/LzhReader.h"
#include "platform/lzh/LzhWriter.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A file without a name in the temporary folder (taken by its bytes), gone when closed.
bool openScratch(QFile& file)
{
    QByteArray name = NativeName::encode(AppPaths::temporaryFolder() + QStringLiteral("/valmora-lzh-XXXXXX"));
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    ::unlink(name.constData());
    return file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle);
}
struct SourceItem {
    QString path; // relative to the folder
    QFileInfo info; // for its path only: the entry is read by its name's bytes
    bool isFolder = false;
    QDateTime modified;
    bool database = false;
    bool inArchive = false; // an entry of the archive already stands for it
};

// The entry's modification time, read by its name's bytes.
QDateTime modifiedOf(const QString& path)
{
    struct stat status {};
    return ::lstat(NativeName::encode(path).constData(), &status) == 0 ? QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec)
                                                                      : QDateTime();
}

// Makes the folder and those above it, by their names' bytes.
bool makeFolders(const QString& folder)
{
    const QByteArray path = NativeName::encode(folder);
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? path : path.left(slash);
        struct stat status {};
        if (::mkdir(part.constData(), 0777) != 0
            && (errno != EEXIST || ::stat(part.constData(), &status) != 0 || !S_ISDIR(status.st_mode)))
            return false;
        if (slash < 0)
            return true;
    }
}

// The path and why the system refused it (errno).
QString withSystemReason(const QString& path)
{
    return QStringLiteral("%1: %2").arg(NativeName::shown(path), QString::fromLocal8Bit(std::strerror(errno)));
}

// Writes all of the bytes to the file; false with errno saying why.
bool writeAll(int fd, QByteArrayView bytes)
{
    for (qsizetype put = 0; put < bytes.size();) {   // a short write is followed by one that says why
        const ssize_t n = ::write(fd, bytes.data() + put, size_t(bytes.size() - put));
        if (n < 0 && errno != EINTR)
            return false;
        put += std::max<ssize_t>(n, 0);
    }
    return true;
}

// The files of the folder (with subFolders, of the folders under it too, and those folders), as
// their scans classify them; the refusal of a folder whose scan refuses it.
std::optional<dao::DaoError> sourceItems(const QString& folder, bool subFolders, const QString& archive,
                                         QList<SourceItem>* items)
{
    const QDir root(folder);
    const QString archivePath = QFileInfo(archive).absoluteFilePath();
    std::vector<dao::FolderScan> scans{dao::FolderScan(folder)};
    for (std::size_t i = 0; i < scans.size(); ++i) {
        if (scans[i].refusal())
            return scans[i].refusal();
        const auto entries = scans[i].entries();
        for (const dao::FolderScan::Entry& entry : entries) {
            using Kind = dao::FolderScan::Kind;
            const QFileInfo info(scans[i].path(entry.name));
            const bool folderEntry = entry.kind == Kind::Folder && subFolders;
            if (folderEntry)
                scans.emplace_back(info.filePath());
            // Links, journals, the lock, odd entries and leftovers stay out.
            if (!folderEntry && entry.kind != Kind::Database && entry.kind != Kind::File)
                continue;
            if (info.absoluteFilePath() != archivePath)
                items->append({root.relativeFilePath(info.absoluteFilePath()), info, folderEntry,
                               modifiedOf(info.filePath()), entry.kind == Kind::Database});
        }
    }
    std::sort(items->begin(), items->end(), [](const SourceItem& a, const SourceItem& b) { return a.path < b.path; });
    return std::nullopt;
}

// The entry's path as a relative path inside the destination; empty when it is absolute or
// climbs out of it.
QString safeRelativePath(const QString& path)
{
    if (path.startsWith(u'/') || (path.size() >= 2 && path[1] == u':'))
        return {};
    QStringList parts;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..")
            return {};
        if (part != u".")
            parts << part;
    }
    return parts.join(u'/');
}
} // namespace

bool LzhArchive::fail(const QString& message)
{
    m_error = message;
    return false;
}

bool LzhArchive::list(QList<LzhEntry>* entries)
{
    entries->clear();
    // Read, never mapped: an archive another process cuts meanwhile reads short, which the reader
    // reports, where a map would end the program with SIGBUS.
    QFile archive;
    if (!CardFile::open(archive, m_path, QIODevice::ReadOnly))
        return fail(withSystemReason(m_path));
    LzhReader reader(archive);
    LzhEntry entry;
    while (reader.next(&entry))
        entries->append(entry);
    return reader.errorString().isEmpty() || fail(reader.errorString());
}

bool LzhArchive::update(const QString& folder, bool subFolders)
{
    m_busy = false;
    struct stat status {};
    if (::stat(NativeName::encode(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return fail(QStringLiteral("The folder does not exist: %1").arg(NativeName::shown(folder)));
    QList<SourceItem> items;
    if (const auto refusal = sourceItems(folder, subFolders, m_path, &items))
        return fail(refusal->description());
    QHash<QString, qsizetype> itemIndex;
    for (qsizetype i = 0; i < items.size(); ++i)
        itemIndex.insert(items[i].path, i);

    SavedFile out(m_path);
    if (!out.open())
        return fail(withSystemReason(m_path));
    LzhWriter writer(out.file());

    // Entries of an archive already there stay unless the folder holds a newer file.
    QFile old;
    if (!CardFile::open(old, m_path, QIODevice::ReadOnly) && errno != ENOENT)
        return fail(withSystemReason(m_path));
    if (old.isOpen()) {
        LzhReader reader(old);
        LzhEntry entry;
        while (reader.next(&entry)) {
            const qsizetype i = itemIndex.value(entry.path, -1);
            if (i >= 0) {
                const QDateTime diskTime = items[i].modified;
                if (!entry.isFolder && diskTime.toSecsSinceEpoch() > entry.modified.toSecsSinceEpoch())
                    continue;
                items[i].inArchive = true;
            }
            if (entry.isFolder) {
                if (!writer.addFolder(entry.path, entry.modified))
                    return fail(writer.errorString());
                continue;
            }
            QFile data;
            if (!openScratch(data))
                return fail(qt_error_string(errno));
            if (!reader.extractTo([&](QByteArrayView bytes) { return data.write(bytes.data(), bytes.size()) == bytes.size(); }))
                return fail(reader.errorString().isEmpty() ? data.errorString() : reader.errorString());
            if (!data.seek(0) || !writer.addFile(entry.path, data, entry.modified))
                return fail(writer.errorString());
        }
        if (!reader.errorString().isEmpty())
            return fail(reader.errorString());
    }

    // The databases of each folder go in as one committed state of them all, copied when the first
    // of them is met and let go after the last.
    QHash<QString, qsizetype> lastDatabaseOf;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].database && !items[i].inArchive)
            lastDatabaseOf[items[i].info.absolutePath()] = i;
    }
    QHash<QString, std::shared_ptr<dao::FolderSnapshot>> snapshots;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const SourceItem& item = items[i];
        if (item.inArchive)
            continue;
        if (item.isFolder) {
            if (!writer.addFolder(item.path, item.modified))
                return fail(writer.errorString());
            continue;
        }
        const QString folderPath = item.info.absolutePath();
        QString source = item.info.absoluteFilePath();
        std::shared_ptr<dao::FolderSnapshot> snapshot;   // kept while the item is read
        if (item.database) {
            snapshot = snapshots.value(folderPath);
            if (!snapshot)
                snapshot = snapshots[folderPath] = std::make_shared<dao::FolderSnapshot>(dao::FolderScan(folderPath));
            if (!snapshot->isValid()) {
                m_busy = snapshot->isBusy();
                return fail(snapshot->errorString());
            }
            source = snapshot->readPath(source);
            if (lastDatabaseOf.value(folderPath) == i)
                snapshots.remove(folderPath);
        }
        QFile file;
        if (!CardFile::open(file, source, QIODevice::ReadOnly))
            return fail(withSystemReason(item.path));
        if (!writer.addFile(item.path, file, item.modified))
            return fail(writer.errorString());
    }
    if (!writer.finish())
        return fail(writer.errorString());
    return out.commit() || fail(withSystemReason(m_path));
}

bool LzhArchive::extractAll(const QString& folder)
{
    QFile archive;   // read, as in list()
    if (!CardFile::open(archive, m_path, QIODevice::ReadOnly))
        return fail(withSystemReason(m_path));
    const QDir root(folder);
    LzhReader reader(archive);
    LzhEntry entry;
    // The folder of the file before, which the next one most often shares: its files are made
    // through it, by their names alone.
    QString made;
    std::optional<FileDescriptor> madeFd;
    while (reader.next(&entry)) {
        const QString relative = safeRelativePath(entry.path);
        if (relative.isEmpty())
            return fail(QStringLiteral("The entry's path leaves the folder: %1").arg(entry.path));
        const QString target = root.filePath(relative);
        if (entry.isFolder) {
            if (!makeFolders(target))
                return fail(QStringLiteral("Cannot create the folder %1").arg(NativeName::shown(target)));
            continue;
        }
        const qsizetype slash = target.lastIndexOf(u'/');
        if (const QString parent = target.left(slash); parent != made) {
            if (!makeFolders(parent))
                return fail(QStringLiteral("Cannot create the folder of %1").arg(NativeName::shown(target)));
            madeFd.emplace(::open(NativeName::encode(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (madeFd->get() < 0)
                return fail(withSystemReason(parent));
            made = parent;
        }
        // Written under its own name's bytes: the folder is the restore's own until it is whole, so
        // a file cut short is never put in place (and no name of the program's can meet the user's).
        const QByteArray name = NativeName::encode(target.mid(slash + 1));
        const FileDescriptor fd(::openat(madeFd->get(), name.constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.get() < 0)
            return fail(withSystemReason(target));
        int writeError = 0;
        if (!reader.extractTo([&](QByteArrayView bytes) { return writeAll(fd.get(), bytes) || ((writeError = errno), false); })) {
            ::unlinkat(madeFd->get(), name.constData(), 0);
            errno = writeError;
            return fail(reader.errorString().isEmpty() ? withSystemReason(target) : reader.errorString());
        }
        const timespec times[2] = {{0, UTIME_OMIT}, {time_t(entry.modified.toSecsSinceEpoch()), 0}};
        ::futimens(fd.get(), times);
    }
    return reader.errorString().isEmpty() || fail(reader.errorString());
}
