/*
 * Opens a database file on a connection its handles share and nests transactions on it as a list
 * of levels: index 0 is a BEGIN, each deeper index a savepoint named after it, and ending an index
 * also ends what lies inside it. A handle finds its own file's state through shared() but runs
 * statements and levels through active(), which turns to the host while the file is joined to
 * another. Values kept for a transaction stay with the handle's own file and count only while the
 * serving connection's stamp is unchanged.
 */
#include "platform/database/DaoDatabase.h"

#include "platform/NativeName.h"
#include "platform/database/DaoErrors.h"
#include "platform/database/TransactionValues.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace dao {

namespace detail {

namespace {
// A connection serves one thread (its statement cache is not shared across threads): the
// engine's lock on every call would buy nothing.
int openFlags(SharedFile::Mode mode, bool readOnly)
{
    // Read-only wins over the mode, since SQLite does not accept the create flag on a read-only
    // open.
    if (readOnly)
        return SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX;
    return SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX | (mode == SharedFile::Mode::Create ? SQLite::OPEN_CREATE : 0);
}
}

SharedFile::SharedFile(const QString& path, Mode mode, bool readOnly)
    : connection(path, openFlags(mode, readOnly)), schema(connection, mode == Mode::Exclusive), readOnly(readOnly)
{
    const bool exclusive = mode == Mode::Exclusive;
    try {
        if (exclusive && !readOnly)   // a reader never holds the file from its writer
            connection.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        // SQLite opens a file lazily, so this first read is what makes a file that is no database
        // fail in the constructor.
        connection.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
        if (!readOnly) {
            connection.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));   // the files get copied
            connection.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));     // savepoint journals stay off disk
            if (mode == Mode::Create)
                connection.exec(QStringLiteral("PRAGMA user_version = 0"));   // writes the file's header
            if (exclusive)
                connection.exec(QStringLiteral("BEGIN EXCLUSIVE; COMMIT"));   // takes the lock for good
        }
    } catch (const DaoError& e) {
        if (e.code() == DaoError::Locked)   // another program holds the file's lock
            throw error(DaoError::OpenedExclusively, path);
        throw;
    }
}

namespace {
// One fixed name is enough, as join() refuses a second guest on the same connection.
const QString kJoined = QStringLiteral("dao_joined");

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}
}

SharedFile::~SharedFile()
{
    unjoin();
}

void SharedFile::join(const std::shared_ptr<SharedFile>& other)
{
    if (!other)
        throw error(DaoError::ObjectClosed);
    if (!writable() || !other->writable())
        throw readOnlyRefusal(writable() ? other->connection.path() : connection.path());
    // A file takes part in one joint at a time, as host or as guest. Open levels are refused
    // because active() turns to the host's list once the joint stands, and levels begun on the
    // guest's own connection could not be found there.
    if (guest || !host.expired() || other->guest || !other->host.expired()
        || !levels.isEmpty() || !other->levels.isEmpty())
        throw error(DaoError::Other, QStringLiteral("2 つのファイルをまとめて保存できません (%1, %2)")
                                         .arg(connection.path(), other->connection.path()));
    // Names are matched without regard to case and stored in lower case, as denyTables expects:
    // "Items" here and "ITEMS" there give "items".
    QSet<QString> both;
    const QStringList names = other->schema.tableNames();
    for (const QString& table : schema.tableNames())
        if (names.contains(table, Qt::CaseInsensitive))
            both.insert(table.toLower());
    {
        // The block ends the lease, so the ATTACH is reset before the connection is used further.
        Statement attach = connection.prepare(QStringLiteral("ATTACH DATABASE ?1 AS ") + quoteIdent(kJoined));
        attach.bindPath(1, QFileInfo(other->connection.path()).absoluteFilePath());
        attach.run();
    }
    connection.denyTables(both);
    // The hosted schema must exist before `host` is set, because schema() dereferences it as soon
    // as the host is not expired.
    other->hostedSchema = std::make_unique<Schema>(connection, false, kJoined);
    other->host = weak_from_this();
    guest = other;
}

