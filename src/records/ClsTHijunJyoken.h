#pragma once
#include "records/HijunChildRecord.h"

// The condition values of a comparison-table item (T_JYOKEN): one text per rank and column.
class ClsTHijunJyoken : public HijunChildRecord {
public:
    ClsTHijunJyoken()
        : HijunChildRecord(QStringLiteral("T_JYOKEN"),
                           {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_ROW"), QStringLiteral("F_COL")})
    {
    }
    using RecordBase::ReadPrimary;
};
