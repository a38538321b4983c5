#pragma once
#include "records/FactorRowRecord.h"

// Area-factor rows of the similar regions (card database).
class ClsTTRRuijiChiiki : public FactorRowRecord {
public:
    ClsTTRRuijiChiiki() : FactorRowRecord(QStringLiteral("T_RUIJI_CHIIKI")) {}
};
