#pragma once
#include "records/NeighbourhoodRecord.h"

// The direct income-approach sheet (T_SHUEKICHOKU), one row per neighbourhood, card database.
class ClsTTRShuekiChoku : public NeighbourhoodRecord {
public:
    ClsTTRShuekiChoku() : NeighbourhoodRecord(QStringLiteral("T_SHUEKICHOKU")) {}
};
