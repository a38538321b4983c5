#include "platform/database/DaoRecordset.h"

#include "platform/database/DaoErrors.h"

namespace dao::detail {

TableRows::TableRows(DatabasePtr db, std::shared_ptr<const TableInfo> table)
    : RecordsetBase(std::move(db)), m_table(std::move(table))
{
}

const QList<Variant>* TableRows::currentRow() const
{
    position();
    return m_at == At::Row ? &m_row : nullptr;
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

bool TableRows::load(Statement& statement) const
{
    if (!statement.step())
        return false;
    const ColumnSet& cols = m_table->columns;
    m_rowid = statement.integer(0);
    m_row.resize(cols.size());
    for (int i = 0; i < cols.size(); ++i)
        m_row[i] = statement.value(i + 1, cols[i].type);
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
    QStringList names;
    QList<Variant> values;
    for (int i = 0; i < m_changed.size(); ++i) {
        if (m_changed[i]) {
            names.append(m_table->quotedColumns[i]);
            values.append(m_values[i]);
        }
    }
    Connection& c = connection();
    if (m_pending == Pending::Adding) {
        // Fields left unset get their defaults from the table.
        const QString sql = names.isEmpty()
                                ? QLatin1String("INSERT INTO ") + m_table->quotedName + QLatin1String(" DEFAULT VALUES")
                                : QLatin1String("INSERT INTO ") + m_table->quotedName + QLatin1String(" (")
                                      + names.join(QLatin1String(", ")) + QLatin1String(") VALUES (?")
                                      + QString(QLatin1String(", ?")).repeated(names.size() - 1) + QLatin1Char(')');
        Statement st = c.prepare(sql);
        st.bindAll(values);
        st.run();
        endPending();
        inserted(c.lastInsertRowid());
        return;
    }
    if (!names.isEmpty()) {
        Statement st = c.prepare(QLatin1String("UPDATE ") + m_table->quotedName + QLatin1String(" SET ")
                                 + names.join(QLatin1String(" = ?, ")) + QLatin1String(" = ? WHERE rowid = ?"));
        for (int i = 0; i < values.size(); ++i)
            st.bind(i + 1, values[i]);
        st.bindInteger(int(values.size()) + 1, m_rowid);
        st.run();
    }
    endPending();
    if (!fetch(m_rowid))
        throw error(DaoError::NoCurrentRecord);   // the row was deleted meanwhile
}

void TableRows::deleteCurrent()
{
    requireRow();
    endPending();
    Statement st = connection().prepare(QLatin1String("DELETE FROM ") + m_table->quotedName
                                        + QLatin1String(" WHERE rowid = ?1"));
    st.bindInteger(1, m_rowid);
    st.run();
    m_at = At::Deleted;
    deleted();
}

void TableRows::inserted(std::int64_t) {}

void TableRows::deleted() {}

} // namespace dao::detail
