#pragma once
// The inside of an open database: its connection, what it knows of the schema, and the
// depth of its transactions.
#include "platform/DaoSchema.h"

namespace dao {

class DatabaseImpl {
public:
    enum class Mode { Create, Shared, Exclusive };
    // Opens (or creates) the file and reads its schema, so that a file that is no database
    // fails here; an exclusive open takes the file's lock and keeps it until close.
    DatabaseImpl(const QString& path, Mode mode, bool readOnly);

    const QString& path() const { return m_path; }
    const QString& file() const { return m_file; }   // the canonical path
    bool exclusive() const { return m_exclusive; }
    bool isOpen() const { return m_connection != nullptr; }
    void close();

    // ObjectClosed once the database is closed.
    detail::Connection& connection() const;
    detail::Schema& schema() const;

    void beginTrans();
    void commitTrans();
    void rollback();

private:
    QString m_path;
    QString m_file;
    bool m_exclusive;
    std::unique_ptr<detail::Connection> m_connection;
    std::unique_ptr<detail::Schema> m_schema;
    int m_depth = 0;   // open transactions: the outermost is BEGIN, the inner ones savepoints
};

} // namespace dao
