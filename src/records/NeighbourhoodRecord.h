#pragma once
#include "records/RecordBase.h"

// A table whose rows belong to one neighbourhood region through F_JYOKYO_CODE.
class NeighbourhoodRecord : public RecordBase {
public:
    // Deletes every row of the neighbourhood F_JYOKYO_CODE; an engine error reaches the caller.
    bool DeleteParentCode(dao::Database& obDB) { return deleteByColumn(obDB, QStringLiteral("F_JYOKYO_CODE")); }

protected:
    explicit NeighbourhoodRecord(const QString& tableName) : RecordBase(tableName) {}
};
