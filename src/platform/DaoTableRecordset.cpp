/*
 * Walks a table's rows one at a time by running a new single-row query for each move, so no
 * statement stays open between calls. The position is the loaded row itself: its key values and
 * rowid, compared in the order that m_keyColumns gives, or by rowid alone when that list is empty.
 * setIndex() fills the list and goes back to the first row; seek() needs it filled.
 */
#include "platform/DaoRecordset.h"

#include "platform/DaoErrors.h"
#include "platform/DaoValue.h"

namespace dao::detail {

TableRecordset::TableRecordset(DatabasePtr db, std::shared_ptr<const TableInfo> table)
    : TableRows(std::move(db), std::move(table))
{
    moveFirst();
}

QString TableRecordset::order(const QString& direction) const
{
    QStringList keys;
    for (int c : m_keyColumns)
        keys.append(quoteIdent(m_table->columns[c].name) + direction);
    // The unique rowid ends the order, so rows with equal keys still have a definite sequence for
    // moveNext() to step through.
    keys.append(QLatin1String("rowid") + direction);
    return keys.join(QLatin1String(", "));
}

void TableRecordset::moveFirst()
{
    checkOpen();
    endPending();
    Statement st = connection().prepare(m_table->selectRows + QLatin1String(" ORDER BY ") + order()
                                        + QLatin1String(" LIMIT 1"));
    // No first row means an empty table; the other moves pass false, since they can run out while
    // rows exist.
    if (!load(st))
        setEnd(true);
}

void TableRecordset::moveNext()
{
    if (eof())
        throw error(DaoError::NoCurrentRecord);
    endPending();
    // The row after the current (or just deleted) one in the order: (keys, rowid) > (its keys, its rowid).
    QStringList after(m_keyColumns.size() + 1, QStringLiteral("?"));
    Statement st = connection().prepare(m_table->selectRows
                                        + QStringLiteral(" WHERE (%1) > (%2) ORDER BY %1 LIMIT 1")
                                              .arg(order(), after.join(QLatin1String(", "))));
    // Parameters count from 1: with two key columns the keys take 1 and 2 and the rowid takes 3,
    // matching the terms of order().
    for (int i = 0; i < m_keyColumns.size(); ++i)
        st.bind(i + 1, m_row[m_keyColumns[i]]);
    st.bindInteger(int(m_keyColumns.size()) + 1, m_rowid);
    if (!load(st))
        setEnd(false);
}

int TableRecordset::recordCount() const
{
    Statement st = connection().prepare(QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdent(m_table->name)));
    st.step();
    return int(st.integer(0));
}

void TableRecordset::setIndex(const QString& name)
{
    checkOpen();
    const IndexDef* index = m_table->index(name);
    if (!index)
        throw error(DaoError::NotAnIndex, name);
    // Cleared only once the name is found, so an unknown index leaves the order and the current
    // row as they were.
    m_keyColumns.clear();
    for (const QString& f : index->fields)
        m_keyColumns.append(m_table->columns.indexOf(f));
    moveFirst();
}

void TableRecordset::seek(const QString& comparison, const Variant& key)
{
    checkOpen();
    if (m_keyColumns.isEmpty())
        throw error(DaoError::NoCurrentIndex);
    static const QStringList comparisons{QStringLiteral("="), QStringLiteral(">="), QStringLiteral(">"),
                                         QStringLiteral("<="), QStringLiteral("<")};
    const QString op = comparison.trimmed();
    if (!comparisons.contains(op))
        throw error(DaoError::InvalidArgument, comparison);
    endPending();
    // The key compares with the index's first field; "<" and "<=" find the last such row.
    const ColumnInfo& first = m_table->columns[m_keyColumns.first()];
    Variant value;
    try {
        value = toFieldValue(first, key);
    } catch (const DaoError&) {
        m_noMatch = true;   // a key the field cannot hold matches no row
        setEnd(false);
        return;
    }
    // Sorting downwards puts the nearest row first. With keys 10, 20, 20, 30, "<=" 20 gives the
    // second 20, the one with the higher rowid, while ">=" 20 gives the first.
    const bool backward = op.startsWith(QLatin1Char('<'));
    Statement st = connection().prepare(m_table->selectRows
                                        + QStringLiteral(" WHERE %1 %2 ?1 ORDER BY %3 LIMIT 1")
                                              .arg(quoteIdent(first.name), op,
                                                   order(backward ? QStringLiteral(" DESC") : QString())));
    st.bind(1, value);
    m_noMatch = !load(st);
    if (m_noMatch)
        setEnd(false);
}

} // namespace dao::detail
