/*
 * Runs SQL over one SQLite connection and keeps compiled statements for reuse by their text.
 * Connection::prepare finds or compiles a PreparedStatement and leases it as a Statement, which
 * binds, steps, reads the row and resets at its end. While SQLite compiles, its authorizer
 * callback notes on the connection whether the text changes the schema or controls a transaction.
 * Each step of such a statement reports this to ran, which advances the generations that stamp
 * gives out. SQLite's failures leave through fail as exceptions.
 */
#include "platform/database/DaoConnection.h"

#include "platform/NativeName.h"
#include "platform/database/DaoErrors.h"
#include "platform/database/DaoValue.h"
#include "platform/database/EngineGuard.h"

#include <atomic>

namespace dao::detail {

namespace {
// Statements built from callers' texts can be many; past this the cache starts again.
constexpr int MaxStatements = 256;
// Numbers connections across the process, so stamps of two connections differ even when their
// other counters agree.
std::atomic<quint64> connectionsOpened{0};

int authorizer(void* connection, int action, const char* table, const char*, const char*, const char*)
{
    return static_cast<Connection*>(connection)->authorize(action, table);
}

// The count of SQLite's own recompilations of the statement; the 0 leaves the counter running, so
// callers compare it with a value they remembered.
int reprepared(sqlite3_stmt* handle)
{
    return sqlite3_stmt_status(handle, SQLITE_STMTSTATUS_REPREPARE, 0);
}
}

PreparedStatement::PreparedStatement(Connection& connection, const QString& sql)
{
    // Cleared first, because the authorizer only ever sets these flags, during the
    // sqlite3_prepare_v2 call below.
    connection.m_preparingChangesSchema = connection.m_preparingControlsTransaction = false;
    const QByteArray text = sql.toUtf8();
    const int result = sqlite3_prepare_v2(connection.handle(), text.constData(), int(text.size()), &handle, nullptr);
    if (result != SQLITE_OK)
        connection.fail(result);
    // One slot for each placeholder, kept from lease to lease like SQLite's own bindings.
    parameters.resize(size_t(sqlite3_bind_parameter_count(handle)));
    changesSchema = connection.m_preparingChangesSchema;
    controlsTransaction = connection.m_preparingControlsTransaction;
}

PreparedStatement::~PreparedStatement()
{
    sqlite3_finalize(handle);
}

// The shared pointer keeps the statement alive for this lease even if clearStatements empties the
// cache meanwhile.
Statement::Statement(std::shared_ptr<PreparedStatement> prepared, Connection& connection)
    : m_prepared(std::move(prepared)), m_connection(&connection)
{
    Q_ASSERT_X(!m_prepared->leased, "dao::detail::Statement", "the statement is leased again before its lease ended");
    m_prepared->leased = true;
}

Statement::~Statement()
{
    // The parameters are left bound: every use binds each placeholder again before it steps.
    if (m_prepared) {
        // A statement left standing on a row would keep its read open, and with it the file's
        // shared lock.
        sqlite3_reset(m_prepared->handle);
        m_prepared->leased = false;
    }
}

void Statement::bindAll(std::span<const Variant> values)
{
    // The counts must be equal: for three placeholders, four values are refused just as two are.
    const int expected = sqlite3_bind_parameter_count(m_prepared->handle);
    if (size_t(expected) != values.size())
        throw error(DaoError::TooFewParameters,
                    QStringLiteral("%1 個必要ですが %2 個指定されました").arg(expected).arg(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        bind(int(i + 1), values[i]);
}

void Statement::bind(int index, const Variant& value)
{
    PreparedStatement& p = *m_prepared;
    PreparedStatement::Parameter* parameter =
        index >= 1 && size_t(index) <= p.parameters.size() ? &p.parameters[size_t(index - 1)] : nullptr;
    const QString* text = value.stringIf();
    const bool empty = text && text->isEmpty();
    // Bindings outlive a reset: a parameter that holds the empty text keeps it, unless the
    // statement is running (every bind is refused then).
    if (empty && parameter && parameter->emptyText && !sqlite3_stmt_busy(p.handle))
        return;
    const int result = bindValue(p.handle, index, value, parameter ? &parameter->utf8 : nullptr);
    // Only an empty text that was really bound sets the mark; another value clears it, so the next
    // empty text is bound anew.
    if (parameter)
        parameter->emptyText = empty && result == SQLITE_OK;
    if (result != SQLITE_OK)
        m_connection->fail(result);
}

void Statement::bindPath(int index, const QString& path)
{
    PreparedStatement& p = *m_prepared;
    if (index >= 1 && size_t(index) <= p.parameters.size())
        p.parameters[size_t(index - 1)].emptyText = false;
    // The file name's native bytes are bound, and SQLITE_TRANSIENT makes SQLite copy them, since
    // they go when this method returns.
    const QByteArray bytes = NativeName::encode(path);
    if (const int result = sqlite3_bind_text(p.handle, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        result != SQLITE_OK)
        m_connection->fail(result);
}

void Statement::bindInteger(int index, std::int64_t value)
{
    PreparedStatement& p = *m_prepared;
    // Without this, binding "", then 5 here, then "" again would skip the last bind and leave the
    // 5 in place.
    if (index >= 1 && size_t(index) <= p.parameters.size())
        p.parameters[size_t(index - 1)].emptyText = false;
    if (const int result = sqlite3_bind_int64(p.handle, index, value); result != SQLITE_OK)
        m_connection->fail(result);
}

bool Statement::step()
{
    m_connection->checkThread();
    PreparedStatement& p = *m_prepared;
    const int result = sqlite3_step(p.handle);
    const int preparations = reprepared(p.handle);
    // When the counter goes from 0 to 1, this step reports a recompilation; the next one finds 1
    // again and does not.
    const bool again = preparations != p.stepped;
    p.stepped = preparations;
    // Reported before the result is examined, so a step that fails still makes earlier stamps out
    // of date.
    if (again || p.changesSchema || p.controlsTransaction)
        m_connection->ran(p.changesSchema, p.controlsTransaction, again);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    m_connection->fail(result);
}

void Statement::run()
{
    while (step()) {
    }
}

const ColumnSet& Statement::columns()
{
    PreparedStatement& p = *m_prepared;
    // A recompiled statement may give other columns, as SELECT * does after a column is added, so
    // the set is built again; references to the old set end then.
    if (const int preparations = reprepared(p.handle); !p.columns || p.preparations != preparations) {
        p.preparations = preparations;
        p.columns.emplace();
        for (int i = 0; i < sqlite3_column_count(p.handle); ++i) {
            ColumnInfo column;
            column.name = QString::fromUtf8(sqlite3_column_name(p.handle, i));
            // An expression has no declared type: its values go by their storage class.
            if (const char* declared = sqlite3_column_decltype(p.handle, i))
                column.type = typeOfDeclared(QString::fromUtf8(declared), &column.size);
            p.columns->append(column);
        }
    }
    return *p.columns;
}

void Statement::requireColumn(int column) const
{
    // sqlite3_data_count is 0 while no row is current, so a read before the first step or after
    // the last row is refused too.
    if (column < 0 || column >= sqlite3_data_count(m_prepared->handle))
        throw error(DaoError::Other, QStringLiteral("Column index out of range."));
}

Variant Statement::value(int column, FieldType type) const
{
    requireColumn(column);
    return readValue(m_prepared->handle, column, type);
}

void Statement::readRow(const ColumnSet& columns, int first, Variant* into) const
{
    // Checking the last column covers those before it: with first 2 and three columns, index 4 is
    // checked. `into` needs room for columns.size() values.
    if (columns.size() > 0)
        requireColumn(first + columns.size() - 1);
    for (int i = 0; i < columns.size(); ++i)
        into[i] = readValue(m_prepared->handle, first + i, columns[i].type);
}

std::int64_t Statement::integer(int column) const
{
    requireColumn(column);
    return sqlite3_column_int64(m_prepared->handle, column);
}

Connection::Connection(const QString& path, int flags)
    : m_path(path),
      m_db(mapped(path,
                  [&] {
                      guardEngineFiles();
                      return SQLite::Database(NativeName::encode(path).toStdString(), flags);
                  })),
      m_serial(++connectionsOpened)
{
    m_db.setBusyTimeout(BusyTimeoutMs);
    // Double quotes name identifiers only: a misspelt quoted name must fail, not become a text.
    sqlite3_db_config(m_db.getHandle(), SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_db_config(m_db.getHandle(), SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    // SQLite keeps this pointer, so the object must stay at its address while the authorizer is
    // set.
    sqlite3_set_authorizer(m_db.getHandle(), authorizer, this);
}

Connection::~Connection()
{
    // Every statement must be finalised before the connection can close.
    clearStatements();
    sqlite3_set_authorizer(m_db.getHandle(), nullptr, nullptr);
}

Statement Connection::prepare(const QString& sql)
{
    checkThread();
    // Compares buffers, not characters; m_lastText holds a share of the buffer, so its text cannot
    // be altered in place by another holder.
    if (m_last && sql.isSharedWith(m_lastText))
        return Statement(m_last, *this);
    auto it = m_statements.constFind(sql);
    if (it == m_statements.constEnd()) {
        // With 256 texts kept, the next new one empties the cache before it is compiled. A text
        // that fails to compile throws before the insert and is not kept.
        if (m_statements.size() >= MaxStatements)
            clearStatements();
        it = m_statements.insert(sql, std::make_shared<PreparedStatement>(*this, sql));
    }
    m_lastText = sql;
    m_last = *it;
    return Statement(m_last, *this);
}

void Connection::exec(const QString& sql)
{
    checkThread();
    m_preparingChangesSchema = m_preparingControlsTransaction = false;
    const int result = sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    // The text may hold several statements, whose flags add up; they are reported before a failure
    // is raised, since earlier statements may have taken effect.
    ran(m_preparingChangesSchema, m_preparingControlsTransaction, false);
    if (result != SQLITE_OK)
        fail(result);
}

void Connection::clearStatements()
{
    m_last.reset();
    m_lastText.clear();
    m_statements.clear();
}

Connection::Stamp Connection::stamp() const
{
    // Equal stamps mean that this connection has meanwhile reported no schema or transaction
    // statement and changed no rows; sqlite3_total_changes64 counts inserted, updated and deleted
    // rows.
    return {m_serial, m_schemaGeneration, m_controlGeneration, sqlite3_total_changes64(handle())};
}

void Connection::checkThread() const
{
    Q_ASSERT_X(std::this_thread::get_id() == m_thread, "dao::detail::Connection",
               "a connection opened without the engine's locks is used by another thread");
}

void Connection::fail(int result) const
{
    // The exception takes its message from the handle's last error, so no other SQLite call may
    // come between the failure and this.
    throw fromSqlite(SQLite::Exception(handle(), result), m_path);
}

void Connection::denyTables(const QSet<QString>& tables)
{
    clearStatements();   // statements prepared before keep no check
    // The names must be in lower case, because authorize lowers SQLite's name before looking it
    // up: "orders" also denies Orders.
    m_denied = tables;
}

int Connection::authorize(int action, const char* table)
{
    switch (action) {
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        m_preparingControlsTransaction = true;
        break;
    case SQLITE_CREATE_INDEX: case SQLITE_CREATE_TABLE: case SQLITE_CREATE_TRIGGER: case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX: case SQLITE_DROP_TABLE: case SQLITE_DROP_TRIGGER: case SQLITE_DROP_VIEW:
    case SQLITE_ALTER_TABLE: case SQLITE_CREATE_VTABLE: case SQLITE_DROP_VTABLE:
    case SQLITE_ATTACH: case SQLITE_DETACH:
        m_preparingChangesSchema = true;
        break;
    case SQLITE_READ: case SQLITE_INSERT: case SQLITE_UPDATE: case SQLITE_DELETE:
        // SQLITE_DENY makes the compilation itself fail, so a statement touching a denied table
        // never gets to step.
        if (table && !m_denied.isEmpty() && m_denied.contains(QString::fromUtf8(table).toLower()))
            return SQLITE_DENY;
        break;
    default:
        break;
    }
    return SQLITE_OK;
}

void Connection::ran(bool changesSchema, bool controlsTransaction, bool reprepared)
{
    // A recompilation counts as a schema change, since another connection may have altered the
    // file.
    if (changesSchema || reprepared)
        ++m_schemaGeneration;
    if (controlsTransaction)
        ++m_controlGeneration;
}

} // namespace dao::detail
