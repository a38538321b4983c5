#include "platform/database/FolderRecovery.h"

#include "platform/database/DaoConnection.h"
#include "platform/database/DaoRegistry.h"
#include "platform/FolderLock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QtEndian>

#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

namespace dao {

namespace {

const QString kJournal = QStringLiteral("-journal");
const QStringList kJournalPatterns{QStringLiteral("*-journal"), QStringLiteral("*-mj*")};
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
    QFile journal(journalPath);
    if (!journal.open(QIODevice::ReadOnly))
        return {};
    const auto record = superRecordOf(journal);
    return record ? QFile::decodeName(record->name) : QString();
}

bool synced(QFile& file)
{
    return file.flush() && ::fsync(file.handle()) == 0;
}

// Rewrites the super-journal's list of journals so that each names the journal of that name in
// `folder`.
bool listJournalsIn(const QString& superJournal, const QString& folder)
{
    QFile in(superJournal);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray before = in.readAll();
    QByteArray after;
    for (const QByteArray& entry : before.split('\0')) {
        if (!entry.isEmpty())
            after += QFile::encodeName(folder + u'/' + QFileInfo(QFile::decodeName(entry)).fileName()) + '\0';
    }
    if (after == before)
        return true;
    QSaveFile out(superJournal);
    if (!out.open(QIODevice::WriteOnly) || out.write(after) != after.size() || !out.commit())
        return false;
    // The rename on disk before any journal names the copy.
    const int entries = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = entries >= 0 && ::fsync(entries) == 0;
    if (entries >= 0)
        ::close(entries);
    return synced;
}

// A folder copied while a two-file commit was unfinished: its journals name the super-journal
// of the folder it was copied from, which is deleted once that folder is opened, and the engine
// would then take this folder's journals for committed ones, file by file. When the folder
// holds a copy of that super-journal, the copy and the journals are pointed at each other.
// The super-journal is rewritten first: a kill in between leaves journals that are found again.
void relocate(const QDir& folder)
{
    const QString here = folder.canonicalPath();
    for (const QString& name : folder.entryList({u'*' + kJournal}, QDir::Files | QDir::Hidden)) {
        QFile journal(folder.filePath(name));
        if (!journal.open(QIODevice::ReadWrite))
            continue;
        const auto record = superRecordOf(journal);
        if (!record)
            continue;
        const QFileInfo named(QFile::decodeName(record->name));
        const QString local = here + u'/' + named.fileName();
        if (QFileInfo(named.absolutePath()).canonicalFilePath() == here || !QFileInfo(local).isFile()
            || !listJournalsIn(local, here))
            continue;
        const QByteArray path = QFile::encodeName(local);
        const QByteArray tail = path + bigEndian(quint32(path.size())) + bigEndian(checksum(path)) + kMagic;
        if (journal.resize(record->at) && journal.seek(record->at) && journal.write(tail) == tail.size())
            synced(journal);
    }
}

// A connection of its own on a database file, outside the registry.
class RawConnection {
public:
    explicit RawConnection(const QString& path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            sqlite3_busy_timeout(m_handle, detail::BusyTimeoutMs);
    }
    ~RawConnection() { sqlite3_close_v2(m_handle); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool run(const char* sql) { return sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    void waitNot() { sqlite3_busy_timeout(m_handle, 0); }

private:
    sqlite3* m_handle = nullptr;
};

// The super-journals the folder's journals name.
QSet<QString> namedSuperJournals(const QDir& folder)
{
    QSet<QString> named;
    for (const QString& name : folder.entryList({u'*' + kJournal}, QDir::Files | QDir::Hidden))
        named.insert(QFileInfo(superJournalOf(folder.filePath(name))).fileName());
    return named;
}

// Opening the database rolls its hot journal back (together with its partner's, while the
// super-journal is there). Then, with the write lock held, so that no one is saving it, its
// journal and the super-journals of its name that no journal names are leftovers.
void recoverDatabase(const QDir& folder, const QString& database)
{
    RawConnection connection(folder.filePath(database));
    if (!connection.run("SELECT count(*) FROM sqlite_schema"))
        return;
    connection.waitNot();
    if (!connection.run("BEGIN IMMEDIATE"))
        return;
    QFile::remove(folder.filePath(database + kJournal));
    const QSet<QString> named = namedSuperJournals(folder);
    for (const QString& name : folder.entryList({database + QStringLiteral("-mj*")}, QDir::Files | QDir::Hidden)) {
        if (kSuperJournal.match(name).hasMatch() && !named.contains(name))
            QFile::remove(folder.filePath(name));
    }
    connection.run("ROLLBACK");
}

void recoverOne(const QDir& folder)
{
    const QStringList journals = folder.entryList(kJournalPatterns, QDir::Files | QDir::Hidden);
    if (journals.isEmpty())
        return;
    relocate(folder);
    QStringList databases;
    for (const QString& journal : journals) {
        if (!isJournalFile(journal))
            continue;
        const QString database = journal.left(journal.lastIndexOf(u'-'));
        const QFileInfo file(folder.filePath(database));
        if (file.isFile() && !databases.contains(database) && !detail::Registry::instance().holds(file.canonicalFilePath()))
            databases << database;
    }
    for (const QString& database : std::as_const(databases))
        recoverDatabase(folder, database);
}

} // namespace

bool isJournalFile(const QString& fileName)
{
    return fileName.endsWith(kJournal) || kSuperJournal.match(fileName).hasMatch();
}

bool travelsWithFolder(const QFileInfo& entry)
{
    return entry.fileName() != FolderLock::FileName && !(entry.isFile() && isJournalFile(entry.fileName()));
}

void recoverFolder(const QString& folder, bool subFolders)
{
    recoverOne(QDir(folder));
    if (!subFolders)
        return;
    for (QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        recoverOne(QDir(it.next()));
}

} // namespace dao
