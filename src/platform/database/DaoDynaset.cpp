/*
 * Reads the rowids of a query once, in order, and walks that list, fetching a row only when the
 * position reaches it. Rows that have vanished meanwhile are dropped from the list by settle(),
 * which both moves end in.
 */
#include "platform/database/DaoRecordset.h"

#include "platform/database/DaoErrors.h"

namespace dao::detail {

Dynaset::Dynaset(DatabasePtr db, std::shared_ptr<const TableInfo> table, const QString& where,
                 const QList<Variant>& params, const QString& orderBy)
    : TableRows(std::move(db), std::move(table))
{
    QString sql = QLatin1String("SELECT rowid FROM ") + m_table->quotedName;
    if (!where.isEmpty())
        sql += QLatin1String(" WHERE ") + where;
    sql += QLatin1String(" ORDER BY ") + (orderBy.isEmpty() ? QStringLiteral("rowid") : orderBy);
    {
        Statement st = connection().prepare(sql);
        st.bindAll(params);
        while (st.step())
            m_keys.append(st.integer(0));
    }
    settle(true);
}

void Dynaset::settle(bool first)
{
    while (m_position < m_keys.size()) {
        if (fetch(m_keys[m_position]))
            return;
        // The position stays, as the next key moves into it: with keys 7, 8, 9 at position 1 and 8
        // gone, 9 is tried next. recordCount() shrinks accordingly.
        m_keys.removeAt(m_position);   // deleted since the dynaset was opened
    }
    setEnd(first);
}

void Dynaset::moveFirst()
{
    checkOpen();
    endPending();
    m_position = 0;
    settle(true);
}

void Dynaset::moveNext()
{
    if (eof())
        throw error(DaoError::NoCurrentRecord);
    endPending();
    if (m_at == At::Row)
        ++m_position;   // after a delete the next row has moved up already
    settle(false);
}

int Dynaset::recordCount() const
{
    checkOpen();
    return int(m_keys.size());
}

void Dynaset::inserted(std::int64_t rowid)
{
    // Goes to the end whatever the sort order or condition says.
    m_keys.append(rowid);
}

void Dynaset::deleted()
{
    m_keys.removeAt(m_position);
}

} // namespace dao::detail
