#pragma once
#include "records/RecordBase.h"

// Survey date, person in charge and extension per survey-sheet page (T_KOBETSUSETTEI), card database.
class ClsTKobetsuSettei : public RecordBase {
public:
    ClsTKobetsuSettei() : RecordBase(QStringLiteral("T_KOBETSUSETTEI")) {}
    using RecordBase::ReadPrimary;
    using RecordBase::InsertRec;
    using RecordBase::UpdateRec;
};
