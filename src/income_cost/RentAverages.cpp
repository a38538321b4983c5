/*
 * Averages two rents over the cases that carry a number and rounds each average; a numbered case
 * with a rent of 0 still counts in the divisor.
 */
#include "income_cost/RentAverages.h"

#include "foundation/MduValmora.h"
#include "foundation/StoredNumber.h"
#include "platform/Currency.h"

RentAverages RentAverages::of(const QList<RentCase>& cases)
{
    double jisshitsu = 0;
    double shiharai = 0;
    int counted = 0;
    for (const RentCase& c : cases) {
        if (c.number.isEmpty())
            continue;
        jisshitsu += c.jisshitsu;
        shiharai += c.shiharai;
        ++counted;
    }
    // Leaves before the division when no case is numbered, giving a default result.
    if (counted == 0)
        return {};
    const auto whole = [counted](double sum) {
        if (!StoredNumber::Holds(sum)) // a case's rent without a figure leaves the average without one
            return StoredNumber::NotComputed();
        return MduValmora::RoundCurrency(Currency::fromDouble(sum / counted), 1, 1, 0).toDouble();
    };
    return {whole(jisshitsu), whole(shiharai)};
}
