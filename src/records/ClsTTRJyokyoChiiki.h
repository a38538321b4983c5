#pragma once
#include "records/FactorRowRecord.h"

// Area-factor rows of the neighbourhood regions (card database).
class ClsTTRJyokyoChiiki : public FactorRowRecord {
public:
    ClsTTRJyokyoChiiki() : FactorRowRecord(QStringLiteral("T_JYOKYO_CHIIKI")) {}
};
