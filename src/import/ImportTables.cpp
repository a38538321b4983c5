#include "import/ImportTables.h"

#include "records/MduDBCom.h"

namespace ImportTables {

namespace {
const QString kCode = QStringLiteral("F_CODE");
}

Inserter::Inserter(dao::Database& db, const QString& table) : m_db(db), m_table(table) {}

void Inserter::Insert(RecordBase& record)
{
    if (!m_rs) {
        qint32 last = 0;
        m_next = MduDBCom::GetNewCode(m_db, m_table, last);
        m_rs = m_db.openTable(m_table);
    }
    m_rs->addNew();
    record.ObjToRs(*m_rs);
    const Variant code(m_next++);
    record.COLDATA(Variant(record.ColIndex(kCode)), code);
    m_rs->setField(kCode, code);
    m_rs->update();
}

} // namespace ImportTables
