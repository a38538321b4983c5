#pragma once
// The master rows the master wizard lists and copies between the Mst.MDB of two folders.
// Rows are matched by their display code (municipalities within their prefecture).
#include "records/RecordBase.h"

#include <QList>
#include <memory>

namespace MasterImport {

// The record object of a master table (T_ERA, T_SHI, T_YOUTOCHIIKI, T_TOCHIYOUTO); none for another.
std::unique_ptr<RecordBase> NewMasterObject(const QString& szTable);

// The texts of the columns after F_CODE of every row of the table, ordered by F_DISPCODE, and
// their F_CODE into `codes`; for T_SHI only the rows of the prefecture lnParent.
QList<QStringList> ListRows(dao::Database& db, const QString& szTable, qint32 lnParent, QList<qint32>& codes);

struct Prefecture {
    QString Name;
    qint32 Code = 0;
};
// The prefectures of the database ordered by F_DISPCODE.
QList<Prefecture> Prefectures(dao::Database& db);
// F_CODE of the first prefecture of that name; -1 when there is none.
qint32 FindPrefecture(dao::Database& db, const QString& name);

enum class Outcome { Added, Overwritten, Left, Missing };
// Copies the source row lnCode into the target: added with a new F_CODE when no target row has
// its display code (for T_SHI under lnTargetParent), else overwritten keeping the target's
// F_CODE, or left as it is when bOverwrite is off.
Outcome CopyRow(dao::Database& source, dao::Database& target, const QString& szTable, qint32 lnCode,
                qint32 lnTargetParent, bool bOverwrite);

} // namespace MasterImport
