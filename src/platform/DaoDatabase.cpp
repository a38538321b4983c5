/*
 * Opens a SQLite file, settles its locking and journal mode, and maps nested transactions onto
 * BEGIN and savepoints. m_depth ties begin, commit and rollback together: it names the savepoint
 * and changes only after the statement has succeeded, except where SQLite has already ended the
 * transaction. After close, the accessors raise ObjectClosed, and the transaction calls reach the
 * connection through them.
 */
#include "platform/DaoDatabase.h"

#include "platform/DaoErrors.h"

#include <QFileInfo>

namespace dao {

using detail::error;

DatabaseImpl::DatabaseImpl(const QString& path, Mode mode, bool readOnly)
    : m_path(path), m_exclusive(mode == Mode::Exclusive)
{
    const int flags = readOnly ? SQLite::OPEN_READONLY
                               : SQLite::OPEN_READWRITE | (mode == Mode::Create ? SQLite::OPEN_CREATE : 0);
    m_connection = std::make_unique<detail::Connection>(path, flags);
    try {
        // Must come before the first read and the lock below, so that the lock then taken is not
        // given up at COMMIT.
        if (m_exclusive)
            m_connection->exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        // SQLite does not read the file's content on opening; this query is the first to do so and
        // brings out a bad or locked file.
        m_connection->exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
        if (!readOnly) {
            m_connection->exec(QStringLiteral("PRAGMA journal_mode = DELETE"));   // the files get copied
            if (mode == Mode::Create)
                m_connection->exec(QStringLiteral("PRAGMA user_version = 0"));   // writes the file's header
            if (m_exclusive)
                m_connection->exec(QStringLiteral("BEGIN EXCLUSIVE; COMMIT"));   // takes the lock for good
        }
    } catch (const DaoError& e) {
        if (e.number() == DaoError::Locked)   // another program holds the file's lock
            throw error(DaoError::OpenedExclusively, path);
        throw;
    }
    // Asked only after the open, because the canonical path of a file that does not exist yet is
    // empty.
    m_file = QFileInfo(path).canonicalFilePath();
    m_schema = std::make_unique<detail::Schema>(*m_connection, m_exclusive);
}

void DatabaseImpl::close()
{
    // The schema was built on the connection, so it goes first.
    m_schema.reset();
    m_connection.reset();   // rolls back what is still open
    m_depth = 0;
}

detail::Connection& DatabaseImpl::connection() const
{
    if (!m_connection)
        throw error(DaoError::ObjectClosed);
    return *m_connection;
}

detail::Schema& DatabaseImpl::schema() const
{
    if (!m_schema)
        throw error(DaoError::ObjectClosed);
    return *m_schema;
}

void DatabaseImpl::beginTrans()
{
    if (m_depth == 0)
        schema().mayHaveChanged();   // a check made before the transaction does not hold in it
    // The first level is BEGIN, the second dao_trans_1, the third dao_trans_2. Commit and rollback
    // run with the depth already raised, hence their m_depth - 1.
    connection().exec(m_depth == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT dao_trans_%1").arg(m_depth));
    ++m_depth;
}

void DatabaseImpl::commitTrans()
{
    if (m_depth == 0)
        throw error(DaoError::NoTransaction);
    connection().exec(m_depth == 1 ? QStringLiteral("COMMIT")
                                    : QStringLiteral("RELEASE dao_trans_%1").arg(m_depth - 1));
    --m_depth;
}

void DatabaseImpl::rollback()
{
    if (m_depth == 0)
        throw error(DaoError::NoTransaction);
    // All levels end at once here, so a further rollback by an outer caller raises NoTransaction.
    if (!connection().inTransaction()) {
        m_depth = 0;   // SQLite already rolled back after a failure
        return;
    }
    // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE removes it, so that
    // the outer level is the current one again.
    connection().exec(m_depth == 1 ? QStringLiteral("ROLLBACK")
                                    : QStringLiteral("ROLLBACK TO dao_trans_%1; RELEASE dao_trans_%1").arg(m_depth - 1));
    --m_depth;
}

} // namespace dao
