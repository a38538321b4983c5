#pragma once
#include "records/RecordBase.h"

// Subject lands (T_TAISHO) of the neighbourhood regions, card database.
class ClsTTRTaisho : public RecordBase {
public:
    ClsTTRTaisho() : RecordBase(QStringLiteral("T_TAISHO")) {}
    using RecordBase::ReadPrimary;
    using RecordBase::UpdateRec;
    // The subject land of F_CODE with its factor rows, all or nothing; False on any error.
    bool DeletePrimary(dao::Database& obDB);
    // Every subject land of the neighbourhood F_JYOKYO_CODE with their factor rows, all or
    // nothing; False on any error.
    bool DeleteParentCode(dao::Database& obDB);

private:
    bool deleteWithFactorRows(dao::Database& obDB, const QString& column);
};
