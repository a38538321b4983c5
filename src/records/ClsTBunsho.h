#pragma once
#include "records/RecordBase.h"

// Standard phrases (T_BUNSHO) of the master database: F_DATA_KBN is the phrase category,
// F_SEQ the place in the category's list.
class ClsTBunsho : public RecordBase {
public:
    ClsTBunsho() : RecordBase(QStringLiteral("T_BUNSHO")) {}

    using RecordBase::ReadPrimary;
    using RecordBase::InsertRec;
    // Registers the phrase (F_BUNSHO) in its category unless the category holds it already
    // (compared without trailing blanks); a blank phrase registers nothing. False on any error.
    bool InsertRecEx(dao::Database& obDB);
    using RecordBase::UpdateRec;
    // The highest F_SEQ of the object's category, 0 when it is empty; engine errors are raised.
    qint32 GetMaxSEQ(dao::Database& obDB);
};
