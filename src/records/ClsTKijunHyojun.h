#pragma once
#include "records/FactorRowRecord.h"

// Individual-factor rows of the base land prices (comparison-case database).
class ClsTKijunHyojun : public FactorRowRecord {
public:
    ClsTKijunHyojun() : FactorRowRecord(QStringLiteral("T_KIJUN_HYOJUN")) {}
};
