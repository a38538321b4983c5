#pragma once
#include "records/CaseSlotRecord.h"

// Similar regions (T_RUIJI) of the neighbourhood regions, card database. The area difference of
// the row enters every linked price.
class ClsTTRRuiji : public CaseSlotRecord {
public:
    ClsTTRRuiji() : CaseSlotRecord(QStringLiteral("T_RUIJI"), AreaFactor::EverySlot) {}

    // Zeros by type, then no building-attached correction of the standard land.
    void Clear() override;
    using RecordBase::ReadPrimary;
    using RecordBase::UpdateRec;
    // The similar region of F_CODE with its factor rows, all or nothing; False on any error.
    bool DeletePrimary(dao::Database& obDB);
    // Every similar region of the neighbourhood F_JYOKYO_CODE with their factor rows, all or
    // nothing; False on any error. The object ends holding the last region deleted.
    bool DeleteParentCode(dao::Database& obDB);

private:
    bool deleteWithFactorRows(dao::Database& obDB, const QString& column);
};
