#include "ErrorOf.h"
#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/VbError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using MduMain::RoundValue;
using MduValmora::RoundCurrency;
using MduValmora::RoundDouble;

namespace {

struct AmountCase {
    double value;
    std::int32_t place;
    std::int32_t kind;
    std::int16_t significant;
    const char* expected;
};

struct ValueCase {
    double value;
    std::int16_t mode;
    std::int16_t digits;
    double expected;
};

std::string text(Currency c)
{
    return c.toString().toStdString();
}

std::string describe(const AmountCase& c)
{
    return testing::PrintToString(c.value) + " place " + std::to_string(c.place) + " kind "
        + std::to_string(c.kind) + " significant " + std::to_string(c.significant);
}

std::string describe(const ValueCase& c)
{
    return testing::PrintToString(c.value) + " mode " + std::to_string(c.mode) + " digits "
        + std::to_string(c.digits);
}

} // namespace

// The documented examples; fixed-point and double input agree on all of them.
TEST(Rounding, AmountExamples)
{
    const AmountCase cases[] = {
        {1234.5678, 1, 1, 0, "1235"},
        {1234.5678, 1, 2, 0, "1234"},
        {1234.5678, 1, 6, 0, "1235"},
        {1234.5678, 1, 7, 0, "1235"},
        {-1234.5678, 1, 1, 0, "-1235"},
        {12.35, 2, 1, 0, "12.4"}, // 12.35 / 0.1 = 123.49999999999999 counts as 123.5
        {12.35, 2, 2, 0, "12.3"},
        {12.05, 1, 6, 0, "12"}, // round up adds only 0.9 of the unit
        {12.1, 1, 6, 0, "13"},
        {1234, 0, 2, 0, "1230"},
        {-1234, 0, 2, 0, "-1230"},
        {123456, 1, 2, 3, "123000"},
        {567, 1, 2, 2, "560"},
        {567, 1, 1, 2, "570"},
        {561, 1, 6, 2, "570"},
        {560, 1, 6, 2, "560"},
        {-567, 1, 2, 2, "-560"},
        {99.99, 1, 2, 2, "99.99"},
        // Half steps at the units position.
        {120, 1, 7, 0, "120"},
        {123, 1, 7, 0, "120"},
        {123.9, 1, 7, 0, "120"},
        {124, 1, 7, 0, "125"},
        {126.9, 1, 7, 0, "125"},
        {127, 1, 7, 0, "130"},
        {129.9, 1, 7, 0, "130"},
        {9.4, 1, 7, 0, "10"},
        {9.6, 1, 7, 0, "10"},
        {-3, 1, 7, 0, "0"},
        {-124, 1, 7, 0, "-125"},
        // ... at one and two decimals and at the tens.
        {12.0, 2, 7, 0, "12"},
        {12.3, 2, 7, 0, "12"},
        {12.39, 2, 7, 0, "12"},
        {12.4, 2, 7, 0, "12.5"},
        {12.69, 2, 7, 0, "12.5"},
        {12.7, 2, 7, 0, "13"},
        {12.99, 2, 7, 0, "13"},
        {0.7, 2, 7, 0, "1"},
        {12.34, 3, 7, 0, "12.35"},
        {12.36, 3, 7, 0, "12.35"},
        {12.38, 3, 7, 0, "12.4"},
        {1254, 0, 7, 0, "1250"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c));
        EXPECT_EQ(text(RoundCurrency(Currency::fromDouble(c.value), c.place, c.kind, c.significant)), c.expected);
        EXPECT_EQ(text(RoundDouble(c.value, c.place, c.kind, c.significant)), c.expected);
    }
}

