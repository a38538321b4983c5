#pragma once
#include "income_cost/CalcRecord.h"
#include "records/ClsTTRShuekiChoku.h"

// The direct income-approach sheet with its calculator: an input that changes recomputes every
// field derived from it, down to the income price of the land; the floor total sums the
// breakdown rows into row 8. The formula of a derived field reads in words or in numbers.
class CalcShuekiChoku : public Calculating<ClsTTRShuekiChoku> {
    Q_OBJECT
public:
    CalcShuekiChoku();

    using CalcRecord::CalcEnable;

    // While False, an edit of breakdown rows 1 to 7 leaves the floor total to ExecShuekiTotal.
    void AutoCalcShuekiTotal(bool bCalc) { m_autoCalcShuekiTotal = bCalc; }
    // Computes the total line now, whatever the switches say; an error reaches the caller.
    void ExecShuekiTotal() { CalcShuekiTotal(); }

    // The formula of a derived field with captions, with the current values; "" for any other
    // field or when the text cannot be built.
    QString GuideJP(const QString& szFieldName) const;
    QString GuideNum(const QString& szFieldName) const;
    double GuideResult(const QString&) const { return 0; }

    // The floor area of the breakdown rows of kind "駐車".
    double ParkingFloorArea() const;

private:
    void CalcShuekiTotal();
    // Keeps the area factor of a rental case in step with its slash mark.
    void syncAreaFactor(const FormulaArgs& a);

    bool m_autoCalcShuekiTotal = true;
};
