#pragma once
#include "records/FactorRowRecord.h"

// Individual-factor rows of the similar regions (card database).
class ClsTTRRuijiHyojun : public FactorRowRecord {
public:
    ClsTTRRuijiHyojun() : FactorRowRecord(QStringLiteral("T_RUIJI_HYOJUN")) {}
};
