#pragma once
// Opening, closing, keying and compacting the system's databases.
#include "platform/database/Dao.h"

#include <QString>

namespace MduDBCom {

// Opens a database and accepts it only when its version row names this program. On a refusal
// the database stays open in obDB (the caller closes it). A damaged file is compacted and
// opened again without the check (False); when that open fails too, its error is raised. A file
// another window or program holds is False: silently when bExclusive, else with a box saying so.
bool OpenDB(dao::DatabasePtr& obDB, const QString& szPath, bool bExclusive, bool bUnused, bool bShowMsg);
// Closes; when counted, adds 1 to [RepairCompact] of TsSystem.ini beside the database and
// compacts the file when the count passes 10 (not in a read-only folder). Never fails.
void CloseDB(dao::DatabasePtr& obDB, bool bCount);
// Compacts a closed database in place through a temporary copy (CompactTempName); what a
// killed compaction of the file left behind goes first. Always False.
bool RepairCompactDB(const QString& szPath);
// Closes a recordset or database, ignoring errors, and releases it.
void CloseObj(dao::DatabasePtr& obj);
void CloseObj(dao::RecordsetPtr& obj);
// Closes, counted, every open database whose file lies in the folder (with or without a trailing separator).
void CloseDBsInFolder(const QString& szFolder);
// The first free F_CODE: above the table's highest, or from lnLastCode + 2 when a batch passes
// its last code; wraps to 1 after 2147483647. Engine errors are raised.
qint32 GetNewCode(dao::Database& obDB, const QString& szTable, qint32& lnLastCode);

// The temporary file of a compaction: the path without extension + ".000", ".001", … (the first free).
QString CompactTempName(const QString& szPath);

} // namespace MduDBCom
