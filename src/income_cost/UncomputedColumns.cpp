/*
 * Carries the difference between "no figure" and a number for computed columns between a row in
 * memory and its database record. Store() writes NULL for the computed columns that are null in
 * the row, and Restore() sets null in the row where the record has NULL. Both find the record by
 * the same key column and leave other values as they are.
 */
#include "income_cost/UncomputedColumns.h"

#include "income_cost/DependencyTable.h"
#include "records/RecordBase.h"

namespace UncomputedColumns {

namespace {

const QString kKey = QStringLiteral("F_JYOKYO_CODE");

} // namespace

void Store(dao::Database& db, const RecordBase& row, const DependencyTable& table)
{
    QStringList sets;
    for (const QString& field : table.computed()) {
        if (row.COLDATA(field).isNull())
            sets << dao::quoteIdent(field) + QStringLiteral(" = NULL");
    }
    // With nothing to clear, the statement would have an empty SET list, which is not valid SQL.
    if (sets.isEmpty())
        return;
    // An UPDATE creates no record, so the row must already be in the table for the NULLs to be
    // kept.
    db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                   .arg(dao::quoteIdent(row.TableName()), sets.join(QStringLiteral(", ")), dao::quoteIdent(kKey)),
               {row.COLDATA(kKey)});
}

void Restore(dao::Database& db, RecordBase& row, const DependencyTable& table)
{
    QStringList columns;
    for (const QString& field : table.computed())
        columns << dao::quoteIdent(field);
    if (columns.isEmpty())
        return;
    const dao::RecordsetPtr rs = db.openSnapshot(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                     .arg(columns.join(QStringLiteral(", ")), dao::quoteIdent(row.TableName()),
                                                          dao::quoteIdent(kKey)),
                                                 {row.COLDATA(kKey)});
    // A row with no record yet stays unchanged.
    if (rs->eof())
        return;
    for (const QString& field : table.computed()) {
        // The qualified call goes straight to the base class setter, past any override in the
        // row's own class.
        if (rs->field(field).isNull())
            row.RecordBase::COLDATA(field, Variant::null());
    }
}

} // namespace UncomputedColumns
