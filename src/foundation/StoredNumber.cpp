#include "foundation/StoredNumber.h"

#include "platform/Currency.h"
#include "platform/VbError.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace StoredNumber {

bool Holds(double value)
{
    return Currency::Holds(value) && (value == 0 || std::isnormal(value)); // false for a NaN and the infinities too
}

std::optional<double> Figure(const Variant& value)
{
    if (value.isNull())
        return std::nullopt;
    try {
        const double d = value.toDouble();
        if (Holds(d))
            return d;
    } catch (const VbError&) {
        // a text that is no number
    }
    return std::nullopt;
}

namespace {

// Quiet NaNs with payloads of their own; the sign is not part of the mark (negation flips it).
constexpr std::uint64_t kOutOfRangeBits = 0x7ff8'0000'0000'0e08ULL;
constexpr std::uint64_t kNotComputedBits = 0x7ff8'0000'0000'0c0dULL;
constexpr std::uint64_t kPayload = 0x000f'ffff'ffff'ffffULL;

bool carries(double value, std::uint64_t bits)
{
    return std::isnan(value) && (std::bit_cast<std::uint64_t>(value) & kPayload) == (bits & kPayload);
}

} // namespace

double OutOfRange() { return std::bit_cast<double>(kOutOfRangeBits); }
bool IsOutOfRange(double value) { return carries(value, kOutOfRangeBits); }
double NotComputed() { return std::bit_cast<double>(kNotComputedBits); }
bool IsNotComputed(double value) { return carries(value, kNotComputedBits); }

double Read(const Variant& value)
{
    if (value.isNull())
        return 0;
    if (const std::optional<double> figure = Figure(value))
        return *figure;
    try {
        if (!std::isnan(value.toDouble())) // past the range: an infinity is too
            return OutOfRange();
    } catch (const VbError& error) {
        if (error.number() == VbError::Overflow) // a number written past the double range ("1e999")
            return OutOfRange();
        // a text that is no number
    }
    return std::numeric_limits<double>::quiet_NaN();
}

std::optional<qint32> Whole(const Variant& value)
{
    const std::optional<double> d = Figure(value);
    if (!d || std::abs(*d) >= 2147483647.0)
        return std::nullopt;
    return Variant(*d).toLong();
}

} // namespace StoredNumber
