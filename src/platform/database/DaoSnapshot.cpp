/*
 * Runs a query to its end on construction and keeps the cells of all its rows in one flat list, so
 * that moves afterwards only change a row number and read nothing more from the database. Cell c
 * of row r lies at r * column count + c. The writing methods refuse with ReadOnly.
 */
#include "platform/database/DaoRecordset.h"

#include "platform/database/DaoErrors.h"

namespace dao::detail {

Statement query(Connection& connection, const QString& sql, std::span<const Variant> params)
{
    Statement st = connection.prepare(sql);
    st.bindAll(params);
    if (st.columns().size() == 0)   // not a query: a read never changes the database
        throw error(DaoError::NotSupported);
    return st;
}

Snapshot::Snapshot(DatabasePtr db, const QString& sql, const QList<Variant>& params)
    : RecordsetBase(std::move(db))
{
    Statement st = query(connection(), sql, params);
    // The columns are read after the first step, which prepares the statement again when
    // the schema changed meanwhile.
    bool more = st.step();
    m_columns = st.columns();
    const int width = m_columns.size();
    for (; more; more = st.step()) {
        m_cells.resize(m_cells.size() + width);
        // The resize may move the cells, so the address of the new row is taken after it.
        st.readRow(m_columns, 0, m_cells.data() + m_cells.size() - width);
        ++m_rows;
    }
}

const Variant* Snapshot::currentRow() const
{
    // Multiplied as qsizetype, since rows times columns can pass the range of int.
    return m_position < m_rows ? m_cells.constData() + qsizetype(m_position) * m_columns.size() : nullptr;
}

bool Snapshot::eof() const
{
    checkOpen();
    return m_position >= m_rows;
}

bool Snapshot::bof() const
{
    checkOpen();
    // True only for an empty result; the position plays no part.
    return m_rows == 0;
}

void Snapshot::moveFirst()
{
    checkOpen();
    m_position = 0;
}

void Snapshot::moveNext()
{
    if (eof())
        throw error(DaoError::NoCurrentRecord);
    ++m_position;
}

int Snapshot::recordCount() const
{
    checkOpen();
    return m_rows;
}

void Snapshot::addNew()
{
    throw error(DaoError::ReadOnly);
}

void Snapshot::edit()
{
    throw error(DaoError::ReadOnly);
}

void Snapshot::update()
{
    throw error(DaoError::ReadOnly);
}

void Snapshot::deleteCurrent()
{
    throw error(DaoError::ReadOnly);
}

} // namespace dao::detail
