/*
 * Holds what the recordset kinds share: access to fields by name or column number, and the life of
 * the pending row. Reads come from the pending row while there is one, otherwise from currentRow()
 * of the derived class. Writes go only to the pending row, which beginPending() fills and
 * cancelUpdate() drops. Calls on a closed recordset or database end in ObjectClosed through
 * checkOpen(), apart from close() and the operations refused here as NotSupported.
 */
#include "platform/database/DaoRecordset.h"

#include "platform/database/DaoDatabase.h"
#include "platform/database/DaoErrors.h"
#include "platform/database/DaoValue.h"

#include <algorithm>

namespace dao::detail {

void RecordsetBase::checkOpen() const
{
    if (m_closed || !m_db->isOpen())
        throw error(DaoError::ObjectClosed);
}

Connection& RecordsetBase::connection() const
{
    checkOpen();
    return m_db->impl().connection();
}

int RecordsetBase::column(const QString& name) const
{
    const int c = columns().indexOf(name);
    if (c < 0)
        throw error(DaoError::ItemNotFound, name);
    return c;
}

QStringList RecordsetBase::fieldNames() const
{
    checkOpen();
    return columns().names();
}

bool RecordsetBase::hasField(const QString& name) const
{
    checkOpen();
    return columns().indexOf(name) >= 0;
}

FieldType RecordsetBase::fieldType(const QString& name) const
{
    checkOpen();
    return columns()[column(name)].type;
}

Variant RecordsetBase::field(const QString& name, RawRead) const
{
    checkOpen();
    return fieldAt(column(name), {});
}

quint64 RecordsetBase::fieldShape() const
{
    checkOpen();
    return columns().shape();
}

int RecordsetBase::fieldIndex(const QString& name) const
{
    checkOpen();
    return columns().indexOf(name);
}

void RecordsetBase::checkPlace(int c) const
{
    checkOpen();
    if (c < 0 || c >= columns().size())
        throw error(DaoError::ItemNotFound, QString::number(c));
}

Variant RecordsetBase::fieldAt(int c, RawRead) const
{
    checkPlace(c);
    return fieldValues({})[c];
}

const Variant* RecordsetBase::fieldValues(RawRead) const
{
    checkOpen();
    // During addNew or edit the caller sees the values being entered, and no current row is
    // needed.
    if (m_pending != Pending::None)
        return m_values.constData();
    const Variant* row = currentRow();
    if (!row)
        throw error(DaoError::NoCurrentRecord);
    return row;
}

void RecordsetBase::setField(const QString& name, const Variant& value)
{
    checkOpen();
    setFieldAt(column(name), value);
}

void RecordsetBase::setFieldAt(int c, const Variant& value)
{
    checkPlace(c);
    if (m_pending == Pending::None)
        throw error(DaoError::UpdateWithoutEdit);
    // The change is marked only after the conversion succeeded, so a value that is refused does
    // not count as changed.
    assignFieldValue(m_values[c], columns()[c], value);
    m_changed[c] = true;
}

void RecordsetBase::beginPending(Pending mode)
{
    const ColumnSet& cols = columns();
    // Editing requires that the caller has made sure of a current row, as the pointer is copied
    // from without a test.
    const Variant* from = mode == Pending::Editing ? currentRow() : cols.defaults().constData();
    // The pending row of the last addNew or edit is filled again: no allocation per row.
    if (m_values.size() == cols.size())
        std::copy(from, from + cols.size(), m_values.begin());
    else
        m_values = QList<Variant>(from, from + cols.size());
    m_changed.fill(false, cols.size());
    // Set last, so that a failure while reading the current row does not leave a half-filled row
    // pending.
    m_pending = mode;
}

void RecordsetBase::cancelUpdate()
{
    checkOpen();
    if (m_pending == Pending::None)
        throw error(DaoError::UpdateWithoutEdit);
    endPending();
}

void RecordsetBase::setIndex(const QString&)
{
    throw error(DaoError::NotSupported);
}

void RecordsetBase::seek(const QString&, const Variant&)
{
    throw error(DaoError::NotSupported);
}

bool RecordsetBase::noMatch() const
{
    checkOpen();
    return false;   // only a table recordset seeks
}

void RecordsetBase::close()
{
    // A pending row is discarded without being written. m_db keeps its reference to the database
    // until the recordset is destroyed.
    m_closed = true;
    m_pending = Pending::None;
}

} // namespace dao::detail
