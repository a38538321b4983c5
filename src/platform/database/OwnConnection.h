#pragma once
// A connection of its own on a database file, outside the registry, for the work done on a
// folder's files as files: recovery and copies. It follows no link, and waits for a lock as long
// as a save does, looking every millisecond: a window that saves again and again leaves only
// short gaps between its saves.
#include <QString>

#include <sqlite3.h>

namespace dao::detail {

class OwnConnection {
public:
    OwnConnection(const QString& path, int flags);
    ~OwnConnection();
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;

    // Runs the statements unless an earlier step failed; the engine's result of the first failure.
    int run(const char* sql);
    // Locks are no longer waited for.
    void waitNot();

    sqlite3* handle() const { return m_handle; }
    int result() const { return m_result; }

private:
    sqlite3* m_handle = nullptr;
    int m_result = SQLITE_OK;
};

// A transaction of an own connection, begun by the statements given ("BEGIN IMMEDIATE", a BEGIN
// and a first read) and rolled back on every exit: these connections read or hold a lock, and keep
// nothing by a commit.
class OwnTransaction {
public:
    OwnTransaction(OwnConnection& connection, const char* begin);
    ~OwnTransaction();
    OwnTransaction(const OwnTransaction&) = delete;
    OwnTransaction& operator=(const OwnTransaction&) = delete;

    // The engine's result of the statements that began it.
    int result() const { return m_result; }

private:
    sqlite3* m_handle;
    int m_result;
};

} // namespace dao::detail
