#include "records/NewCodes.h"

#include "records/MduDBCom.h"
#include "platform/RecentByText.h"
#include "platform/database/TransactionValues.h"

#include <limits>
#include <unordered_map>

namespace {
constexpr qint64 kMaxCode = std::numeric_limits<qint32>::max();
}

NewCodes::NewCodes(dao::Database& db, const QString& table) : m_db(db), m_table(table), m_key(HighestCodeKey(table)) {}

const QString& NewCodes::HighestCodeKey(const QString& table)
{
    thread_local std::unordered_map<QString, QString> keys;   // by table; nodes stay put
    thread_local RecentByText<const QString*> last;            // rows go into one table after another
    if (const QString* const* key = last.find(table))
        return **key;
    auto it = keys.find(table);
    if (it == keys.end())
        it = keys.emplace(table, QStringLiteral("highest F_CODE of ") + table.trimmed().toLower()).first;
    last.keep(table, &it->second);
    return it->second;
}

qint32 NewCodes::next()
{
    m_highest = dao::TransactionValues::kept(m_db, m_key);
    // Above the highest code every code is free: GetNewCode's first seek would find none.
    if (m_highest && *m_highest < kMaxCode)
        return m_code = qint32(*m_highest + 1);
    qint32 last = 0;
    m_code = MduDBCom::GetNewCode(m_db, m_table, last);
    m_highest = dao::TransactionValues::kept(m_db, m_key);   // what it started from, inside a transaction
    return m_code;
}

void NewCodes::written()
{
    if (m_highest)
        dao::TransactionValues::keep(m_db, m_key, std::max(*m_highest, qint64(m_code)));
}
