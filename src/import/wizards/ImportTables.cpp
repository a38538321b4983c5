/*
 * Adds records to a table under fresh codes and creates an index where none covers the wanted
 * fields.
 */
#include "import/wizards/ImportTables.h"

#include "foundation/MduClsTSub.h"
#include "foundation/MduDBCom.h"

namespace ImportTables {

Inserter::Inserter(dao::Database& db, const QString& table) : m_db(db), m_table(table) {}

void Inserter::Insert(RecordBase& record)
{
    // The next code is asked for once, on the first insert, and then counted up in memory, so
    // nothing else should add rows meanwhile.
    if (!m_rs) {
        qint32 last = 0;
        m_next = MduDBCom::GetNewCode(m_db, m_table, last);
        m_rs = m_db.openTable(m_table);
    }
    m_rs->addNew();
    MduClsTSub::ObjToRsCore(*m_rs, record);
    // Set after the copy, so that the new code replaces the one the record brought.
    const Variant code(m_next++);
    record.COLDATA(QStringLiteral("F_CODE"), code);
    m_rs->setField(QStringLiteral("F_CODE"), code);
    m_rs->update();
}

void EnsureIndex(dao::Database& db, const QString& table, const QString& name, const QStringList& fields)
{
    // The fields must match in order too; the name of an existing index does not matter.
    for (const dao::IndexDef& index : db.indexes(table))
        if (index.fields == fields)
            return;
    dao::IndexDef index;
    index.name = name;
    index.fields = fields;
    db.createIndex(table, index);
}

} // namespace ImportTables
