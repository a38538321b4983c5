/*
 * Keeps one loaded row of a table and where it stands: on a row, at the end, or on a row just
 * deleted. Questions about the row call position() first, so that a row has been chosen; load()
 * then fills the values and rowid that later writes go by. New values wait in m_values, with
 * m_changed marking the fields set, until update() writes just those.
 */
#include "platform/database/DaoRecordset.h"

#include "platform/database/DaoErrors.h"

namespace dao::detail {

TableRows::TableRows(DatabasePtr db, std::shared_ptr<const TableInfo> table)
    : RecordsetBase(std::move(db)), m_table(std::move(table))
{
}

const Variant* TableRows::currentRow() const
{
    position();
    return m_at == At::Row ? m_row.constData() : nullptr;
}

bool TableRows::eof() const
{
    checkOpen();
    position();
    return m_at == At::End;
}

bool TableRows::bof() const
{
    checkOpen();
    position();
    return m_bof;
}

void TableRows::requireRow() const
{
    checkOpen();
    position();
    if (m_at != At::Row)
        throw error(DaoError::NoCurrentRecord);
}

// Takes a statement made from selectRows: the rowid is column 0 and the fields start at 1. Without
// a row nothing changes here, and the caller decides what that means.
bool TableRows::load(Statement& statement) const
{
    if (!statement.step())
        return false;
    const ColumnSet& cols = m_table->columns;
    m_rowid = statement.integer(0);
    m_row.resize(cols.size());
    statement.readRow(cols, 1, m_row.data());
    m_at = At::Row;
    m_bof = false;
    return true;
}

bool TableRows::fetch(std::int64_t rowid) const
{
    Statement st = connection().prepare(m_table->selectRows + QLatin1String(" WHERE rowid = ?1"));
    st.bindInteger(1, rowid);
    return load(st);
}

void TableRows::setEnd(bool first) const
{
    m_at = At::End;
    // Set when the very first read finds no row; moving past the last row leaves bof false.
    m_bof = first;
}

void TableRows::addNew()
{
    checkOpen();
    beginPending(Pending::Adding);
}

void TableRows::edit()
{
    requireRow();
    beginPending(Pending::Editing);
}

void TableRows::update()
{
    checkOpen();
    if (m_pending == Pending::None)
        throw error(DaoError::UpdateWithoutEdit);
    Connection& c = connection();
    if (m_pending == Pending::Adding) {
        const std::int64_t rowid = insertRow(c, *m_table, m_values.constData(), m_changed);
        endPending();
        inserted(rowid);
        return;
    }
    // With no field set there is nothing to write, but the row is still read again below.
    if (m_changed.contains(true)) {
        Statement st = c.prepare(m_table->updateText(m_changed));
        // With fields 0 and 2 marked, they bind as ?1 and ?2, and the rowid as ?3.
        st.bindInteger(bindMarked(st, m_values.constData(), m_changed) + 1, m_rowid);
        st.run();
    }
    endPending();
    if (!fetch(m_rowid))
        throw error(DaoError::NoCurrentRecord);   // the row was deleted meanwhile
}

int bindMarked(Statement& statement, const Variant* values, std::span<const bool> marked)
{
    int bound = 0;
    for (size_t i = 0; i < marked.size(); ++i)
        if (marked[i])
            statement.bind(++bound, values[i]);
    return bound;
}

std::int64_t insertRow(Connection& connection, const TableInfo& table, const Variant* values, std::span<const bool> marked)
{
    // Fields left unset get their defaults from the table.
    Statement st = connection.prepare(table.insertText(marked));
    bindMarked(st, values, marked);
    st.run();
    // Read before any other insert on this connection can replace it.
    return connection.lastInsertRowid();
}

void TableRows::deleteCurrent()
{
    requireRow();
    endPending();
    Statement st = connection().prepare(QLatin1String("DELETE FROM ") + m_table->quotedName
                                        + QLatin1String(" WHERE rowid = ?1"));
    st.bindInteger(1, m_rowid);
    st.run();
    // m_row and m_rowid keep the deleted row's values, from which a move can go on.
    m_at = At::Deleted;
    deleted();
}

void TableRows::inserted(std::int64_t) {}

void TableRows::deleted() {}

} // namespace dao::detail
