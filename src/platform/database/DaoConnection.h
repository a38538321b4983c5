#pragma once
// One SQLite connection with its cache of prepared statements. Every SQLite failure leaves
// this class as a DaoError.
#include "platform/database/DaoColumns.h"

#include <QByteArray>
#include <QSet>
#include <SQLiteCpp/Database.h>
#include <optional>
#include <span>
#include <thread>
#include <vector>
#include <sqlite3.h>

namespace dao::detail {

// How long a statement waits for a lock another program holds for a moment; the handles of
// this process share one connection per file and never wait on each other.
constexpr int BusyTimeoutMs = 2000;

class Connection;

struct PreparedStatement {
    PreparedStatement(Connection& connection, const QString& sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    sqlite3_stmt* handle = nullptr;
    bool changesSchema = false;         // DDL: running it changes what the schema declares
    bool controlsTransaction = false;   // BEGIN, COMMIT, ROLLBACK, SAVEPOINT, RELEASE
    std::optional<ColumnSet> columns;   // the result columns, read once per preparation
    struct Parameter {
        QByteArray utf8;            // of the text bound to it last
        bool emptyText = false;     // it holds the empty text
    };
    std::vector<Parameter> parameters;
    int preparations = 0;               // the engine's re-preparations when `columns` was read
    int stepped = 0;                    // the same after the last step (only a step re-prepares)
    bool leased = false;                // a Statement uses it (checked in debug builds)
};

// A prepared statement in use; it is reset when the lease ends, and a debug build stops when the
// same statement is leased again before that. Its parameters stay bound until the next use, which
// binds every placeholder (bindAll checks the count).
class Statement {
public:
    Statement(std::shared_ptr<PreparedStatement> prepared, Connection& connection);
    ~Statement();
    Statement(Statement&&) = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds ?1..?n; TooFewParameters unless the statement has exactly that many placeholders.
    void bindAll(std::span<const Variant> values);
    void bind(int index, const Variant& value);   // 1-based
    void bindInteger(int index, std::int64_t value);
    // A file's path as the text of its bytes, which need not be UTF-8 (a folder named in Shift_JIS).
    void bindPath(int index, const QString& path);
    bool step();                                  // true while a row is there
    void run();                                   // steps to the end

    // Names and declared types of the result columns (after a step they are those of the
    // schema the engine ran the statement on).
    const ColumnSet& columns();
    Variant value(int column, FieldType type) const;
    // The current row's values from column `first` on, one a column of `columns` and typed by it.
    void readRow(const ColumnSet& columns, int first, Variant* into) const;
    std::int64_t integer(int column) const;

private:
    void requireColumn(int column) const;   // a column of the current row

    std::shared_ptr<PreparedStatement> m_prepared;
    Connection* m_connection;
};

// The engine's own locks are off (SQLITE_OPEN_NOMUTEX): a connection is used by the thread that
// opened it only, which a debug build checks at every statement.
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
    sqlite3* handle() const { return m_db.getHandle(); }

    // Counts the changes of the schema this connection knows of: its own statements that
    // change it, and every statement the engine had to prepare again because another
    // connection (or this one) changed it since.
    quint64 schemaGeneration() const { return m_schemaGeneration; }
    // Where the file stands as this connection changed it: equal stamps mean that no row was
    // written, no transaction level begun or ended and no schema changed in between.
    struct Stamp {
        quint64 connection = 0;
        quint64 schema = 0;
        quint64 control = 0;
        std::int64_t changes = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp() const;

    // Throws the engine error for a failed SQLite call on this connection.
    [[noreturn]] void fail(int result) const;
    // Stops a debug build when a thread other than the one that opened the connection uses it.
    void checkThread() const;
    // The authorizer: records what a statement being prepared does and refuses a denied table.
    int authorize(int action, const char* table);
    // After a statement ran: what it did, and whether the engine prepared it again.
    void ran(bool changesSchema, bool controlsTransaction, bool reprepared);

private:
    QString m_path;
    SQLite::Database m_db;
    QHash<QString, std::shared_ptr<PreparedStatement>> m_statements;
    // The statement prepared last and its text: the callers keep their texts, so the same
    // statement mostly comes again with a text that shares its data and needs no hashing.
    QString m_lastText;
    std::shared_ptr<PreparedStatement> m_last;
    QSet<QString> m_denied;
    const quint64 m_serial;
    const std::thread::id m_thread = std::this_thread::get_id();
    quint64 m_schemaGeneration = 0;
    quint64 m_controlGeneration = 0;
    // What the statement being prepared does, as the authorizer reports it.
    bool m_preparingChangesSchema = false;
    bool m_preparingControlsTransaction = false;
    friend struct PreparedStatement;
};

} // namespace dao::detail
