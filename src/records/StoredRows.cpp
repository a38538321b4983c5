/*
 * Pairs fields of a recordset's current row with the column descriptions that say how to read
 * them. The constructor loads one column list per table, and lookups search the lists in the order
 * given. The recordset is held by reference, so it must outlive the object.
 */
#include "records/StoredRows.h"
#include "records/RecordAccess.h"

StoredRows::StoredRows(const dao::Recordset& rs, const QStringList& tables) : m_rs(rs)
{
    for (const QString& table : tables)
        m_tables << ColumnTable::of(table);
}

StoredCell StoredRows::Cell(const QString& field) const
{
    // indexOf counts from 1 and gives 0 for a name the table lacks, so index 1 reads columns()[0].
    for (const auto& table : m_tables)
        if (const int index = table->indexOf(field))
            return StoredCell(table->columns()[index - 1], RecordAccess::Field(m_rs, field));
    throw dao::DaoError(dao::DaoError::ItemNotFound, QStringLiteral("no column list declares %1").arg(field));
}

StoredCell StoredRows::Cell(const QString& field, const ColInfo& declared) const
{
    return StoredCell(declared, RecordAccess::Field(m_rs, field));
}

const ColInfo& StoredRows::Column(const QString& table, const QString& column) const
{
    for (const auto& t : m_tables)
        if (t->tableName() == table)
            if (const int index = t->indexOf(column))
                return t->columns()[index - 1];
    throw dao::DaoError(dao::DaoError::ItemNotFound, QStringLiteral("no column list declares %1.%2").arg(table, column));
}

const ColInfo& StoredRows::Count()
{
    static const ColInfo count = [] {
        ColInfo c;
        c.fieldName = QStringLiteral("COUNT");
        c.typeName = QStringLiteral("Long");
        c.type = dao::FieldType::Long;
        c.kind = ColumnKind::Figure;
        return c;
    }();
    return count;
}

void StoredRows::CopyOut(const dao::Recordset& rs, const QStringList& names,
                         const std::function<void(qsizetype, const Variant&)>& into)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        // i is the place in names, not a count of fields found: with the second of three names
        // absent, into gets 0 and 2.
        if (rs.hasField(names[i]))
            into(i, RecordAccess::Field(rs, names[i]));
    }
}
