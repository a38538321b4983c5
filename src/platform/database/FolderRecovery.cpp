#include "platform/database/FolderRecovery.h"

#include "platform/CardFile.h"
#include "platform/FolderStaging.h"
#include "platform/NativeName.h"
#include "platform/SavedFile.h"
#include "platform/database/DaoRegistry.h"
#include "platform/database/EngineGuard.h"
#include "platform/database/FolderScan.h"
#include "platform/database/OwnConnection.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dao {

namespace {

const QString kJournal = QStringLiteral("-journal");
// "<db>-mj" and nine hexadecimal digits, as the engine names a super-journal.
const QRegularExpression kSuperJournal(QStringLiteral("-mj[0-9A-F]{9}$"));
// The last 8 bytes of a rollback journal that names a super-journal.
const QByteArray kMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);

quint32 checksum(const QByteArray& name)
{
    quint32 sum = 0;
    for (const char c : name)
        sum += quint32(c);   // as the engine adds the name's chars
    return sum;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Whether the path is a file of its own, not a link to one.
bool isPlainFile(const QString& path)
{
    struct stat status {};
    return ::lstat(NativeName::encode(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

// The entries of the folder, but folders, whose names end with the suffix, by their bytes.
QStringList filesEndingIn(const QDir& folder, const QString& suffix)
{
    QStringList names = NativeName::namesIn(folder.path());
    names.removeIf([&](const QString& name) {
        struct stat status {};
        return !name.endsWith(suffix) || ::lstat(NativeName::encode(folder.filePath(name)).constData(), &status) != 0
               || S_ISDIR(status.st_mode);
    });
    return names;
}

// The super-journal a rollback journal names: its last bytes are the name, its length, its
// checksum and the magic; `at` is where the name begins.
struct SuperRecord {
    qint64 at = 0;
    QByteArray name;
};

std::optional<SuperRecord> superRecordOf(QFile& journal)
{
    const qint64 size = journal.size();
    if (size < 16 || !journal.seek(size - 16))
        return std::nullopt;
    const QByteArray tail = journal.read(16);
    if (tail.size() != 16 || tail.sliced(8) != kMagic)
        return std::nullopt;
    const qint64 length = qFromBigEndian<quint32>(tail.constData());
    if (length == 0 || length > size - 16 || !journal.seek(size - 16 - length))
        return std::nullopt;
    const QByteArray name = journal.read(length);
    if (name.size() != length || name.contains('\0') || checksum(name) != qFromBigEndian<quint32>(tail.constData() + 4))
        return std::nullopt;
    return SuperRecord{size - 16 - length, name};
}

QString superJournalOf(const QString& journalPath)
{
    QFile journal;
    if (!CardFile::open(journal, journalPath, QIODevice::ReadOnly))
        return {};
    const auto record = superRecordOf(journal);
    return record ? NativeName::decode(record->name) : QString();
}

// The journals that a super-journal of the folder lists, by name, when the file is one: a file
// of its own with the engine's name for one, listing journals of databases of the folder only.
std::optional<QStringList> listedJournals(const QDir& folder, const QString& name)
{
    QFile file;
    if (!kSuperJournal.match(name).hasMatch() || !CardFile::open(file, folder.filePath(name), QIODevice::ReadOnly)
        || file.size() > detail::superJournalMax())
        return std::nullopt;
    QStringList journals;
    for (const QByteArray& entry : file.readAll().split('\0')) {
        if (entry.isEmpty())
            continue;
        const QString journal = QFileInfo(NativeName::decode(entry)).fileName();
        if (!journal.endsWith(kJournal) || !isPlainFile(folder.filePath(journal.chopped(kJournal.size()))))
            return std::nullopt;
        journals << journal;
    }
    return journals;
}

bool synced(QFile& file)
{
    return file.flush() && ::fsync(file.handle()) == 0;
}

// Rewrites the super-journal's list of journals so that each names the journal of that name in
// `folder`.
bool listJournalsIn(const QDir& folder, const QString& superJournal, const QStringList& journals)
{
    QByteArray list;
    for (const QString& journal : journals)
        list += NativeName::encode(folder.filePath(journal)) + '\0';
    if (!isPlainFile(folder.filePath(superJournal)))
        return false;
    QFile in;
    if (CardFile::open(in, folder.filePath(superJournal), QIODevice::ReadOnly) && in.size() <= detail::superJournalMax()
        && in.readAll() == list)
        return true;
    // On the disk, name and all, before any journal names the copy.
    SavedFile out(folder.filePath(superJournal));
    return out.open() && out.file().write(list) == list.size() && out.commit();
}

// Points the journal, when it names the super-journal `from`, at `to`.
void pointAt(const QString& journalPath, const QByteArray& from, const QByteArray& to)
{
    QFile journal;
    if (!CardFile::open(journal, journalPath, QIODevice::ReadWrite))
        return;
    const auto record = superRecordOf(journal);
    if (!record || record->name != from)
        return;
    const QByteArray tail = to + bigEndian(quint32(to.size())) + bigEndian(checksum(to)) + kMagic;
    if (journal.resize(record->at) && journal.seek(record->at) && journal.write(tail) == tail.size())
        synced(journal);
}

// The engine's write lock on a database file, taken as the engine takes it but without reading
// the file, so that a hot journal stays as it is: while it is held no one reads or writes the
// file. It is never waited for.
class WriteLock {
public:
    explicit WriteLock(const QString& path)
        : m_name(sqlite3_create_filename(NativeName::encode(path).constData(), "", "", 0, nullptr)),
          m_file(size_t(m_vfs->szOsFile))
    {
        int flags = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW;
        m_open = m_name && m_vfs->xOpen(m_vfs, m_name, file(), flags, &flags) == SQLITE_OK;
        const sqlite3_io_methods* io = m_open ? file()->pMethods : nullptr;
        m_held = io && io->xLock(file(), SQLITE_LOCK_SHARED) == SQLITE_OK
                 && io->xLock(file(), SQLITE_LOCK_RESERVED) == SQLITE_OK
                 && io->xLock(file(), SQLITE_LOCK_EXCLUSIVE) == SQLITE_OK;
    }
    ~WriteLock()
    {
        if (m_open) {
            file()->pMethods->xUnlock(file(), SQLITE_LOCK_NONE);
            file()->pMethods->xClose(file());
        }
        sqlite3_free_filename(m_name);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    bool held() const { return m_held; }

private:
    sqlite3_file* file() { return reinterpret_cast<sqlite3_file*>(m_file.data()); }

    sqlite3_vfs* m_vfs = sqlite3_vfs_find(nullptr);
    sqlite3_filename m_name;
    std::vector<char> m_file;   // the engine's file object
    bool m_open = false;
    bool m_held = false;
};

// The database a journal of the folder belongs to: a file of its own that this process does not
// have open; empty when there is none.
QString databaseOf(const QDir& folder, const QString& journal)
{
    const QString database = journal.left(journal.lastIndexOf(u'-'));
    const QString path = folder.filePath(database);
    return isPlainFile(path) && !detail::Registry::instance().holds(NativeName::realPath(path)) ? database
                                                                                                         : QString();
}

// The write locks of the databases of the journals; none unless every one was had.
std::vector<std::unique_ptr<WriteLock>> writeLocks(const QDir& folder, const QStringList& journals)
{
    std::vector<std::unique_ptr<WriteLock>> locks;
    for (const QString& journal : journals) {
        const QString database = databaseOf(folder, journal);
        if (database.isEmpty())
            return {};
        locks.push_back(std::make_unique<WriteLock>(folder.filePath(database)));
        if (!locks.back()->held())
            return {};
    }
    return locks;
}

// A folder copied while a two-file commit was unfinished: its journals name the super-journal
// of the folder it was copied from, which is deleted once that folder is opened, and the engine
// would then take this folder's journals for committed ones, file by file. When the folder
// holds a copy of that super-journal, the copy and the journals are pointed at each other, under
// the write locks of all their databases. The super-journal is rewritten first: a kill in
// between leaves journals that are found again. Anything else is left to the engine.
void relocate(const QDir& given)
{
    const QString here = NativeName::realPath(given.path());   // the journals name files by absolute path
    if (here.isEmpty())
        return;
    const QDir folder(here);
    for (const QString& name : filesEndingIn(folder, kJournal)) {
        const QString named = superJournalOf(folder.filePath(name));
        const QFileInfo original(named);
        if (named.isEmpty() || NativeName::realPath(original.absolutePath()) == here)
            continue;
        const auto journals = listedJournals(folder, original.fileName());
        if (!journals || !journals->contains(name))
            continue;
        const auto locks = writeLocks(folder, *journals);
        if (locks.empty() || !listJournalsIn(folder, original.fileName(), *journals))
            continue;
        const QByteArray copy = NativeName::encode(folder.filePath(original.fileName()));
        for (const QString& journal : *journals)
            pointAt(folder.filePath(journal), NativeName::encode(named), copy);
    }
}

// The journals of the folder that name a super-journal of the folder, by its name.
QHash<QString, QStringList> journalsBySuperJournal(const QDir& folder)
{
    QHash<QString, QStringList> journals;
    for (const QString& name : filesEndingIn(folder, kJournal)) {
        const QFileInfo named(superJournalOf(folder.filePath(name)));
        if (kSuperJournal.match(named.fileName()).hasMatch()
            && NativeName::realPath(named.absolutePath()) == folder.path())
            journals[named.fileName()] << name;
    }
    return journals;
}

// Whether the super-journal lists each of the journals by its path in the folder, as the engine
// looks for them.
bool listsEach(const QDir& folder, const QString& superJournal, const QStringList& journals)
{
    QFile file;
    if (!CardFile::open(file, folder.filePath(superJournal), QIODevice::ReadOnly) || file.size() > detail::superJournalMax())
        return false;
    const QList<QByteArray> listed = file.readAll().split('\0');
    return std::all_of(journals.cbegin(), journals.cend(), [&](const QString& journal) {
        return listed.contains(NativeName::encode(folder.filePath(journal)));
    });
}

// A super-journal of the folder that its journals name stands for a save not committed: the
// engine rolls back the journals it lists, deletes it, and then takes the other journals that
// name it for committed ones. One that a crash left empty, that cannot be read or is too big, or
// that misses one of them is made to list every journal of the folder that names it (under the
// write locks of their databases), so that they all roll back together.
void completeSuperJournals(const QDir& given)
{
    const QString here = NativeName::realPath(given.path());   // the journals name files by absolute path
    if (here.isEmpty())
        return;
    const QDir folder(here);
    const QHash<QString, QStringList> journals = journalsBySuperJournal(folder);
    for (auto it = journals.cbegin(); it != journals.cend(); ++it) {
        if (!isPlainFile(folder.filePath(it.key())) || listsEach(folder, it.key(), it.value()))
            continue;
        const auto locks = writeLocks(folder, it.value());
        if (!locks.empty())
            listJournalsIn(folder, it.key(), it.value());
    }
}

// The super-journals the folder's journals name.
QSet<QString> namedSuperJournals(const QDir& folder)
{
    QSet<QString> named;
    for (const QString& name : filesEndingIn(folder, kJournal))
        named.insert(QFileInfo(superJournalOf(folder.filePath(name))).fileName());
    return named;
}

// Reading the database rolls its hot journal back (together with its partner's, while the
// super-journal is there). Then, with the write lock held, so that no one is saving it, its
// journal and the super-journals of its name that no journal names are leftovers, whatever they
// hold.
void recoverDatabase(const QDir& folder, const QString& database, detail::OwnConnection& connection)
{
    if (connection.run("SELECT count(*) FROM sqlite_schema") != SQLITE_OK)
        return;
    connection.waitNot();
    const detail::OwnTransaction writing(connection, "BEGIN IMMEDIATE");
    if (writing.result() != SQLITE_OK)
        return;
    ::unlink(NativeName::encode(folder.filePath(database + kJournal)).constData());
    const QSet<QString> named = namedSuperJournals(folder);
    for (const QString& name : NativeName::namesIn(folder.path())) {
        if (name.startsWith(database + QStringLiteral("-mj")) && !named.contains(name) && kSuperJournal.match(name).hasMatch()
            && isPlainFile(folder.filePath(name)))
            ::unlink(NativeName::encode(folder.filePath(name)).constData());
    }
}

void recoverOne(const FolderScan& scan)
{
    QStringList journals = scan.names(FolderScan::Kind::Journal);
    journals.removeIf([](const QString& name) { return !isJournalFile(name); });
    if (journals.isEmpty())
        return;
    const QDir folder(scan.folder());
    relocate(folder);
    completeSuperJournals(folder);
    QStringList databases;
    for (const QString& journal : journals) {
        const QString database = isJournalFile(journal) ? databaseOf(folder, journal) : QString();
        if (!database.isEmpty() && !databases.contains(database))
            databases << database;
    }
    // All open at once: the engine deletes a super-journal only while the database it is named
    // after is open.
    std::vector<std::unique_ptr<detail::OwnConnection>> connections;
    for (const QString& database : std::as_const(databases))
        connections.push_back(std::make_unique<detail::OwnConnection>(folder.filePath(database), SQLITE_OPEN_READWRITE));
    for (qsizetype i = 0; i < databases.size(); ++i)
        recoverDatabase(folder, databases[i], *connections[size_t(i)]);
}

} // namespace

bool isJournalFile(const QString& fileName)
{
    return fileName.endsWith(kJournal) || kSuperJournal.match(fileName).hasMatch();
}

void recoverFolder(const QString& folder, bool subFolders)
{
    detail::guardEngineFiles();
    const QString real = NativeName::realPath(folder);   // as the journals name it
    if (real.isEmpty())
        return;
    FolderStaging::removeSiblings(real);
    std::vector<FolderScan> scans{FolderScan(real, FolderScan::Headers::Skip)};
    for (std::size_t i = 0; i < scans.size(); ++i) {
        scans[i].requireSound();
        for (const QString& name : scans[i].names(FolderScan::Kind::Leftover))
            FolderStaging::removeUnheld(scans[i].path(name));
        for (const QString& name : subFolders ? scans[i].names(FolderScan::Kind::Folder) : QStringList())
            scans.emplace_back(scans[i].path(name), FolderScan::Headers::Skip);
    }
    for (const FolderScan& scan : scans)
        recoverOne(scan);
}

} // namespace dao
