#pragma once
#include "records/FactorRowRecord.h"

// Individual-factor rows of the subject lands (card database).
class ClsTTRTaishoHyojun : public FactorRowRecord {
public:
    ClsTTRTaishoHyojun() : FactorRowRecord(QStringLiteral("T_TAISHO_HYOJUN")) {}
};
