#pragma once
#include "income_cost/CalcRecord.h"
#include "records/ClsTTRSekisan.h"

// The cost-approach sheet with its calculator: every store recomputes, in fixed point, the case,
// developed-plot or prospective-land results that depend on the column, and the adopted price,
// announcing every result it stores, changed or not.
class CalcSekisan : public Calculating<ClsTTRSekisan> {
public:
    CalcSekisan() : Calculating(QStringLiteral("Sekisan"), {}) {}
};
