#pragma once
#include "records/HijunChildRecord.h"

// The rank-by-rank difference matrix of a comparison-table item (T_KAKUSA).
class ClsTHijunKakusa : public HijunChildRecord {
public:
    ClsTHijunKakusa()
        : HijunChildRecord(QStringLiteral("T_KAKUSA"),
                           {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_COL"), QStringLiteral("F_COL_TITLE"),
                            QStringLiteral("F_ROW"), QStringLiteral("F_ROW_TITLE")})
    {
    }
};
