// A value added many times over in a few steps: bit for bit what a loop of additions gives.
#include "foundation/RepeatedSum.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

double looped(double sum, double value, qint64 times)
{
    for (qint64 i = 0; i < times; ++i)
        sum += value;
    return sum;
}

// The same double, NaN included.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(RepeatedSum, GivesWhatALoopOfAdditionsGives)
{
    const double values[] = {50.1, 0.1, 1234.567, -0.3, 1e-3, 99999999.99, 3.0, 0.5, 2.5e-10, -7777.77, 1e15, 0};
    const double sums[] = {0, 350.7, -1e4, 1e12, 0.25, -3.3};
    const qint64 counts[] = {0, 1, 2, 3, 7, 10, 99, 1000, 65537, 300000};
    for (const double value : values)
        for (const double sum : sums)
            for (const qint64 times : counts) {
                const double expected = looped(sum, value, times);
                EXPECT_TRUE(sameBits(RepeatedSum::Added(sum, value, times), expected))
                    << sum << " + " << value << " x " << times << ": " << RepeatedSum::Added(sum, value, times) << " vs " << expected;
            }
    // values and sums of every size, of either sign, ties in the rounding among them
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-30, 40);
    std::uniform_int_distribution<qint64> count(0, 20000);
    for (int i = 0; i < 3000; ++i) {
        const double value = std::ldexp(mantissa(random), exponent(random));
        const double sum = i % 3 == 0 ? 0 : std::ldexp(mantissa(random), exponent(random));
        const qint64 times = count(random);
        EXPECT_TRUE(sameBits(RepeatedSum::Added(sum, value, times), looped(sum, value, times)))
            << std::hexfloat << sum << " + " << value << " x " << times;
    }
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& [sum, value] : {std::pair{1.0, inf}, {inf, -1.0}, {1.0, std::nan("")}, {1e308, 1e308}})
        EXPECT_TRUE(sameBits(RepeatedSum::Added(sum, value, 5), looped(sum, value, 5))) << sum << " + " << value;
}

// Billions of additions take a few steps: the total is the product to within the rounding of the
// additions.
TEST(RepeatedSum, BillionsOfAdditionsEndAtOnce)
{
    const qint64 times = 4294967295;
    for (const double value : {50.1, 0.01, -1234.5, 1e-9}) {
        QElapsedTimer clock;
        clock.start();
        const double total = RepeatedSum::Added(0, value, times);
        EXPECT_LT(clock.elapsed(), 100) << value;
        EXPECT_NEAR(total / (value * double(times)), 1, 1e-6) << value;
    }
}

} // namespace
