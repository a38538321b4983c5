#pragma once
#include "records/HijunChildRecord.h"

// The ranks of a comparison-table item (T_MIDASHI), each with its difference.
class ClsTHijunMidashi : public HijunChildRecord {
public:
    ClsTHijunMidashi()
        : HijunChildRecord(QStringLiteral("T_MIDASHI"),
                           {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_ROW"), QStringLiteral("F_ROW_TITLE")})
    {
    }
};
