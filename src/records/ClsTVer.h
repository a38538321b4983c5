#pragma once
#include "records/RecordBase.h"

// The version row of every database (T_VER, one row with F_CODE 1).
class ClsTVer : public RecordBase {
public:
    ClsTVer() : RecordBase(QStringLiteral("T_VER")) {}
    using RecordBase::ReadPrimary;
    using RecordBase::UpdateRec;
};
