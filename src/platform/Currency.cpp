/*
 * Does the money arithmetic in 128-bit integers and brings each result back to 64 bits through
 * checked, which raises Overflow instead of wrapping. Doubles are taken apart into mantissa and
 * exponent, so rounding works on their exact binary value. The two rounding helpers send ties to
 * the even neighbour.
 */
#include "platform/Currency.h"

#include "platform/VbError.h"

#include <cmath>
#include <limits>

namespace {
using i128 = __int128;

std::int64_t checked(i128 v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        throw VbError(VbError::Overflow);
    return std::int64_t(v);
}

// n / 2^shift rounded half to even; n >= 0.
i128 shiftRoundEven(i128 n, int shift)
{
    // The caller's n is below 2^67 (a 53-bit mantissa times 10000), so such a shift leaves far
    // less than a half. The return also keeps the shift count below the width of the type.
    if (shift >= 120)
        return 0;
    const i128 q = n >> shift;
    const i128 rem = n - (q << shift);
    const i128 half = i128(1) << (shift - 1);
    if (rem > half || (rem == half && (q & 1)))
        return q + 1;
    return q;
}

// n / d rounded half to even; d > 0.
i128 divRoundEven(i128 n, i128 d)
{
    // Rounding works on the magnitude and restores the sign afterwards, so -2.5 goes to -2 just as
    // 2.5 goes to 2.
    const bool neg = n < 0;
    if (neg)
        n = -n;
    i128 q = n / d;
    const i128 rem = n - q * d;
    if (rem * 2 > d || (rem * 2 == d && (q & 1)))
        ++q;
    return neg ? -q : q;
}
}

Currency Currency::fromInt(std::int64_t whole)
{
    return fromRaw(checked(i128(whole) * Scale));
}

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw VbError(VbError::Overflow);
    if (value == 0)
        return {};
    int exp = 0;
    const double frac = std::frexp(std::fabs(value), &exp); // |value| = frac * 2^exp, frac in [0.5, 1)
    const auto mant = std::int64_t(std::ldexp(frac, 53));    // exact 53-bit integer
    exp -= 53;                                                // |value| = mant * 2^exp
    i128 scaled;
    if (exp >= 0) {
        // Up to 40 the product stays below 2^107 and fits into 128 bits; checked then decides on
        // the real range.
        if (exp > 40) // far beyond the range already
            throw VbError(VbError::Overflow);
        scaled = (i128(mant) * Scale) << exp;
    } else {
        // The shift is at least 1 here, as shiftRoundEven needs. For 0.5 the mantissa is 2^52 and
        // exp is -53, which gives 10000 / 2 = 5000.
        scaled = shiftRoundEven(i128(mant) * Scale, -exp);
    }
    return fromRaw(checked(value < 0 ? -scaled : scaled));
}

QString Currency::toString() const
{
    const bool neg = m_raw < 0;
    // Widened before the negation, because the lowest 64-bit value has no positive counterpart in
    // 64 bits.
    const auto mag = neg ? -i128(m_raw) : i128(m_raw);
    QString text = QString::number(std::uint64_t(mag / Scale));
    auto frac = int(mag % Scale);
    if (frac) {
        // Padding to four digits keeps leading zeros: raw -312 has the fraction 0312 and reads
        // "-0.0312". Raw 12345000 gives 5000, cut to 5, and reads "1234.5".
        QString digits = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return neg ? QLatin1Char('-') + text : text;
}

// Even the negation is checked, since negating the lowest value leaves the range.
Currency Currency::operator-() const { return fromRaw(checked(-i128(m_raw))); }
Currency Currency::operator+(Currency other) const { return fromRaw(checked(i128(m_raw) + other.m_raw)); }
Currency Currency::operator-(Currency other) const { return fromRaw(checked(i128(m_raw) - other.m_raw)); }
Currency Currency::operator*(std::int64_t factor) const { return fromRaw(checked(i128(m_raw) * factor)); }

Currency Currency::operator*(Currency other) const
{
    // The raw product carries the scale twice, so one is divided out: 1.5 * 2.5 is 15000 * 25000 /
    // 10000 = 37500, or 3.75.
    return fromRaw(checked(divRoundEven(i128(m_raw) * other.m_raw, Scale)));
}
