#pragma once
#include "income_cost/CalcRecord.h"
#include "records/ClsTTRShuekiKan.h"

// The indirect income-approach sheet with its calculator: every store recomputes, in fixed
// point, the residential, farmland or forest result that depends on the column and announces
// every result it stores, changed or not.
class CalcShuekiKan : public Calculating<ClsTTRShuekiKan> {
public:
    CalcShuekiKan() : Calculating(QStringLiteral("ShuekiKan"), {}) {}
};
