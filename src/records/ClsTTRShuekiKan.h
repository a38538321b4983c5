#pragma once
#include "records/NeighbourhoodRecord.h"

// The indirect income-approach sheet (T_SHUEKIKAN), one row per neighbourhood, card database.
class ClsTTRShuekiKan : public NeighbourhoodRecord {
public:
    ClsTTRShuekiKan() : NeighbourhoodRecord(QStringLiteral("T_SHUEKIKAN")) {}
};
