/*
 * Adds to the rule table three formulas that need more than their operands: the area factor, the
 * floor total and the investment. The first two are actions that store and announce their own
 * fields, while the third returns a value for the base class to round and store. The floor total
 * turns breakdown rows 1 to 7 into row 8, derives the effective rate from that row and then starts
 * the rules of F_TOUSHI_M2. Parking rows stay out of the totals and reach the investment through
 * ParkingFloorArea.
 */
#include "income_cost/CalcShuekiChoku.h"

#include "foundation/RepeatedSum.h"
#include "foundation/StoredNumber.h"
#include "income_cost/ShuekiChokuGuide.h"

#include <iterator>

namespace {

const QString kLumpSum = QStringLiteral("一括");
// The columns the floor total sums, row 8 holding the sums.
const char* const kSummed[] = {"F_YUKAM2_", "F_YUKOUM2_", "F_SHIHARAI_", "F_HOSHO", "F_KENRI"};
constexpr int kSummedCount = int(std::size(kSummed));
const QString kParking = QStringLiteral("駐車");

QString numbered(const char* name, int n)
{
    return QLatin1String(name) + QString::number(n);
}

} // namespace

// The lambdas capture this before the object is complete; that holds because the CalcRecord
// constructor only checks the formula names and runs none of them.
CalcShuekiChoku::CalcShuekiChoku()
    : Calculating(QStringLiteral("ShuekiChoku"),
                  {
                      {QStringLiteral("areaFactor"),
                       [this](const FormulaArgs& a) -> std::optional<Variant> {
                           syncAreaFactor(a);
                           return std::nullopt;
                       }},
                      {QStringLiteral("floorTotal"),
                       [this](const FormulaArgs&) -> std::optional<Variant> {
                           if (m_autoCalcShuekiTotal)
                               CalcShuekiTotal();
                           return std::nullopt;
                       }},
                      // Cost per ㎡ × (floor area + parking area) × (100 + design fee) ÷ 100.
                      {QStringLiteral("investment"),
                       [this](const FormulaArgs& a) -> std::optional<Variant> {
                           // At 200000 per ㎡, a floor area of 300, parking of 50 and a fee of 3,
                           // this gives 200000 × 350 × 103 ÷ 100 = 72100000.
                           return Variant(a.num(0) * (a.num(1) + ParkingFloorArea()) * (100 + a.num(2)) / 100);
                       }},
                  })
{
}

// Operand 0 is the factor and operand 1 its mark. Setting the mark turns a factor of 90 into 0;
// removing it turns 0 into 100, not back into 90. Without a mark, a factor other than 0 is kept.
void CalcShuekiChoku::syncAreaFactor(const FormulaArgs& a)
{
    const QString& chiiki = a.name(0);
    std::optional<qint16> value;
    if (a.num(1) == 1) {
        if (a.num(0) != 0)
            value = 0; // struck out: the factor is not applied
    } else if (a.num(0) == 0) {
        value = 100;
    }
    if (value) {
        // Stored without running rules, so fields that use the factor are not recomputed from
        // here.
        StoreNoCalc(chiiki, Variant(*value));
        emit ChangeData(chiiki);
    }
}

// Each parking row counts once, whatever its floor range, unlike the rows in CalcShuekiTotal.
double CalcShuekiChoku::ParkingFloorArea() const
{
    double area = 0;
    for (int n = 1; n <= 7; ++n) {
        if (Cell(numbered("F_KUBUN", n)).Text() == kParking)
            area += Cell(numbered("F_YUKAM2_", n)).Number();
    }
    return area;
}

void CalcShuekiChoku::CalcShuekiTotal()
{
    double sums[kSummedCount] = {};
    bool uncomputed[kSummedCount] = {};
    for (int n = 1; n <= 7; ++n) {
        const QString kind = Cell(numbered("F_KUBUN", n)).Text();
        if (kind == kParking)
            continue;
        qint64 times = 1; // a lump sum, or a row without a valid floor range, counts once
        if (kind != kLumpSum) {
            const qint64 lowest = Cell(numbered("F_SHITA", n)).Whole().value.value_or(0);
            const qint64 highest = Cell(numbered("F_UE", n)).Whole().value.value_or(0);
            // Floors 2 to 5 count 4 times, so an area of 120 adds 480. Equal, reversed or zero
            // floors leave the count at 1.
            if (lowest != 0 && highest != 0 && lowest < highest)
                times = highest - lowest + 1;
        }
        double row[kSummedCount] = {};
        for (int k = 0; k < kSummedCount; ++k) {
            const QString field = numbered(kSummed[k], n);
            // One missing figure marks the whole column, because a sum of the remaining rows would
            // look complete.
            if (IsUncomputed(field))
                uncomputed[k] = true;
            else
                row[k] = Cell(field).Number();
        }
        // once per floor, as a floor-by-floor tally adds it
        for (int k = 0; k < kSummedCount; ++k)
            sums[k] = RepeatedSum::Added(sums[k], row[k], times);
    }
    for (int k = 0; k < kSummedCount; ++k) {
        const QString field = numbered(kSummed[k], 8);
        if (uncomputed[k] || !StoredNumber::Holds(sums[k])) { // no figure added, or past the money range
            StoreUncomputed(field);
            continue;
        }
        // Storing through let also recomputes what depends on the total.
        let(field, Variant(sums[k]));
        emit ChangeData(field);
    }
    const QString rate = QStringLiteral("F_YUKOU8");
    // Read back from row 8, so the loop above must have stored the totals first.
    const double effective = Cell(QStringLiteral("F_YUKOUM2_8")).Number();
    const double floor = Cell(QStringLiteral("F_YUKAM2_8")).Number();
    if (!StoredNumber::Holds(effective) || !StoredNumber::Holds(floor)) {
        StoreUncomputed(rate);
    } else {
        // A zero total gives a rate of 0 and avoids the division; 480 effective of 600 gives 80.
        let(rate, effective == 0 || floor == 0 ? Variant(qint16(0))
                                               : Formulas::rounded(QStringLiteral("dec1"), effective / floor * 100));
        emit ChangeData(rate);
    }
    // A change in a parking row alters none of the sums, so the stores above cannot be relied on
    // to start these rules. An error here is not caught and reaches the caller.
    RecalcField(QStringLiteral("F_TOUSHI_M2"));
}

// Shares its builder with GuideNum; only the mode differs.
QString CalcShuekiChoku::GuideJP(const QString& szFieldName) const
{
    return ShuekiChokuGuide::text(*this, szFieldName, ShuekiChokuGuide::Captions);
}

QString CalcShuekiChoku::GuideNum(const QString& szFieldName) const
{
    return ShuekiChokuGuide::text(*this, szFieldName, ShuekiChokuGuide::Values);
}
