/*
 * Collects the field values of a new row and inserts them without opening a recordset. setField()
 * and setFieldAt() store a converted value and mark its column, and insert() passes values and
 * marks to insertRow(). The object can be used for row after row: m_inserted makes the next call
 * after an insert clear the marks first.
 */
#include "platform/database/DaoDatabase.h"
#include "platform/database/DaoErrors.h"
#include "platform/database/DaoRecordset.h"
#include "platform/database/DaoValue.h"

#include <QScopeGuard>

#include <algorithm>

namespace dao {

NewRow::NewRow(Database& db, const QString& table)
    : m_db(db), m_table(db.impl().schema().table(table)), m_values(m_table->columns.size()),
      m_set(m_table->columns.size(), false)
{
}

NewRow::~NewRow() = default;

// The values of fields not set are never bound (the table gives its defaults): only the marks go.
void NewRow::startAgain()
{
    std::fill(m_set.begin(), m_set.end(), false);
    m_inserted = false;
}

quint64 NewRow::fieldShape() const
{
    return m_table->columns.shape();
}

int NewRow::fieldIndex(const QString& name) const
{
    return m_table->columns.indexOf(name);
}

void NewRow::setField(const QString& name, const Variant& value)
{
    const int c = fieldIndex(name);
    if (c < 0)
        throw error(DaoError::ItemNotFound, name);
    setFieldAt(c, value);
}

void NewRow::setFieldAt(int c, const Variant& value)
{
    if (c < 0 || c >= m_values.size())
        throw error(DaoError::ItemNotFound, QString::number(c));
    if (m_inserted)
        startAgain();
    // The mark follows the conversion, so a value that makes assignFieldValue() throw leaves the
    // column's mark as it was.
    detail::assignFieldValue(m_values[c], m_table->columns[c], value);
    m_set[c] = true;
}

void NewRow::insert()
{
    // A second insert() with no field set in between therefore adds a row of defaults, not a copy
    // of the last one.
    if (m_inserted)
        startAgain();
    const auto done = qScopeGuard([this] { m_inserted = true; });   // the next row starts empty, written or not
    detail::insertRow(m_db.impl().connection(), *m_table, m_values.constData(), m_set);
}

} // namespace dao
