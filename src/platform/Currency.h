#pragma once
#include <QString>
#include <compare>
#include <cstdint>

// Fixed-point money: a signed 64-bit count of ten-thousandths. Sums, differences and
// integer multiples are exact; a product of two amounts is rounded to four decimals,
// half to even. Conversions that leave the range raise VbError::Overflow.
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;
    // The largest magnitude the type holds, as a double: the literal rounds up to
    // 922,337,203,685,477.625, the nearest double, which lies outside the range.
    static constexpr double Limit = 922337203685477.5807;
    // Whether a double lies within the range exactly (922,337,203,685,477.5 does, .625 does not).
    static constexpr bool Holds(double value) { return value < Limit && value > -Limit; }

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t raw) { Currency c; c.m_raw = raw; return c; }
    static Currency fromInt(std::int64_t whole);
    // Rounds the double's exact binary value half to even at four decimals.
    static Currency fromDouble(double value);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }
    // Shortest decimal text: "1234.5", "-0.0312", "0".
    QString toString() const;

    Currency operator-() const;
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator*(Currency other) const;
    Currency operator*(std::int64_t factor) const;
    Currency& operator+=(Currency other) { return *this = *this + other; }
    Currency& operator-=(Currency other) { return *this = *this - other; }

    constexpr auto operator<=>(const Currency&) const = default;

private:
    std::int64_t m_raw = 0;
};

static_assert(Currency::Limit == 922337203685477.625, "Holds relies on the limit's double lying just outside the range");
