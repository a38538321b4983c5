#include "platform/database/FolderScan.h"

#include "platform/CardFile.h"
#include "platform/Conventions.h"
#include "platform/FolderLock.h"
#include "platform/FolderStaging.h"
#include "platform/database/FolderRecovery.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {

namespace {

using Kind = FolderScan::Kind;

// Whether the engine names a file of a database so: its journal, write-ahead log or that log's
// index, or a super-journal.
bool isEngineFileName(const QString& name)
{
    return isJournalFile(name) || name.endsWith(QStringLiteral("-wal")) || name.endsWith(QStringLiteral("-shm"));
}

// The kind a regular file of that name is; Other for an ordinary name.
Kind kindByName(const QString& name)
{
    if (name == FolderLock::FileName)
        return Kind::Lock;
    if (isEngineFileName(name))
        return Kind::Journal;
    if (name.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
        return Kind::Database;
    return Kind::Other;
}

bool beginsAsDatabase(int folder, const QByteArray& name)
{
    const int fd = CardFile::checked(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC),
                                     O_RDONLY);
    if (fd < 0)
        return false;
    char header[16];
    const bool database = ::pread(fd, header, sizeof header, 0) == sizeof header
        && std::equal(header, header + sizeof header, "SQLite format 3");
    ::close(fd);
    return database;
}

DaoError refusalOf(const QString& folder, const QString& entry, const QString& why)
{
    using Conventions::CrLf;
    const QString quoted = QStringLiteral("「") + entry + QStringLiteral("」");
    return DaoError(DaoError::NotAFile, QDir::toNativeSeparators(folder) + CrLf + CrLf + quoted + why
                                            + QStringLiteral("、このﾌｫﾙﾀﾞを開けません。") + CrLf + quoted
                                            + QStringLiteral("を削除するか移動してから、もう一度実行してください。"));
}

// The kind the directory entry tells without a look at the entry itself; nullopt when a look is needed:
// the file system gives no type, or a regular file's kind depends on its links or its header.
std::optional<Kind> typedKind(unsigned char type, Kind named, FolderScan::Headers headers)
{
    switch (type) {
    case DT_UNKNOWN: return std::nullopt;
    case DT_LNK: return Kind::Link;
    case DT_DIR: return Kind::Folder;
    case DT_REG:
        if (named == Kind::Other && headers == FolderScan::Headers::Skip)
            return Kind::File;
        return std::nullopt;
    default: return Kind::Other;
    }
}

} // namespace

DaoError notAFileRefusal(const QString& folder, const QString& entry)
{
    return refusalOf(folder, entry, QStringLiteral("はﾌｧｲﾙではないため"));
}

FolderScan::FolderScan(const QString& folder, Headers headers) : m_folder(QDir::cleanPath(folder))
{
    DIR* dir = ::opendir(QFile::encodeName(m_folder).constData());
    if (!dir)
        return;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        if (raw == "." || raw == "..")
            continue;
        const QString name = QFile::decodeName(raw);
        const Kind named = kindByName(name);
        if (FolderStaging::isLeftover(name)) {
            m_entries.append({name, Kind::Leftover});
            continue;
        }
        if (const auto typed = typedKind(entry->d_type, named, headers)) {
            m_entries.append({name, *typed});
            continue;
        }
        struct stat status {};
        if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;   // gone meanwhile
        Kind kind = S_ISLNK(status.st_mode) ? Kind::Link : S_ISDIR(status.st_mode) ? Kind::Folder : Kind::Other;
        if (S_ISREG(status.st_mode) && (named == Kind::Lock || named == Kind::Journal))
            kind = named;
        else if (S_ISREG(status.st_mode))
            kind = headers == Headers::Read && beginsAsDatabase(fd, raw) ? Kind::Database : Kind::File;
        m_entries.append({name, kind, S_ISREG(status.st_mode) && status.st_nlink > 1});
    }
    ::closedir(dir);
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    for (const Entry& entry : std::as_const(m_entries)) {   // the first by name, whatever the order read
        const bool odd = entry.kind == Kind::Link || entry.kind == Kind::Folder || entry.kind == Kind::Other;
        if (odd && kindByName(entry.name) != Kind::Other) {
            m_refusal = notAFileRefusal(m_folder, entry.name);
            break;
        }
        if (entry.shared && (entry.kind == Kind::Journal || entry.kind == Kind::Lock)) {
            m_refusal = refusalOf(m_folder, entry.name, QStringLiteral("はほかの場所のﾌｧｲﾙと中身を共有している（ﾊｰﾄﾞﾘﾝｸ）ため"));
            break;
        }
    }
}

QStringList FolderScan::names(Kind kind) const
{
    QStringList names;
    for (const Entry& entry : m_entries) {
        if (entry.kind == kind)
            names << entry.name;
    }
    return names;
}

void FolderScan::requireSound() const
{
    if (m_refusal)
        throw *m_refusal;
}

} // namespace dao
