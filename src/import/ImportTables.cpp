/*
 * Appends records to a table through one open row, giving each the next F_CODE.
 */
#include "import/ImportTables.h"

#include "records/MduDBCom.h"

namespace ImportTables {

namespace {
const QString kCode = QStringLiteral("F_CODE");
}

Inserter::Inserter(dao::Database& db, const QString& table) : m_db(db), m_table(table) {}

void Inserter::Insert(RecordBase& record)
{
    // Done at the first record only: the starting code is read once and then counted on, so no
    // other writer may add codes meanwhile.
    if (!m_row) {
        qint32 last = 0;
        m_next = MduDBCom::GetNewCode(m_db, m_table, last);
        m_row.emplace(m_db, m_table);
    }
    record.ObjToRow(*m_row);
    const Variant code(m_next++);
    record.COLDATA(Variant(record.ColIndex(kCode)), code);
    m_row->setField(kCode, code);
    m_row->insert();
}

} // namespace ImportTables
