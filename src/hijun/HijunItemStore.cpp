/*
 * Reads and replaces the stored rows of one comparison-table item. Reading goes through one
 * template that walks a parent's child rows and turns each into a cell, noting figures that cannot
 * be read instead of failing. Saving opens a transaction, finds or inserts the item's main row,
 * and uses its F_CODE as the parent code under which the child rows are deleted and appended
 * again. The commit is the last step, so an exception on the way leaves the transaction
 * uncommitted.
 */
#include "hijun/HijunItemStore.h"

#include "foundation/StoredNumber.h"
#include "hijun/HijunKakusaTable.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTHijunMidashi.h"
#include "records/MduDBCom.h"

#include <cmath>

namespace HijunItemStore {

namespace {

// Shared by the three readers, which differ in record type, order, value column and whether rows
// have an F_COL. The kind of the value column decides between text and number.
template <typename Record>
QList<Cell> cellsOf(dao::Database& db, const Variant& parentCode, const QStringList& orderBy, const char* valueColumn,
                    bool hasCol)
{
    QList<Cell> cells;
    HijunChildRecord::ForEachOfParent<Record>(db, parentCode, orderBy, [&](const RecordBase& r) {
        const StoredCell stored = r.Cell(QString::fromLatin1(valueColumn));
        // The value starts as an empty text and stays so if the figure below cannot be read. A
        // position that yields no whole number becomes -1, while 0 as a column means the rows have
        // none.
        Cell cell{hasCol ? r.Cell(QStringLiteral("F_COL")).Whole().value.value_or(-1) : 0,
                  r.Cell(QStringLiteral("F_ROW")).Whole().value.value_or(-1), Variant(QString()), {}};
        if (stored.Column().kind == ColumnKind::Text) {
            cell.value = Variant(stored.Text());
        } else if (const double n = stored.Number(); std::isfinite(n)) {
            cell.value = Variant(n);
        } else {
            // named by its rank, and the rank of its column in a matrix
            QString place = r.Cell(QStringLiteral("F_ROW_TITLE")).Text();
            // The column's title goes in front: titles A for the column and B for the row give
            // "A・B", followed by "の" and the column's caption.
            if (hasCol)
                place = r.Cell(QStringLiteral("F_COL_TITLE")).Text() + QStringLiteral("・") + place;
            // The cell is still appended, so one bad figure does not hide the others; only the
            // wording tells a number out of range from something that is no number.
            cell.unread = stored.Unshown(place + QStringLiteral("の") + stored.Column().caption,
                                         StoredNumber::IsOutOfRange(n) ? QStringLiteral("範囲外の数値です")
                                                                       : QStringLiteral("数値ではありません"));
        }
        cells.append(cell);
    });
    return cells;
}

// The record members answer False on an engine error; the save stops there and rolls back,
// with the engine's read-only error naming the table it could not write.
void check(bool done, const QString& table)
{
    if (done)
        return;
    // The engine's own error supplies the code and description; the table name is added in
    // brackets, as in "description(T_MAIN)".
    const dao::DaoError refused = dao::error(dao::DaoError::ReadOnly);
    throw dao::DaoError(refused.code(), refused.description() + QLatin1Char('(') + table + QLatin1Char(')'));
}

// Appends the record as a new row with a new F_CODE.
void appendRow(dao::Database& db, RecordBase& record)
{
    qint32 lastCode = 0;
    record.COLDATA(QStringLiteral("F_CODE"), Variant(MduDBCom::GetNewCode(db, record.TableName(), lastCode)));
    auto rs = db.openTable(record.TableName());
    rs->addNew();
    record.ObjToRs(*rs);
    rs->update();
    rs->close();
}

// The item's stored row, appended first when missing.
void readOrAppend(dao::Database& db, const HijunItemKey& key, ClsTHijunMain& item)
{
    item.Clear();
    key.IntoRecord(item);
    // Either way the item ends up with its F_CODE, from the row found or from appendRow, and the
    // savers rely on that for the child rows.
    if (!item.ReadOtherKey(db))
        appendRow(db, item);
}

// Deletes the parent's rows of the child table; `fill` then appends the new ones.
template <typename Record, typename Fill>
void rewriteChildren(dao::Database& db, const StoredCopy& parent, Fill fill)
{
    // One record serves the deletion and every appended row. The deletion must come first, as it
    // goes by parent code alone and would take the new rows too.
    Record child;
    child.COLDATA(QStringLiteral("F_PARENT_CODE"), parent);
    check(child.DeleteParentCode(db), child.TableName());
    fill([&](std::initializer_list<std::pair<const char*, Variant>> values) {
        // Clearing removes the previous row's values but also the parent code, which is therefore
        // set again before the row's own columns.
        child.Clear();
        child.COLDATA(QStringLiteral("F_PARENT_CODE"), parent);
        for (const auto& [column, value] : values)
            child.COLDATA(QString::fromLatin1(column), value);
        appendRow(db, child);
    });
}

} // namespace

QList<Cell> RankDifferences(dao::Database& db, const Variant& parentCode)
{
    return cellsOf<ClsTHijunMidashi>(db, parentCode, {QStringLiteral("F_ROW")}, "F_KAKUSA", false);
}

QList<Cell> Matrix(dao::Database& db, const Variant& parentCode)
{
    return cellsOf<ClsTHijunKakusa>(db, parentCode, {QStringLiteral("F_COL"), QStringLiteral("F_ROW")}, "F_KAKUSA",
                                    true);
}

QList<Cell> ConditionValues(dao::Database& db, const Variant& parentCode)
{
    return cellsOf<ClsTHijunJyoken>(db, parentCode, {QStringLiteral("F_ROW"), QStringLiteral("F_COL")}, "F_VALUE",
                                    true);
}

void SaveComparison(dao::Database& db, const HijunItemKey& key, const HijunKakusaTable& table)
{
    dao::Transaction transaction(db);
    ClsTHijunMain item;
    readOrAppend(db, key, item);
    // Set after the row has been read, so that the stored settings do not replace the new ones; a
    // row just inserted gets them through the same update.
    item.COLDATA(QStringLiteral("F_KETA"), Variant(table.Keta()));
    item.COLDATA(QStringLiteral("F_HASU"), Variant(table.Hasu()));
    check(item.UpdateRec(db), item.TableName());
    // Taken once the main row is certain to exist, and used for both child tables so that ranks
    // and matrix belong to the same item.
    const StoredCopy parent = item.Cell(QStringLiteral("F_CODE")).Copy();
    const qint32 ranks = table.RankCnt();
    rewriteChildren<ClsTHijunMidashi>(db, parent, [&](auto append) {
        for (qint32 r = 1; r <= ranks; ++r)
            append({{"F_ROW", Variant(r)}, {"F_ROW_TITLE", Variant(table.Rank(r))},
                    {"F_KAKUSA", Variant(table.SavedKakusa(r))}});
    });
    rewriteChildren<ClsTHijunKakusa>(db, parent, [&](auto append) {
        for (qint32 r = 1; r <= ranks; ++r) {
            // The matrix is square, with the same ranks along both sides: 3 ranks give 9 rows,
            // stored row by row.
            for (qint32 c = 1; c <= ranks; ++c)
                append({{"F_ROW", Variant(r)}, {"F_COL", Variant(c)}, {"F_COL_TITLE", Variant(table.Rank(c))},
                        {"F_ROW_TITLE", Variant(table.Rank(r))}, {"F_KAKUSA", Variant(table.SavedHijunKakusa(c, r))}});
        }
    });
    transaction.commit();
}

// The main row is not updated here, so an existing item's F_KETA and F_HASU stay. Empty values
// still delete the old condition rows and append none.
void SaveStandard(dao::Database& db, const HijunItemKey& key, const QVector<QStringList>& values)
{
    dao::Transaction transaction(db);
    ClsTHijunMain item;
    readOrAppend(db, key, item);
    rewriteChildren<ClsTHijunJyoken>(db, item.Cell(QStringLiteral("F_CODE")).Copy(), [&](auto append) {
        for (qint32 r = 1; r <= values.size(); ++r) {
            // Each row's own length is used, so rows may differ: {{"a","b"},{"c"}} is stored at
            // (1,1), (1,2) and (2,1).
            for (qint32 c = 1; c <= values[r - 1].size(); ++c)
                append({{"F_ROW", Variant(r)}, {"F_COL", Variant(c)}, {"F_VALUE", Variant(values[r - 1][c - 1])}});
        }
    });
    transaction.commit();
}

} // namespace HijunItemStore