// Expected values from an exact decimal model of the arithmetic, kept apart from this code.
TEST(Rounding, AmountsAgainstModel)
{
    const AmountCase fixedPoint[] = {
        {12.3409, 3, 6, 0, "12.34"}, // a remainder below a tenth of the unit is dropped
        {12.341, 3, 6, 0, "12.35"},
        {-0.00005, 5, 1, 0, "-0.0001"},
        {98765, -1, 7, 0, "99000"},
        {-4567, 0, 7, 0, "-4550"},
        {9999.9, 1, 7, 0, "10000"},
        {123500, 0, 1, 3, "124000"},
        {123456, 1, 7, 4, "123500"},
    };
    for (const auto& c : fixedPoint) {
        SCOPED_TRACE(describe(c));
        EXPECT_EQ(text(RoundCurrency(Currency::fromDouble(c.value), c.place, c.kind, c.significant)), c.expected);
    }

    const AmountCase doubles[] = {
        {1.23445, 5, 1, 0, "1.2345"}, // half up on the quotient, where the conversion alone gives 1.2344
        {0.29, 3, 2, 0, "0.29"},      // 0.29 / 0.01 = 28.999999999999996 counts as 29
        {-0.285, 3, 1, 0, "-0.29"},
        {-98765.4321, -1, 6, 0, "-98800"},
        {0.12345, 5, 7, 0, "0.1235"},
        {123.456789, 0, 1, 5, "123.46"},
        {-99.5, 1, 1, 2, "-99.5"},
        // At the units position the double is taken as it is, not read back to 15 digits.
        {2.4999999999999996, 1, 1, 0, "2"},
        {123.99999999999999, 1, 7, 0, "120"},
    };
    for (const auto& c : doubles) {
        SCOPED_TRACE(describe(c));
        EXPECT_EQ(text(RoundDouble(c.value, c.place, c.kind, c.significant)), c.expected);
    }
}

