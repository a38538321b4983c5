#pragma once
#include "records/FactorRowRecord.h"

// Individual-factor rows of the neighbourhood regions (card database).
class ClsTTRJyokyoHyojun : public FactorRowRecord {
public:
    ClsTTRJyokyoHyojun() : FactorRowRecord(QStringLiteral("T_JYOKYO_HYOJUN")) {}
};
