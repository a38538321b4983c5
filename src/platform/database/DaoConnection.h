#pragma once
// One SQLite connection with its cache of prepared statements. Every SQLite failure leaves
// this class as a DaoError.
#include "platform/database/DaoColumns.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <QSet>
#include <optional>
#include <sqlite3.h>

namespace dao::detail {

struct PreparedStatement {
    PreparedStatement(const SQLite::Database& db, const std::string& sql) : statement(db, sql) {}
    SQLite::Statement statement;
    std::optional<ColumnSet> columns;   // the result columns, read once
};

// A prepared statement in use; it is reset and its parameters cleared when the lease ends.
class Statement {
public:
    Statement(std::shared_ptr<PreparedStatement> prepared, const QString& path);
    ~Statement();
    Statement(Statement&&) = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds ?1..?n; TooFewParameters unless the statement has exactly that many placeholders.
    void bindAll(const QList<Variant>& values);
    void bind(int index, const Variant& value);   // 1-based
    void bindInteger(int index, std::int64_t value);
    bool step();                                  // true while a row is there
    void run();                                   // steps to the end

    // Names and declared types of the result columns.
    const ColumnSet& columns();
    Variant value(int column, FieldType type) const;
    std::int64_t integer(int column) const;

private:
    std::shared_ptr<PreparedStatement> m_prepared;
    QString m_path;
};

class Connection {
public:
    Connection(const QString& path, int flags);
    ~Connection();

    // The prepared statement for that text, prepared once per connection and shared by
    // every handle on the file (a lease ends before the same text is leased again).
    Statement prepare(const QString& sql);
    // Runs one or more statements without parameters (pragmas, transaction control).
    void exec(const QString& sql);
    // Drops the prepared statements (after a change of the schema).
    void clearStatements();
    // Statements prepared from now on may not name these tables (lower case); none: no limit.
    void denyTables(const QSet<QString>& tables);

    bool inTransaction() const { return !sqlite3_get_autocommit(m_db.getHandle()); }
    std::int64_t lastInsertRowid() const { return m_db.getLastInsertRowid(); }
    int totalChanges() const { return m_db.getTotalChanges(); }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    SQLite::Database m_db;
    QHash<QString, std::shared_ptr<PreparedStatement>> m_statements;
    QSet<QString> m_denied;
};

} // namespace dao::detail
