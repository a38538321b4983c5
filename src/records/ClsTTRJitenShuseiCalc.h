#pragma once
#include "records/NeighbourhoodRecord.h"

// The saved rows of the time-correction sheets (T_JITENSHUSEICALC), card database.
class ClsTTRJitenShuseiCalc : public NeighbourhoodRecord {
public:
    ClsTTRJitenShuseiCalc() : NeighbourhoodRecord(QStringLiteral("T_JITENSHUSEICALC")) {}
    using RecordBase::ReadPrimary;
    using RecordBase::InsertRec;
    using RecordBase::UpdateRec;
};
