#pragma once
#include "records/FactorRowRecord.h"

// Individual-factor rows of the transaction cases (comparison-case database).
class ClsTToriJireiHyojun : public FactorRowRecord {
public:
    ClsTToriJireiHyojun() : FactorRowRecord(QStringLiteral("T_TORIJIREI_HYOJUN")) {}
};
