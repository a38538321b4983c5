#pragma once
// A computed field the recalculation could not compute holds Null. The record layer writes Null
// as 0 and reads NULL as 0, so the calculating records keep it apart: the stored row holds NULL
// in those columns, and a read puts Null back.
#include "platform/database/Dao.h"

class DependencyTable;
class RecordBase;

namespace UncomputedColumns {

// Writes NULL into the computed columns the row holds as Null, in the stored row of the row's
// neighbourhood (F_JYOKYO_CODE).
void Store(dao::Database& db, const RecordBase& row, const DependencyTable& table);
// Sets Null, without recomputing, into the row's computed columns its stored row holds as NULL.
void Restore(dao::Database& db, RecordBase& row, const DependencyTable& table);

} // namespace UncomputedColumns
