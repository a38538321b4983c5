#include "foundation/StoredNumber.h"

#include "platform/Currency.h"
#include "platform/VbError.h"

#include <cmath>
#include <limits>

namespace StoredNumber {

std::optional<double> Figure(const Variant& value)
{
    if (value.isNull())
        return std::nullopt;
    try {
        const double d = value.toDouble();
        if (Currency::Holds(d)) // false for a NaN and the infinities too
            return d;
    } catch (const VbError&) {
        // a text that is no number
    }
    return std::nullopt;
}

double Read(const Variant& value)
{
    return value.isNull() ? 0 : Figure(value).value_or(std::numeric_limits<double>::quiet_NaN());
}

std::optional<qint32> Whole(const Variant& value)
{
    const std::optional<double> d = Figure(value);
    if (!d || std::abs(*d) >= 2147483647.0)
        return std::nullopt;
    return Variant(*d).toLong();
}

} // namespace StoredNumber
