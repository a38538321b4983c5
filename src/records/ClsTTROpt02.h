#pragma once
#include "records/NeighbourhoodRecord.h"

// The price adjustment of a neighbourhood per land category (T_OPTION02), card database.
class ClsTTROpt02 : public NeighbourhoodRecord {
public:
    ClsTTROpt02() : NeighbourhoodRecord(QStringLiteral("T_OPTION02")) {}
    using RecordBase::ReadPrimary;
    // Loads the row of the object's neighbourhood and land category; False when there is none.
    bool ReadOtherKey(dao::Database& obDB);
    using RecordBase::InsertRec;
    using RecordBase::UpdateRec;
    // The row of F_CODE; False on any error.
    bool DeletePrimary(dao::Database& obDB);
};
