#pragma once
#include "records/RecordBase.h"

// The calculation settings of the comparison tables (T_HIJUNSETTEI). A group (factor kind, region
// kind, use) has one totals row, whose F_JYOKEN_NAME is empty, and one row per condition.
class ClsTHijunSettei : public RecordBase {
public:
    ClsTHijunSettei() : RecordBase(QStringLiteral("T_HIJUNSETTEI")) {}
    using RecordBase::ReadPrimary;
    // Loads the first row of the object's group; False when the group has none or on any error.
    bool ReadOtherKey(dao::Database& obDB);
    using RecordBase::UpdateRec;
    // Deletes every row of the object's group. An engine error reaches the caller.
    bool DeleteYouin_ChiikiKbn_Youto(dao::Database& obDB);
};
