#pragma once
#include "records/NeighbourhoodRecord.h"

// The cost-approach sheet (T_SEKISAN), one row per neighbourhood, card database.
class ClsTTRSekisan : public NeighbourhoodRecord {
public:
    ClsTTRSekisan() : NeighbourhoodRecord(QStringLiteral("T_SEKISAN")) {}
};
