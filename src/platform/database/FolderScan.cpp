#include "platform/database/FolderScan.h"

#include "platform/CardFile.h"
#include "platform/Conventions.h"
#include "platform/FolderLock.h"
#include "platform/FolderStaging.h"
#include "platform/NativeName.h"
#include "platform/database/FolderRecovery.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {

namespace {

using Kind = FolderScan::Kind;

// The database whose file the engine names so (its journal, write-ahead log or that log's index,
// or a super-journal): "Hijun.MDB" of "Hijun.MDB-journal"; empty for another name.
QString databaseOfEngineFile(const QString& name)
{
    if (name.endsWith(QStringLiteral("-wal")) || name.endsWith(QStringLiteral("-shm")))
        return name.chopped(4);
    return isJournalFile(name) ? name.left(name.lastIndexOf(u'-')) : QString();
}

bool isEngineFileName(const QString& name)
{
    return !databaseOfEngineFile(name).isEmpty();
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

QString bracketed(const QString& entry)
{
    return QStringLiteral("「") + NativeName::shown(entry) + QStringLiteral("」");
}

// The refusal: the folder, why the entry refuses it, and what to do.
DaoError refusalOf(const QString& folder, const QString& entry, const QString& why, const QString& todo)
{
    using Conventions::CrLf;
    return DaoError(DaoError::NotAFile, QDir::toNativeSeparators(folder) + CrLf + CrLf + bracketed(entry) + why
                                            + QStringLiteral("、このﾌｫﾙﾀﾞを開けません。") + CrLf + todo);
}

const QString kShared = QStringLiteral("はほかの場所のﾌｧｲﾙと中身を共有している（ﾊｰﾄﾞﾘﾝｸ）ため");

QString deleteOrMove(const QString& entry)
{
    return bracketed(entry) + QStringLiteral("を削除するか移動してから、もう一度実行してください。");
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
    return refusalOf(folder, entry, QStringLiteral("はﾌｧｲﾙではないため"), deleteOrMove(entry));
}

FolderScan::FolderScan(const QString& folder, Headers headers) : m_folder(QDir::cleanPath(folder))
{
    DIR* dir = ::opendir(NativeName::encode(m_folder).constData());
    if (!dir)
        return;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        if (raw == "." || raw == "..")
            continue;
        const QString name = NativeName::decode(raw);
        const Kind named = kindByName(name);
        if (FolderStaging::isLeftover(m_folder, name)) {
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
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    // A name of the engine's is the engine's only beside a database of the folder: "diary-journal"
    // is the user's file.
    const auto ownEngineFile = [&](const QString& name) {
        const QString database = databaseOfEngineFile(name);
        const auto it = std::lower_bound(m_entries.cbegin(), m_entries.cend(), database,
                                         [](const Entry& entry, const QString& key) { return entry.name < key; });
        return it != m_entries.cend() && it->name == database
            && (it->kind == Kind::Database || (it->kind == Kind::File && beginsAsDatabase(fd, NativeName::encode(database))));
    };
    for (Entry& entry : m_entries) {
        if (entry.kind == Kind::Journal && !ownEngineFile(entry.name))
            entry.kind = Kind::File;
    }
    for (const Entry& entry : std::as_const(m_entries)) {   // the first by name, whatever the order read
        const bool odd = entry.kind == Kind::Link || entry.kind == Kind::Folder || entry.kind == Kind::Other;
        const Kind named = kindByName(entry.name);
        if (odd && (named == Kind::Lock || named == Kind::Database || (named == Kind::Journal && ownEngineFile(entry.name)))) {
            m_refusal = notAFileRefusal(m_folder, entry.name);
            break;
        }
        if (entry.shared && entry.kind == Kind::Lock) {
            m_refusal = refusalOf(m_folder, entry.name, kShared, deleteOrMove(entry.name));
            break;
        }
        if (entry.shared && entry.kind == Kind::Journal) {
            // A journal may hold the only way back to a whole card: it is never to be deleted.
            m_refusal = refusalOf(m_folder, entry.name, kShared,
                                  QStringLiteral("ﾃﾞｰﾀを失わないよう、") + bracketed(entry.name)
                                      + QStringLiteral("は削除しないでください。このﾌｫﾙﾀﾞをﾘﾝｸせずにｺﾋﾟｰし（cp -a など）、")
                                      + QStringLiteral("ｺﾋﾟｰ先を開いてください。"));
            break;
        }
    }
    ::closedir(dir);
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

void FolderScan::walk(const QString& folder, Headers headers, const std::function<bool(const FolderScan&)>& visit)
{
    std::vector<FolderScan> scans{FolderScan(folder, headers)};
    for (std::size_t i = 0; i < scans.size(); ++i) {
        for (const QString& name : scans[i].names(Kind::Folder))
            scans.emplace_back(scans[i].path(name), headers);
        if (!visit(scans[i]))
            return;
    }
}

void FolderScan::requireSound() const
{
    if (m_refusal)
        throw *m_refusal;
}

} // namespace dao
