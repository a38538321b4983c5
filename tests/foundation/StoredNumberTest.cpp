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
        {"a subnormal, which no page prints", Variant(4.94065645841247e-324), std::nullopt},
        {"the smallest normal double", Variant(std::numeric_limits<double>::min()), std::numeric_limits<double>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(StoredNumber::Figure(c.value), c.figure);
    }
}

// What is computed from a stored number past the range (an infinity, a text written past the
// double range) is named as out of range, from one that is no number as no number; Null in a column that is no figure is 0.
TEST(StoredNumber, ReadKeepsWhyAValueHoldsNoFigureThroughArithmetic)
{
    const double inf = std::numeric_limits<double>::infinity();
    enum Kind { Figure, OutOfRange, NoNumber };
    const struct {
        const char* label;
        Variant value;
        Kind kind;
    } cases[] = {
        {"null", Variant(Variant::NullValue{}), Figure},
        {"a figure", Variant(57000.0), Figure},
        {"1e308", Variant(1e308), OutOfRange},
        {"minus nineteen digits", Variant(-9999999999999999999.0), OutOfRange},
        {"the smallest 64-bit whole number", Variant(-9223372036854775808.0), OutOfRange},
        {"a subnormal", Variant(4.94065645841247e-324), OutOfRange},
        {"1e308 kept as a text", Variant(QStringLiteral("1e308")), OutOfRange},
        {"a text written past the double range", Variant(QStringLiteral("-1e999")), OutOfRange},
        {"infinity", Variant(-inf), OutOfRange},
        {"the word of infinity", Variant(QStringLiteral("inf")), NoNumber},
        {"NaN", Variant(std::numeric_limits<double>::quiet_NaN()), NoNumber},
        {"a text that is no number", Variant(QStringLiteral("abc")), NoNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const double read = StoredNumber::Read(c.value);
        EXPECT_EQ(StoredNumber::Holds(read), c.kind == Figure);
        // a price, a rate and a sum made from it, the value on either side
        for (const double made : {read * 1.02 / 100, -read + 5, 3 - read, (read + 1) * (1 + 0.02 * 3 / 12)}) {
            EXPECT_EQ(StoredNumber::Holds(made), c.kind == Figure) << made;
            EXPECT_EQ(StoredNumber::IsOutOfRange(made), c.kind == OutOfRange) << made;
        }
    }
    const double none = StoredNumber::NotComputed(); // a computed column stored without a figure
    for (const double made : {none, none * 1.02 / 100, -none + 5, 3 - none}) {
        EXPECT_TRUE(StoredNumber::IsNotComputed(made));
        EXPECT_FALSE(StoredNumber::IsOutOfRange(made) || StoredNumber::Holds(made));
    }
    EXPECT_FALSE(StoredNumber::IsNotComputed(StoredNumber::Read(Variant(1e308))));
    EXPECT_EQ(StoredNumber::Read(Variant(Variant::NullValue{})), 0);
    EXPECT_FALSE(StoredNumber::IsOutOfRange(0.0 / std::numeric_limits<double>::infinity() * inf));
}

} // namespace
