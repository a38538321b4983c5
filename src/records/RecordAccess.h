#pragma once
// The record layer's raw reads: a record's column and a recordset's field as stored, for the
// layer's own code (the cells, row copies, the keys it files) and for tests that check what is
// stored. The rest of the program reads a stored value only as a cell of its column's kind
// (StoredCell); scripts/check-stored-reads.sh refuses this header outside the layer and the tests.
#include "platform/database/Dao.h"
#include "records/RecordBase.h"

class RecordAccess {
public:
    static Variant Value(const RecordBase& record, const Variant& column) { return record.stored(column); }
    static Variant Field(const dao::Recordset& rs, const QString& name) { return rs.field(name, {}); }
    static Variant FieldAt(const dao::Recordset& rs, int index) { return rs.fieldAt(index, {}); }
    static const Variant* FieldValues(const dao::Recordset& rs) { return rs.fieldValues({}); }
};
