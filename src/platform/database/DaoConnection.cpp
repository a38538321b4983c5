#include "platform/database/DaoConnection.h"

#include "platform/database/DaoErrors.h"
#include "platform/database/DaoValue.h"

namespace dao::detail {

namespace {
// Statements built from callers' texts can be many; past this the cache starts again.
constexpr int MaxStatements = 256;
// Refuses a statement that reads or writes a denied table.
int authorize(void* denied, int action, const char* table, const char*, const char*, const char*)
{
    const bool access = action == SQLITE_READ || action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE;
    return access && table && static_cast<const QSet<QString>*>(denied)->contains(QString::fromUtf8(table).toLower())
               ? SQLITE_DENY
               : SQLITE_OK;
}
// How long a statement waits for a lock another program holds for a moment; the handles of
// this process share one connection per file and never wait on each other.
constexpr int BusyTimeoutMs = 200;
}

Statement::Statement(std::shared_ptr<PreparedStatement> prepared, const QString& path)
    : m_prepared(std::move(prepared)), m_path(path)
{
}

Statement::~Statement()
{
    if (m_prepared) {
        m_prepared->statement.tryReset();
        try {
            m_prepared->statement.clearBindings();
        } catch (const SQLite::Exception&) {
            // Nothing to clear on a statement that failed; it is reset all the same.
        }
    }
}

void Statement::bindAll(const QList<Variant>& values)
{
    const int expected = m_prepared->statement.getBindParameterCount();
    if (expected != values.size())
        throw error(DaoError::TooFewParameters,
                    QStringLiteral("%1 個必要ですが %2 個指定されました").arg(expected).arg(values.size()));
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

void Statement::bind(int index, const Variant& value)
{
    mapped(m_path, [&] { bindValue(m_prepared->statement, index, value); });
}

void Statement::bindInteger(int index, std::int64_t value)
{
    mapped(m_path, [&] { m_prepared->statement.bind(index, static_cast<int64_t>(value)); });
}

bool Statement::step()
{
    return mapped(m_path, [&] { return m_prepared->statement.executeStep(); });
}

void Statement::run()
{
    while (step()) {
    }
}

const ColumnSet& Statement::columns()
{
    auto& columns = m_prepared->columns;
    if (!columns) {
        columns.emplace();
        SQLite::Statement& st = m_prepared->statement;
        for (int i = 0; i < st.getColumnCount(); ++i) {
            ColumnInfo column;
            column.name = QString::fromUtf8(st.getColumnName(i));
            try {
                column.type = typeOfDeclared(QString::fromUtf8(st.getColumnDeclaredType(i)), &column.size);
            } catch (const SQLite::Exception&) {
                // An expression has no declared type: its values go by their storage class.
            }
            columns->append(column);
        }
    }
    return *columns;
}

Variant Statement::value(int column, FieldType type) const
{
    return mapped(m_path, [&] { return readValue(m_prepared->statement.getColumn(column), type); });
}

std::int64_t Statement::integer(int column) const
{
    return mapped(m_path, [&] { return m_prepared->statement.getColumn(column).getInt64(); });
}

Connection::Connection(const QString& path, int flags)
    : m_path(path),
      m_db(mapped(path, [&] { return SQLite::Database(path.toStdString(), flags); }))
{
    m_db.setBusyTimeout(BusyTimeoutMs);
    // Double quotes name identifiers only: a misspelt quoted name must fail, not become a text.
    sqlite3_db_config(m_db.getHandle(), SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_db_config(m_db.getHandle(), SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
}

Connection::~Connection()
{
    // Every statement must be finalised before the connection can close.
    m_statements.clear();
}

Statement Connection::prepare(const QString& sql)
{
    auto it = m_statements.constFind(sql);
    if (it == m_statements.constEnd()) {
        if (m_statements.size() >= MaxStatements)
            m_statements.clear();
        auto prepared = mapped(m_path, [&] { return std::make_shared<PreparedStatement>(m_db, sql.toStdString()); });
        it = m_statements.insert(sql, std::move(prepared));
    }
    return Statement(*it, m_path);
}

void Connection::exec(const QString& sql)
{
    mapped(m_path, [&] { m_db.exec(sql.toStdString()); });
}

void Connection::clearStatements()
{
    m_statements.clear();
}

void Connection::denyTables(const QSet<QString>& tables)
{
    m_statements.clear();   // statements prepared before keep no check
    m_denied = tables;
    sqlite3_set_authorizer(m_db.getHandle(), m_denied.isEmpty() ? nullptr : authorize, &m_denied);
}

} // namespace dao::detail
