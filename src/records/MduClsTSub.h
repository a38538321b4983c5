#pragma once
// Routines that do the work of the shared record members for any record object.
#include "platform/database/Dao.h"
#include "platform/Variant.h"

#include <QString>

class RecordBase;
struct ColInfo;

namespace MduClsTSub {

void ClearCols(RecordBase& obj);
qint32 GetColIndex(const RecordBase& obj, const Variant& key);
qint32 ColIndexFromName(const RecordBase& obj, const QString& name);
dao::FieldType GetColTypeDB(const RecordBase& obj, const Variant& key);
void CopyDataCore(const RecordBase& source, RecordBase& destination);
void CopyDataETCCore(RecordBase& source, RecordBase& destination);
bool RsToObjCore(dao::Recordset& rs, RecordBase& obj);
bool ObjToRsCore(dao::Recordset& rs, RecordBase& obj);
bool SynchroTableCore(dao::Database& db, RecordBase& obj);
// Converts a text to the column's type; a failed conversion gives the type's zero and sets the flag.
Variant TextToColValue(const RecordBase& obj, const QString& text, qint32 column, bool& error);

// A database value as a column takes it: Null text becomes "", Null or "" elsewhere 0, except in
// a figure column, where Null stays Null (no figure). The value itself, or a blank shared by all.
const Variant& FieldValueToCol(const ColInfo& col, const Variant& value);
// A column value as the database takes it: the same rules, an unset value counting as "".
const Variant& ColValueToField(const ColInfo& col, const Variant& value);
// The field type of a type name ("Long" -> Long); None for a name that is none of the ten.
dao::FieldType TypeCodeOf(const QString& typeName);
// The field a column becomes in the database: sized text, empty text allowed, numbers defaulting to "0".
dao::FieldDef FieldDefOf(const RecordBase& obj, qint32 column);

} // namespace MduClsTSub
