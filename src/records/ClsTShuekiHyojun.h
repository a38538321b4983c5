#pragma once
#include "records/FactorRowRecord.h"

// Individual-factor rows of the income cases (comparison-case database).
class ClsTShuekiHyojun : public FactorRowRecord {
public:
    ClsTShuekiHyojun() : FactorRowRecord(QStringLiteral("T_SHUEKI_HYOJUN")) {}
};