// Away from the units position a fixed-point amount rounds as its double does (each quotient
// read back to 15 digits), without going through text: half-way amounts whose quotients fall
// just below the half, negatives, every kind, and amounts of 15 digits and more.
TEST(Rounding, FixedPointMatchesDoubleOffTheUnitsPosition)
{
    std::vector<std::int64_t> raws{50, 10050, 26750, 12350, 1234550, 28500, 2900, 5, 99995, 1000000000050,
                                   123456789012345, 999999999999999, 1000000000000000, 4445, 70000,
                                   1234567890123456, 99999999999999999}; // beyond 15 digits: read back
    std::mt19937_64 random(20251215);
    for (int i = 0; i < 400; ++i)
        raws.push_back(std::int64_t(random() % 1'000'000'000'000'000) / std::int64_t(std::pow(10, i % 12)));
    for (std::int64_t raw : raws) {
        for (const std::int64_t signedRaw : {raw, -raw}) {
            const Currency amount = Currency::fromRaw(signedRaw);
            for (std::int32_t place = -3; place <= 5; ++place) {
                for (std::int32_t kind : {1, 2, 6, 7}) {
                    for (std::int16_t significant : {0, 3}) {
                        if (place == 1 && kind != 7 && significant == 0)
                            continue; // fixed point itself there
                        SCOPED_TRACE(text(amount) + " place " + std::to_string(place) + " kind "
                                     + std::to_string(kind) + " significant " + std::to_string(significant));
                        ASSERT_EQ(text(RoundCurrency(amount, place, kind, significant)),
                                  text(RoundDouble(amount.toDouble(), place, kind, significant)));
                    }
                }
            }
        }
    }
    EXPECT_EQ(text(RoundCurrency(Currency::fromDouble(1.005), 3, 1, 0)), "1.01");   // 100.49999999999999
    EXPECT_EQ(text(RoundCurrency(Currency::fromDouble(-2.675), 3, 1, 0)), "-2.68"); // 267.49999999999997
    EXPECT_EQ(text(RoundCurrency(Currency::fromDouble(0.29), 3, 2, 0)), "0.29");    // 28.999999999999996
}

TEST(Rounding, FixedPointUnitsPositionIsExact)
{
    // 3000000000000.9999 as a double is 3000000000001.
    EXPECT_EQ(text(RoundCurrency(Currency::fromRaw(30000000000009999), 1, 2, 0)), "3000000000000");
}

TEST(Rounding, AmountFailuresAndOtherKinds)
{
    const Currency amount = Currency::fromDouble(1234.5678);
    EXPECT_EQ(errorOf([&] { RoundCurrency(amount, 6, 1, 0); }), VbError::DivisionByZero);
    EXPECT_EQ(errorOf([] { RoundDouble(1234.5678, 6, 1, 0); }), VbError::DivisionByZero);
    EXPECT_EQ(errorOf([] { RoundDouble(123.456, 1, 1, 8); }), VbError::DivisionByZero); // unit 0.00001
    EXPECT_EQ(errorOf([] { RoundDouble(9.5e14, 1, 1, 0); }), VbError::Overflow);
    EXPECT_EQ(errorOf([] { RoundCurrency(Currency::fromRaw(std::numeric_limits<std::int64_t>::max()), 1, 6, 0); }),
              VbError::Overflow);

    for (int kind : {0, 3, 4, 5, 8}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(RoundCurrency(amount, 1, kind, 0), Currency());
        EXPECT_EQ(RoundDouble(-1234.5678, 2, kind, 0), Currency());
    }
}

// The documented examples.
TEST(Rounding, ValueExamples)
{
    const ValueCase cases[] = {
        {2.45, 1, 0, 2},  // the digit right after the position decides
        {2.5, 1, 0, 3},
        {-2.5, 1, 0, -3},
        {1.15, 2, -2, 1.15}, // 114.99999999999999 counts as 115
        {1.1499996, 2, -2, 1.15},
        {1249.9, 1, 2, 1200},
        {1250, 1, 2, 1300},
        {1299.7, 2, 2, 1200},
        {1.23456789, 1, -20, 1.23456789},
        {1.23456789, 2, -20, 1.23456789},
        {999.5, 3, 0, 1000},
        {99.5, 5, 0, 100},
        {-2.0, 6, 0, -2},
        {-2.3, 6, 0, -3},
        {1201, 6, 2, 1200},
        {12.05, 6, 0, 12},
        {5, 7, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundValue(c.value, c.mode, c.digits), c.expected) << describe(c);

    for (std::int16_t mode = 1; mode <= 7; ++mode)
        for (std::int16_t digits : {-2, 0, 2})
            EXPECT_EQ(RoundValue(0, mode, digits), 0) << mode << " " << digits;
}

// Expected values from a model with exact decimal and single-precision arithmetic.
TEST(Rounding, ValuesAgainstModel)
{
    const ValueCase cases[] = {
        {1.15, 1, -1, 1.1}, // 1.15 * 100 = 114.99999999999999 is truncated before the half is added
        {-0.0015, 1, -3, -0.002},
        {-149.99999, 1, 2, -200}, // the whole part is taken after the fixed-point conversion
        {1.99999, 2, 0, 2},
        {-7.77, 2, -1, -7.7},
        {0.12345678, 2, -4, 0.1234},
        {-98765, 3, 5, -98800},
        {1.2311, 6, -2, 1.24},
        {123456, 6, 3, 124000},
        // Single precision turns these up where double arithmetic would not.
        {123499.99999, 3, 0, 124000},
        {0.49999998, 3, 0, 1},
        {123999.99999, 4, 0, 124000},
        {1249.99999, 5, 0, 1300},
        {12345.0999999, 6, 0, 12346},
        {1234.50999999, 6, -1, 1234.6},
        {0.1, 6, -16, 0.0999999986991104},
        // Below 1000 (mode 4) and below 100 (mode 5) the double is truncated itself.
        {999.99999999, 4, 0, 999},
        {99.4999999999, 5, 0, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundValue(c.value, c.mode, c.digits), c.expected) << describe(c);
}

TEST(Rounding, ValueFailuresAndOtherModes)
{
    EXPECT_EQ(errorOf([] { RoundValue(1e11, 2, -4); }), VbError::Overflow);  // beyond fixed point
    EXPECT_EQ(errorOf([] { RoundValue(9.3e14, 2, 1); }), VbError::Overflow);
    EXPECT_EQ(errorOf([] { RoundValue(1e300, 6, 1); }), VbError::Overflow);  // beyond single precision

    for (std::int16_t mode : {0, 7, 8})
        EXPECT_EQ(RoundValue(123456, mode, 0), 0) << mode;

    // A negative value rounding to nothing gives +0, which shows as "0".
    const double zero = RoundValue(-0.01, 6, 0);
    EXPECT_EQ(zero, 0);
    EXPECT_FALSE(std::signbit(zero));
}
