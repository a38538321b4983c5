// A stored value read as a figure: none for a value that holds none, the money range taken
// exactly as the writers take it.
#include "foundation/StoredNumber.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

TEST(StoredNumber, AFigureIsAFiniteNumberWithinTheMoneyRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* label;
        Variant value;
        std::optional<double> figure;
    } cases[] = {
        {"null", Variant(Variant::NullValue{}), std::nullopt},
        {"empty", Variant(), 0.0},
        {"a number as text", Variant(QStringLiteral("12.5")), 12.5},
        {"a text that is no number", Variant(QStringLiteral("abc")), std::nullopt},
        {"infinity", Variant(inf), std::nullopt},
        {"minus infinity", Variant(-inf), std::nullopt},
        {"NaN", Variant(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {"the range's last double", Variant(922337203685477.5), 922337203685477.5},
        {"its negative", Variant(-922337203685477.5), -922337203685477.5},
        {"the limit's double, outside", Variant(922337203685477.625), std::nullopt},
        {"its negative", Variant(-922337203685477.625), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(StoredNumber::Figure(c.value), c.figure);
    }
}

} // namespace