void SharedFile::followFolders()
{
    // The guest's folder counts too, as a joint commit writes both files through this connection.
    const bool refuse = Database::isFolderReadOnly(folderOf(connection.path()))
        || (guest && Database::isFolderReadOnly(folderOf(guest->connection.path())));
    if (readOnly || refuse == refusesWrites)
        return;
    connection.exec(refuse ? QStringLiteral("PRAGMA query_only = 1") : QStringLiteral("PRAGMA query_only = 0"));
    refusesWrites = refuse;
}

void SharedFile::unjoin() noexcept
{
    if (!guest)
        return;
    // Clearing `host` first sends the guest's handles back to their own connection and schema
    // before the hosted one goes. The guest's own schema saw none of the changes made through the
    // host, so it is told to check again. `guest` is empty by the time followFolders runs, which
    // then judges this file's folder alone.
    guest->host.reset();
    guest->hostedSchema.reset();
    guest->schema.mayHaveChanged();
    guest.reset();
    try {
        connection.denyTables({});
        connection.exec(QStringLiteral("DETACH DATABASE ") + quoteIdent(kJoined));
        followFolders();
    } catch (const DaoError&) {
        // A connection that cannot detach still holds only what was committed or rolled back.
    }
}

} // namespace detail

DatabaseImpl::DatabaseImpl(const QString& path, Mode mode, bool readOnly, std::shared_ptr<detail::SharedFile> shared)
    : m_path(path), m_exclusive(mode == Mode::Exclusive), m_shared(std::move(shared))
{
    if (!m_shared)
        m_shared = std::make_shared<detail::SharedFile>(path, mode, readOnly);
    // Resolved after the open, when a file just created is there to be found.
    m_file = NativeName::realPath(path);
}

detail::SharedFile& DatabaseImpl::shared() const
{
    if (!m_shared)
        throw error(DaoError::ObjectClosed);
    return *m_shared;
}

detail::SharedFile& DatabaseImpl::active() const
{
    detail::SharedFile& file = shared();
    if (file.host.expired())   // no joint: no reference taken
        return file;
    const std::shared_ptr<detail::SharedFile> host = file.host.lock();
    return host ? *host : file;   // a guest's host lives while the guest's joint lasts
}

void DatabaseImpl::close()
{
    if (!m_shared)
        return;
    // Finds the outermost level this handle began; levels other handles opened inside it are
    // rolled back as well. With owners A, B, A, closing B rolls back to index 1 and leaves A's
    // level 0 open.
    QList<detail::SharedFile::Level>& levels = active().levels;
    const auto own = std::find_if(levels.cbegin(), levels.cend(),
                                  [this](const detail::SharedFile::Level& level) { return level.owner == this; });
    if (const qsizetype first = own - levels.cbegin(); own != levels.cend()) {
        try {
            rollbackTo(first);
        } catch (const DaoError&) {
            levels.resize(first);   // the connection refused: its close rolls back
        }
    }
    m_shared.reset();   // the last handle closes the connection, rolling back what is still open
}

