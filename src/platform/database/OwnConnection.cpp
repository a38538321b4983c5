/*
 * Opens a database file with a busy handler that polls for locks, holds on to the first failure of
 * its statements, and ends transactions by rollback.
 */
#include "platform/database/OwnConnection.h"

#include "platform/NativeName.h"
#include "platform/database/DaoConnection.h"
#include "platform/database/EngineGuard.h"

#include <QFile>

namespace dao::detail {

namespace {

int waitForGap(void*, int tries)
{
    // Zero gives up with SQLITE_BUSY; each try sleeps about 1 ms, so the number of tries stands
    // for the milliseconds waited.
    return tries < BusyTimeoutMs && sqlite3_sleep(1) >= 0;
}

} // namespace

OwnConnection::OwnConnection(const QString& path, int flags)
{
    guardEngineFiles();
    m_result = sqlite3_open_v2(NativeName::encode(path).constData(), &m_handle, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    sqlite3_busy_handler(m_handle, waitForGap, nullptr);
}

OwnConnection::~OwnConnection()
{
    sqlite3_close_v2(m_handle);
}

int OwnConnection::run(const char* sql)
{
    if (m_result == SQLITE_OK)
        m_result = sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr);
    return m_result;
}

OwnTransaction::OwnTransaction(OwnConnection& connection, const char* begin)
    : m_handle(connection.handle()), m_result(sqlite3_exec(m_handle, begin, nullptr, nullptr, nullptr))
{
}

OwnTransaction::~OwnTransaction()
{
    // Autocommit is on when BEGIN failed or the engine has already rolled back; a ROLLBACK would
    // then be an error.
    if (!sqlite3_get_autocommit(m_handle))
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
}

void OwnConnection::waitNot()
{
    sqlite3_busy_handler(m_handle, nullptr, nullptr);
}

} // namespace dao::detail
