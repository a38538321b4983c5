/*
 * Checks a fixed-point amount whose raw integer counts ten-thousandths, so 1234.5 is 12345000. The
 * tests cover rounding from double, overflow, exact sums and products, and the text form.
 */
#include "platform/Currency.h"
#include "platform/VbError.h"

#include <gtest/gtest.h>

TEST(Currency, FromDoubleRoundsExactBinaryValueHalfToEven)
{
    struct Case { double in; std::int64_t raw; };
    // Ties go to the even neighbour: 0.03125 is 312.5 ten-thousandths and gives 312, 0.09375 is
    // 937.5 and gives 938. Only values that binary can hold exactly are true ties.
    const Case cases[] = {
        {0.03125, 312},      // exact binary tie, even below
        {0.09375, 938},      // exact binary tie, even above
        {-0.15625, -1562},   // negative exact tie
        {0.00015, 1},        // stored as 1.4999...e-4
        {0.00025, 3},        // 2.50000000000000005e-4 lies above the tie
        {1234.5678, 12345678},
        {-1234.5678, -12345678},
        {922337203685477.0, 9223372036854770000},
        {1e-300, 0},
        {0.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromDouble(c.in).raw(), c.raw) << c.in;
}

TEST(Currency, OutOfRangeAndNonFiniteOverflow)
{
    // 1e15 would need the raw value 1e19, beyond the 64-bit limit of about 9.22e18. Infinity and
    // NaN must raise the same error.
    for (double d : {1e15, -1e15, 1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
        try {
            Currency::fromDouble(d);
            ADD_FAILURE() << d;
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), VbError::Overflow);
        }
    }
}

TEST(Currency, SumsAndProductsStayExact)
{
    // 0.1 added ten thousand times is exactly 1000 in fixed point, unlike in double.
    Currency sum;
    const Currency tenth = Currency::fromDouble(0.1);
    for (int i = 0; i < 10000; ++i)
        sum += tenth;
    EXPECT_EQ(sum, Currency::fromInt(1000));

    // Both raw factors carry the scale 10000, so one scale is divided out: 12345 * 20000 / 10000 =
    // 24690.
    EXPECT_EQ((Currency::fromRaw(12345) * Currency::fromRaw(20000)).raw(), 24690);   // 1.2345 * 2
    EXPECT_EQ((Currency::fromRaw(15) * Currency::fromRaw(5000)).raw(), 8);           // 0.00075 -> half to even 0.0008
    EXPECT_EQ((Currency::fromRaw(5) * Currency::fromRaw(5000)).raw(), 2);            // 0.00025 -> 0.0002
    EXPECT_EQ((Currency::fromRaw(-5) * Currency::fromRaw(5000)).raw(), -2);
    // 3 is 30000 raw, less 1.
    EXPECT_EQ((Currency::fromInt(3) - Currency::fromRaw(1)).raw(), 29999);
    EXPECT_EQ((Currency::fromRaw(123) * 7).raw(), 861);
}

TEST(Currency, Text)
{
    // Trailing zeros are dropped, and the point too when no decimals remain.
    EXPECT_EQ(Currency::fromRaw(12345000).toString(), "1234.5");
    EXPECT_EQ(Currency::fromRaw(-312).toString(), "-0.0312");
    EXPECT_EQ(Currency().toString(), "0");
    EXPECT_EQ(Currency::fromInt(-7).toString(), "-7");
}
