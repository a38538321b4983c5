/*
 * Joins the second file to the first one's connection where needed, opens a transaction level
 * there, and ends the level before the join, by commit or destructor.
 */
#include "platform/database/JointTransaction.h"

#include "platform/database/DaoDatabase.h"

#include <utility>

namespace dao {

JointTransaction::JointTransaction(Database& db, Database* joined) : m_db(db)
{
    if (joined && !db.impl().covers(joined->impl()))
        m_host = db.impl().join(joined->impl());
    try {
        m_level = db.impl().beginTrans();
    } catch (const DaoError&) {
        // A constructor that throws gets no destructor call, so the join is undone here.
        if (m_host)
            m_host->unjoin();
        throw;
    }
}

JointTransaction::~JointTransaction()
{
    if (!m_done) {
        try {
            m_db.impl().rollbackLevel(m_level);
        } catch (const DaoError&) {
            // The database was closed meanwhile: nothing is left to roll back.
        }
    }
    if (m_host)
        m_host->unjoin();
}

void JointTransaction::commit()
{
    m_db.impl().commitLevel(m_level);
    // Stays false when the commit throws, so the destructor rolls back.
    m_done = true;
    if (m_host)
        std::exchange(m_host, nullptr)->unjoin();
}

} // namespace dao
