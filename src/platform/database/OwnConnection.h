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

} // namespace dao::detail
