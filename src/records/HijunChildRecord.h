#pragma once
#include "foundation/RecordBase.h"

// The child rows of a comparison-table item (ranks, matrix cells, condition cells): each points
// at its item through F_PARENT_CODE and is found within it by the key columns of its table.
class HijunChildRecord : public RecordBase {
public:
    // Loads the first row of the object's key; False when there is none or on any error.
    bool ReadOtherKey(dao::Database& obDB);
    using RecordBase::InsertRec;
    using RecordBase::UpdateRec;
    // Deletes every row of the object's F_PARENT_CODE; False on any error.
    bool DeleteParentCode(dao::Database& obDB);

protected:
    HijunChildRecord(const QString& tableName, QStringList keyColumns)
        : RecordBase(tableName), m_keyColumns(std::move(keyColumns))
    {
    }

private:
    const QStringList m_keyColumns;
};
