#pragma once
#include "records/FactorRowRecord.h"

// Individual-factor rows of the published land prices (comparison-case database).
class ClsTKoujiHyojun : public FactorRowRecord {
public:
    ClsTKoujiHyojun() : FactorRowRecord(QStringLiteral("T_KOUJI_HYOJUN")) {}
};
