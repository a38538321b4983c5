#include "income_cost/Formulas.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "foundation/StoredNumber.h"
#include "platform/VbError.h"
#include "records/RecordBase.h"

#include <cmath>

namespace Formulas {

double divide(double a, double b)
{
    if (b == 0)
        throw VbError(a == 0 ? VbError::Overflow : VbError::DivisionByZero);
    const double r = a / b;
    if (!std::isfinite(r))
        throw VbError(VbError::Overflow);
    return r;
}

double power(double a, double b)
{
    const double r = std::pow(a, b);
    if (std::isnan(r))
        throw VbError(5, QStringLiteral("Invalid procedure call or argument"));
    if (!std::isfinite(r))
        throw VbError(a == 0 ? VbError::DivisionByZero : VbError::Overflow);
    return r;
}

double growth(double ratePercent, double years)
{
    return power(1 + ratePercent / 100, years);
}

double keyMoneyTerm(double ratePercent, double years)
{
    return growth(ratePercent, years) - 1;
}

namespace {

struct Rounding {
    const char* kind;
    qint32 place;
    qint32 method;
    qint16 significant;
};

constexpr Rounding kRoundings[] = {
    {"whole", 1, 1, 0}, {"dec1", 2, 1, 0}, {"dec4", 5, 1, 0}, {"sig3", 1, 1, 3},
    {"cutWhole", 1, 2, 0}, {"cut2", 3, 2, 0},
};

const Rounding* roundingOf(const QString& kind)
{
    for (const Rounding& r : kRoundings) {
        if (kind == QLatin1String(r.kind))
            return &r;
    }
    return nullptr;
}

Variant zero(const FormulaArgs&) { return Variant(0.0); }

// Whether a division is of nothing by nothing (a sheet with nothing entered yet), which gives 0;
// any other zero divisor raises DivisionByZero: the result has no figure.
bool nothingToDivide(double dividend, double divisor)
{
    if (divisor != 0)
        return false;
    if (dividend == 0)
        return true;
    throw VbError(VbError::DivisionByZero);
}

// A trial rent of a rental case: the rent through the corrections, each a percentage; a zero
// divisor leaves it without a figure. Operands: rent, 事情, 時点, 標準化, 建物格差, 地域, 地域スラッシュ, 基準階.
double trialRent(const FormulaArgs& a)
{
    const double area = a.num(6) == 1 ? 100 : a.num(5);
    double e = a.num(0);
    const auto through = [&e](double divisor) { e = nothingToDivide(e, divisor) ? 0 : e * 100 / divisor; };
    through(a.num(1));
    e = e * a.num(2) / 100;
    for (double divisor : {a.num(3), a.num(4), area, a.num(7)})
        through(divisor);
    return e;
}

// The rate of increasing repayment over n years at base rate r and rent change g (percent).
double annuity(double rPercent, double gPercent, double years)
{
    if (rPercent == 0 || years == 0)
        return 0;
    const double r = rPercent / 100, g = gPercent / 100;
    const double numerator = gPercent != 0 ? r - g : r;
    const double denominator = 1 + r == 0 ? 1 : 1 - power(divide(gPercent != 0 ? 1 + g : 1, 1 + r), years);
    return divide(numerator, denominator); // without a figure where g = r
}

// The correction for the period without income: C × D ÷ E of x = (1 + g) ÷ (1 + r); 0 while no
// years or no rates are entered (a sheet with only a life typed: nothing by nothing stays 0),
// without a figure where E is 0 otherwise (g = r).
double incomeDelay(double rPercent, double gPercent, double m, double na)
{
    if ((m == 0 && na == 0) || (rPercent == 0 && gPercent == 0))
        return 0;
    const double x = divide(1 + gPercent / 100, 1 + rPercent / 100);
    const double c = power(x, m), d = 1 - power(x, na), e = 1 - power(x, na + m);
    return divide(c * d, e);
}

FormulaSet makeDoubleSet()
{
    using A = const FormulaArgs&;
    FormulaSet s;
    s.insert("copy", [](A a) { return Variant(a.num(0)); });
    s.insert("sum", [](A a) {
        double r = 0;
        for (qsizetype i = 0; i < a.count(); ++i)
            r += a.num(i);
        return Variant(r);
    });
    s.insert("product", [](A a) { return Variant(a.num(0) * a.num(1)); });
    s.insert("percentOf", [](A a) { return Variant(a.num(0) * a.num(1) / 100); });
    s.insert("timesRate", [](A a) { return Variant(a.num(0) * (a.num(1) / 100)); });
    // a × (1 ÷ b): a rate b of 0 is no such loss.
    s.insert("timesInverse", [](A a) { return a.num(1) == 0 ? zero(a) : Variant(a.num(0) * divide(1, a.num(1))); });
    s.insert("quotient", [](A a) { return nothingToDivide(a.num(0), a.num(1)) ? zero(a) : Variant(divide(a.num(0), a.num(1))); });
    s.insert("perRate", [](A a) {
        return nothingToDivide(a.num(0), a.num(1)) ? zero(a) : Variant(divide(a.num(0), a.num(1) / 100));
    });
    s.insert("percentRatio", [](A a) {
        return nothingToDivide(a.num(0), a.num(1)) ? zero(a) : Variant(divide(a.num(0), a.num(1)) * 100);
    });
    s.insert("percentSum", [](A a) { return Variant(a.num(0) * a.num(1) / 100 + a.num(2) * a.num(3) / 100); });
    s.insert("buildingTax", [](A a) { return Variant(a.num(0) * (a.num(1) / 100) * (a.num(2) / 1000)); });
    s.insert("keyMoneyRate", [](A a) { // y when k is 0 (no term: no key money to spread)
        const double y = a.num(0) / 100, k = keyMoneyTerm(a.num(0), a.num(1));
        return Variant(k == 0 ? y : y + divide(y, k));
    });
    s.insert("incomeDelay", [](A a) { return Variant(incomeDelay(a.num(0), a.num(1), a.num(2), a.num(3))); });
    s.insert("annuity", [](A a) { return Variant(annuity(a.num(0), a.num(1), a.num(2))); });
    s.insert("trialRent", [](A a) { return Variant(trialRent(a)); });
    s.insert("compensation", [](A a) { return Variant((a.num(0) - a.num(1) * (1 - a.num(2) / 100)) * a.num(3)); });
    return s;
}

// Fixed-point steps: a quotient in double precision back to four decimals; nothing by nothing
// gives 0, any other zero divisor no figure.
Currency quotient(Currency a, Currency b)
{
    return nothingToDivide(a.toDouble(), b.toDouble()) ? Currency() : Currency::fromDouble(divide(a.toDouble(), b.toDouble()));
}
Currency hundredth(Currency a) { return Currency::fromDouble(a.toDouble() / 100); }

// v × factor ÷ 100 for each factor in turn; a factor of 0 is passed over.
Currency throughFactors(Currency v, const FormulaArgs& a, qsizetype first)
{
    for (qsizetype i = first; i < a.count(); ++i) {
        if (const Currency f = a.cur(i); f != Currency())
            v = hundredth(v * f);
    }
    return v;
}

// (1 + rate ÷ 100) ^ years of a rate in percent; beyond the fixed-point range raises Overflow.
Currency compound(const FormulaArgs& a)
{
    return Currency::fromDouble(growth(a.cur(0).toDouble(), a.num(1)));
}

FormulaSet makeFixedSet()
{
    using A = const FormulaArgs&;
    const Currency zeroC;
    FormulaSet s;
    s.insert("sum", [](A a) {
        Currency r;
        for (qsizetype i = 0; i < a.count(); ++i)
            r += a.cur(i);
        return Variant(r);
    });
    s.insert("product", [](A a) { return Variant(a.cur(0) * a.cur(1)); });
    // The product of the operands, then ÷ 100 once for each operand after the first.
    s.insert("percentOf", [](A a) {
        Currency r = a.cur(0);
        for (qsizetype i = 1; i < a.count(); ++i)
            r = r * a.cur(i);
        for (qsizetype i = 1; i < a.count(); ++i)
            r = hundredth(r);
        return Variant(r);
    });
    // Each divisor in turn.
    s.insert("quotient", [](A a) {
        Currency r = a.cur(0);
        for (qsizetype i = 1; i < a.count(); ++i)
            r = quotient(r, a.cur(i));
        return Variant(r);
    });
    s.insert("perRate", [zeroC](A a) {
        return Variant(nothingToDivide(a.num(0), a.num(1)) ? zeroC : Currency::fromDouble(divide(a.num(0), a.num(1)) * 100));
    });
    s.insert("percentFactors", [](A a) { return Variant(throughFactors(a.cur(0), a, 1)); });
    // (e) ÷ (f) ÷ (g) × 100, then the corrections (h) to (k).
    s.insert("residential", [zeroC](A a) {
        const Currency f = a.cur(1), g = a.cur(2);
        Currency x = quotient(a.cur(0), f);
        x = nothingToDivide(x.toDouble(), g.toDouble()) ? zeroC : Currency::fromDouble(divide(x.toDouble(), g.toDouble()) * 100);
        return Variant(throughFactors(x, a, 3));
    });
    s.insert("onePlusProduct", [](A a) { return Variant(Currency::fromInt(1) + a.cur(0) * a.cur(1)); });
    s.insert("compound", [](A a) { return Variant(compound(a)); });
    s.insert("compoundRate", [](A a) { return Variant(compound(a) - Currency::fromInt(1)); });
    // (d) ÷ (e) − (f).
    s.insert("forestPrice", [](A a) { return Variant(quotient(a.cur(0), a.cur(1)) - a.cur(2)); });
    // The operand after the first that the first names (0, 1, 2); 0 for any other value.
    s.insert("select", [zeroC](A a) {
        const double kind = a.num(0);
        return Variant(kind == 0 || kind == 1 || kind == 2 ? a.cur(qsizetype(kind) + 1) : zeroC);
    });
    return s;
}

} // namespace

const FormulaSet& doubleSet()
{
    static const FormulaSet set = makeDoubleSet();
    return set;
}

const FormulaSet& fixedSet()
{
    static const FormulaSet set = makeFixedSet();
    return set;
}

bool isRounding(const QString& kind)
{
    return roundingOf(kind) || kind == QLatin1String("none") || kind == QLatin1String("top3")
        || kind == QLatin1String("hundredsDown");
}

Variant rounded(const QString& kind, const Variant& value)
{
    const Rounding* r = roundingOf(kind);
    if (value.type() == Variant::Type::Currency)
        return r ? Variant(MduValmora::RoundCurrency(value.toCurrency(), r->place, r->method, r->significant)) : value;
    const double d = value.toDouble();
    if (!std::isfinite(d))
        throw VbError(VbError::Overflow);
    if (r)
        return MduValmora::RoundCurrency(Currency::fromDouble(d), r->place, r->method, r->significant).toDouble();
    if (kind == QLatin1String("top3"))
        return MduMain::RoundValue(d, 3, 0);
    if (kind == QLatin1String("hundredsDown"))
        return MduMain::RoundValue(d, 2, 2);
    return value;
}

} // namespace Formulas

double FormulaArgs::operand(qsizetype i, bool& negate) const
{
    QString name = m_operands.at(i);
    negate = name.startsWith(QLatin1Char('-'));
    if (negate)
        name.remove(0, 1);
    if (!name.isEmpty() && name.front().isDigit())
        return Variant(name).toDouble();
    // a column that holds no figure stops the formula as a conversion of it would
    if (m_row.Cell(name).IsNull())
        throw VbError(VbError::InvalidUseOfNull);
    const double value = m_row.Cell(name).Number();
    if (std::isnan(value)) // past the money range: nothing made from it is a figure
        throw VbError(StoredNumber::IsOutOfRange(value) ? VbError::Overflow : VbError::TypeMismatch);
    return value;
}

double FormulaArgs::num(qsizetype i) const
{
    bool negate = false;
    const double v = operand(i, negate);
    return negate ? -v : v;
}

Currency FormulaArgs::cur(qsizetype i) const
{
    bool negate = false;
    const Currency v = Currency::fromDouble(operand(i, negate));
    return negate ? -v : v;
}
