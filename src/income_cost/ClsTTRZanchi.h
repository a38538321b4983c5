#pragma once
#include "income_cost/CalcRecord.h"

// A remnant-land row (T_ZANCHI) of a neighbourhood: the remnant area, the prices of the acquired
// plot and of the remnant from the standard-land price, and the compensation. A store that
// changes a value recomputes every result; with the calculator on, every store announces its column.
class ClsTTRZanchi : public Calculating<RecordBase> {
public:
    ClsTTRZanchi() : Calculating(QStringLiteral("Zanchi"), {}, QStringLiteral("T_ZANCHI")) {}

    using CalcRecord::CalcEnable;

    // Both recompute every result (nothing while DirtyEvent is off), with the calculator on or off.
    void CalcKingaku() { RecalcField(QString()); }
    void ReCalc() { RecalcField(QString()); }

    // The row of F_CODE; False on any error.
    bool DeletePrimary(dao::Database& obDB)
    {
        return guarded([&] { return RecordBase::DeletePrimary(obDB); });
    }
};
