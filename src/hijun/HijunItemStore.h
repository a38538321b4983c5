#pragma once
// Reading and writing the rows of one comparison-table item of a Hijun.MDB: its T_MAIN row, its
// ranks with their differences and its matrix (comparison tables) or its condition values
// (standard tables). A save writes the item whole in one transaction: an error is raised and
// leaves the stored item as it was.
#include "hijun/HijunItemKey.h"
#include "platform/database/Dao.h"

#include <QList>
#include <QStringList>
#include <QVector>

class HijunKakusaTable;

namespace HijunItemStore {

// A stored child value: its column (0 for a rank), row and value (Null as 0 or ""); a figure
// that holds none is blank, named in `unread` as StoredCell::Unshown names it.
struct Cell {
    qint32 col = 0;
    qint32 row = 0;
    Variant value;
    QString unread;
};

// The ranks' differences by F_ROW.
QList<Cell> RankDifferences(dao::Database& db, const Variant& parentCode);
// The matrix cells by F_COL, then F_ROW.
QList<Cell> Matrix(dao::Database& db, const Variant& parentCode);
// The condition values by F_ROW, then F_COL.
QList<Cell> ConditionValues(dao::Database& db, const Variant& parentCode);

// The item's T_MAIN row (inserted with F_SEQ, F_KETA and F_HASU 0 when missing) with the table's
// digit setting and rounding kind, its ranks and its whole matrix (the diagonal too) written
// anew, each value truncated to the digit setting.
void SaveComparison(dao::Database& db, const HijunItemKey& key, const HijunKakusaTable& table);
// The item's T_MAIN row (inserted when missing, else left as it is) and its condition values
// written anew: values[row - 1][col - 1], every row and column.
void SaveStandard(dao::Database& db, const HijunItemKey& key, const QVector<QStringList>& values);

} // namespace HijunItemStore
