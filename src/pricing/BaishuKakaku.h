#pragma once
// The prices of the purchase-land sheet: a subject land's trial price from the valuation price
// and its total decided difference, and the transfer of a trial price by a rounding method.
#include "foundation/MduValmora.h"

#include <QStringList>

namespace BaishuKakaku {

// The valuation price times (100 + kakusa) / 100, truncated toward zero to whole yen.
using MduValmora::TrialPrice;

// A row's purchase price less its trial price.
double Sagaku(double baishu, double shisan);

// The sums over every row of the sheet: purchase prices, trial prices and their difference.
struct Totals {
    double baishu = 0;
    double shisan = 0;
    double sagaku = 0;
};
struct Row {
    double baishu;
    double shisan;
};
Totals Total(const QList<Row>& rows);

// The transfer methods in list order: "そのまま転送", then 10, 100 and 1000 yen cut, rounded up
// and rounded half up.
const QStringList& Methods();
// The method a sheet starts with when none is remembered.
QString DefaultMethod();
// The value transferred by the method (an index of Methods()); an unknown index keeps it.
double Transfer(int method, double value);

} // namespace BaishuKakaku
