/*
 * Deletes the rows that match one column together with their dependants in one transaction,
 * handing each row's F_CODE to deleteChildren before the rows themselves go.
 */
#include "records/CascadeDelete.h"
#include "records/RecordAccess.h"

void deleteWithChildren(dao::Database& db, RecordBase& obj, const QString& column,
                        const std::function<void(const Variant& code)>& deleteChildren)
{
    const QString table = dao::quoteIdent(obj.TableName());
    const QString where = QStringLiteral(" WHERE %1 = ?").arg(dao::quoteIdent(column));
    dao::Transaction transaction(db);
    {
        auto rows = db.openSnapshot(QStringLiteral("SELECT * FROM ") + table + where, {RecordAccess::Value(obj, column)});
        for (; !rows->eof(); rows->moveNext()) {
            // This overwrites obj, yet column still holds the searched value for the DELETE below,
            // since the row was matched on it.
            obj.RsToObj(*rows);
            deleteChildren(RecordAccess::Value(obj, QStringLiteral("F_CODE")));
        }
    }
    db.execute(QStringLiteral("DELETE FROM ") + table + where, {RecordAccess::Value(obj, column)});
    transaction.commit();
}
