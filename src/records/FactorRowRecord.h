#pragma once
#include "records/RecordBase.h"

// The shared layout of the factor-row tables: one row per entry (F_PARENT_CODE) and factor
// item (F_JYOKEN_NAME, F_KOMOKU_NAME). The classes differ only in their table.
class FactorRowRecord : public RecordBase {
public:
    using RecordBase::ReadPrimary;
    // Loads the row of the object's entry, condition and item; False when there is none.
    bool ReadOtherKey(dao::Database& obDB);
    // The index of an entry's rows by condition and item, for ReadOtherKey and the reads of an
    // entry's rows.
    QList<dao::IndexDef> indexes() const override;
    using RecordBase::InsertRec;
    using RecordBase::UpdateRec;
    using RecordBase::DeleteParentCode; // every row of the entry (plain)
    using RecordBase::DeletePrimary;    // plain

protected:
    explicit FactorRowRecord(const QString& tableName) : RecordBase(tableName) {}
};
