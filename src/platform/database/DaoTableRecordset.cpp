/*
 * Walks a table in the order of the chosen index's fields and then rowid, reading each row with a
 * LIMIT 1 query of its own instead of keeping a statement open. The place in the table is
 * therefore just the key values and rowid of the row last loaded. The first row is read late:
 * position() fetches it when a row is asked for and neither a move nor a seek has set the place.
 */
#include "platform/database/DaoRecordset.h"

#include "platform/database/DaoErrors.h"
#include "platform/database/DaoValue.h"

namespace dao::detail {

TableRecordset::TableRecordset(DatabasePtr db, std::shared_ptr<const TableInfo> table)
    : TableRows(std::move(db), std::move(table))
{
}

// With key columns A and B and " DESC" this gives A DESC, B DESC, rowid DESC; with no index, rowid
// alone. The rowid settles the order of rows with equal keys, so moveNext() can step through them
// one by one.
QString TableRecordset::order(const char* direction) const
{
    QString keys;
    for (int c : m_keyColumns)
        keys += m_table->quotedColumns[c] + QLatin1String(direction) + QLatin1String(", ");
    return keys + QLatin1String("rowid") + QLatin1String(direction);
}

void TableRecordset::position() const
{
    if (!m_positioned)
        first();
}

void TableRecordset::first() const
{
    // Set even if the table turns out empty, so position() does not query again.
    m_positioned = true;
    Statement st = connection().prepare(m_table->selectRows + QLatin1String(" ORDER BY ") + order()
                                        + QLatin1String(" LIMIT 1"));
    if (!load(st))
        setEnd(true);
}

void TableRecordset::moveFirst()
{
    checkOpen();
    endPending();
    first();
}

void TableRecordset::moveNext()
{
    if (eof())
        throw error(DaoError::NoCurrentRecord);
    endPending();
    // The row after the current (or just deleted) one in the order: (keys, rowid) > (its keys, its rowid).
    // Index fields that hold Null are passed over (the fields of PrimaryKey are required).
    const QString keys = order();
    // For two key columns: WHERE (A, B, rowid) > (?, ?, ?), compared left to right, with the same
    // list as the order.
    Statement st = connection().prepare(m_table->selectRows + QLatin1String(" WHERE (") + keys
                                        + QLatin1String(") > (") + QString(QLatin1String("?, ")).repeated(m_keyColumns.size())
                                        + QLatin1String("?) ORDER BY ") + keys + QLatin1String(" LIMIT 1"));
    for (int i = 0; i < m_keyColumns.size(); ++i)
        st.bind(i + 1, m_row[m_keyColumns[i]]);
    st.bindInteger(int(m_keyColumns.size()) + 1, m_rowid);
    if (!load(st))
        setEnd(false);
}

int TableRecordset::recordCount() const
{
    Statement st = connection().prepare(QLatin1String("SELECT count(*) FROM ") + m_table->quotedName);
    st.step();
    return int(st.integer(0));
}

void TableRecordset::setIndex(const QString& name)
{
    checkOpen();
    const IndexDef* index = m_table->index(name);
    if (!index)
        throw error(DaoError::NotAnIndex, name);
    // Cleared only once the name is known, so an unknown one leaves the order as it was.
    m_keyColumns.clear();
    for (const QString& f : index->fields)
        m_keyColumns.append(m_table->columns.indexOf(f));
    endPending();
    m_positioned = false;   // the first row in the index's order, when asked for
}

void TableRecordset::seek(const QString& comparison, const Variant& key)
{
    checkOpen();
    if (m_keyColumns.isEmpty())
        throw error(DaoError::NoCurrentIndex);
    static const QStringList comparisons{QStringLiteral("="), QStringLiteral(">="), QStringLiteral(">"),
                                         QStringLiteral("<="), QStringLiteral("<")};
    // The operator becomes part of the SQL text, so only the five listed are taken.
    const QString op = comparison.trimmed();
    if (!comparisons.contains(op))
        throw error(DaoError::InvalidArgument, comparison);
    endPending();
    m_positioned = true;
    // The key compares with the index's first field; "<" and "<=" find the last such row.
    const int first = m_keyColumns.first();
    Variant value;
    try {
        value = toFieldValue(m_table->columns[first], key);
    } catch (const DaoError&) {
        m_noMatch = true;   // a key the field cannot hold matches no row
        setEnd(false);
        return;
    }
    // Among keys 3, 5 and 8, "<=" with 6 sorts downwards and takes 5, the nearest below; ">="
    // sorts upwards and takes 8.
    const bool backward = op.startsWith(QLatin1Char('<'));
    Statement st = connection().prepare(m_table->selectRows + QLatin1String(" WHERE ") + m_table->quotedColumns[first]
                                        + QLatin1Char(' ') + op + QLatin1String(" ?1 ORDER BY ")
                                        + order(backward ? " DESC" : "") + QLatin1String(" LIMIT 1"));
    st.bind(1, value);
    m_noMatch = !load(st);
    if (m_noMatch)
        setEnd(false);
}

} // namespace dao::detail