quint64 DatabaseImpl::beginTrans(bool reading)
{
    detail::SharedFile& file = active();
    if (file.levels.isEmpty())
        schema().mayHaveChanged();   // a check made before the transaction does not hold in it
    // A writer takes the write lock at once: a lock another program holds is waited for then,
    // which the engine cannot do for a read turning into a write.
    if (!file.levels.isEmpty())
        file.connection.exec(QStringLiteral("SAVEPOINT dao_trans_%1").arg(file.levels.size()));
    else
        file.connection.exec(file.writable() && !reading ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    // Appended only after the statement succeeded, so a refused BEGIN leaves no level behind. The
    // savepoint number is the index the level gets here: with two levels open, dao_trans_2 becomes
    // index 2.
    file.levels.append({this, ++file.levelsBegun});
    return file.levelsBegun;
}

bool DatabaseImpl::writing() const
{
    // With no schema named, SQLite answers the highest state among the attached files, so a write
    // to the guest counts too.
    return sqlite3_txn_state(active().connection.handle(), nullptr) == SQLITE_TXN_WRITE;
}

void DatabaseImpl::commitTrans()
{
    // The innermost level, whichever handle began it; an empty list gives -1.
    const qsizetype level = active().levels.size() - 1;
    if (level < 0)
        throw error(DaoError::NoTransaction);
    commitTo(level);
}

void DatabaseImpl::rollback()
{
    const qsizetype level = active().levels.size() - 1;
    if (level < 0)
        throw error(DaoError::NoTransaction);
    rollbackTo(level);
}

void DatabaseImpl::commitLevel(quint64 serial)
{
    // An index is reused once its level has ended, a serial is not. With serials 5, 6, 7 open,
    // committing 6 finds index 1, which takes 7 along and leaves 5.
    const qsizetype level = levelOf(serial);
    if (level < 0)
        throw error(DaoError::NoTransaction);
    commitTo(level);
}

void DatabaseImpl::rollbackLevel(quint64 serial)
{
    if (const qsizetype level = levelOf(serial); level >= 0)
        rollbackTo(level);
}

namespace detail {

SharedFile::Kept* SharedFile::keptUnder(const QString& key, bool add)
{
    if (Kept* const* kept = m_last.find(key))
        return *kept;
    auto it = m_kept.find(key);
    if (it == m_kept.end()) {
        // An absent key is not remembered in m_last, so a later add still reaches the map.
        if (!add)
            return nullptr;
        it = m_kept.emplace(key, Kept{}).first;
    }
    m_last.keep(key, &it->second);
    return &it->second;
}

} // namespace detail

// Kept by file, stamped by the connection that serves it (the host's while joined).
void DatabaseImpl::keep(const QString& key, qint64 value)
{
    const detail::Connection& connection = active().connection;
    // The stamp follows only this connection's changes; outside a transaction another program
    // could write the file unnoticed, so nothing is kept.
    if (connection.inTransaction())
        *shared().keptUnder(key, true) = {connection.stamp(), value};
}

std::optional<qint64> DatabaseImpl::kept(const QString& key) const
{
    const detail::Connection& connection = active().connection;
    if (!connection.inTransaction())
        return std::nullopt;
    const detail::SharedFile::Kept* kept = shared().keptUnder(key, false);
    // A row written since makes the value void: one kept at 10 changes is not answered at 11 until
    // it is kept again.
    if (!kept || !(kept->at == connection.stamp()))
        return std::nullopt;
    return kept->value;
}

qsizetype DatabaseImpl::levelOf(quint64 serial) const
{
    const QList<detail::SharedFile::Level>& levels = active().levels;
    for (qsizetype i = 0; i < levels.size(); ++i)
        if (levels[i].serial == serial)
            return i;
    return -1;
}

void DatabaseImpl::commitTo(qsizetype level)
{
    detail::SharedFile& file = active();
    // The list shrinks only after the engine agreed: if a COMMIT fails on a lock, the levels
    // remain and can be committed again or rolled back.
    file.connection.exec(level == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE dao_trans_%1").arg(level));
    file.levels.resize(level);
}

void DatabaseImpl::rollbackTo(qsizetype level)
{
    detail::SharedFile& file = active();
    if (!file.connection.inTransaction()) {
        // The outer levels went with the transaction too, so the whole list is cleared, and
        // committing one of them later is NoTransaction.
        file.levels.clear();   // SQLite already rolled back after a failure
        return;
    }
    // ROLLBACK TO undoes the changes but leaves the savepoint open, hence the RELEASE. The one
    // arg() fills both places.
    file.connection.exec(level == 0 ? QStringLiteral("ROLLBACK")
                                    : QStringLiteral("ROLLBACK TO dao_trans_%1; RELEASE dao_trans_%1").arg(level));
    file.levels.resize(level);
}

std::shared_ptr<detail::SharedFile> DatabaseImpl::join(DatabaseImpl& other)
{
    // A closed `other` passes nullptr, which SharedFile::join answers with ObjectClosed.
    shared().join(other.connectionToShare());
    return m_shared;
}

bool DatabaseImpl::covers(const DatabaseImpl& other) const
{
    // One-sided: a host covers its guest, but the guest does not cover its host. Two closed
    // handles cover nothing.
    return m_shared && other.m_shared && (other.m_shared == m_shared || other.m_shared->host.lock() == m_shared);
}

} // namespace dao

namespace dao::TransactionValues {

void keep(Database& db, const QString& key, qint64 value)
{
    db.impl().keep(key, value);
}

std::optional<qint64> kept(const Database& db, const QString& key)
{
    return db.impl().kept(key);
}

} // namespace dao::TransactionValues
