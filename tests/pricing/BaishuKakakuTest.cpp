/*
 * Checks the price arithmetic of BaishuKakaku: a percentage correction cut to whole yen, and the
 * rounding methods, which Transfer picks by their position in the Methods list.
 */
#include "pricing/BaishuKakaku.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

TEST(BaishuKakaku, TrialPriceTruncatesTheCorrectedValuationPrice)
{
    // The rate is a percentage added to 1: 50000 x (1 - 0.045) = 47750.
    EXPECT_EQ(BaishuKakaku::TrialPrice(50000, -4.5), 47750);
    EXPECT_EQ(BaishuKakaku::TrialPrice(12345, -3.33), 11933); // 11933.9115
    EXPECT_EQ(BaishuKakaku::TrialPrice(12345, 0), 12345);
    EXPECT_EQ(BaishuKakaku::TrialPrice(999, 0.15), 1000);   // 1000.4985
    EXPECT_EQ(BaishuKakaku::TrialPrice(1000, -100.5), -5); // toward zero
    // Past the fixed-point range nothing is rounded, and nothing raises.
    EXPECT_EQ(BaishuKakaku::TrialPrice(-9223372036854775808.0, 0), -9223372036854775808.0);
    // Doubling 1e308 exceeds the double range, and the infinity is handed back as it is.
    EXPECT_TRUE(std::isinf(BaishuKakaku::TrialPrice(1e308, 100)));
}

TEST(BaishuKakaku, TenMethodsInListOrderStartingFromTenYenCut)
{
    const QStringList expected{u"そのまま転送"_s,       u"10円未満切り捨て"_s,   u"100円未満切り捨て"_s,
                               u"1000円未満切り捨て"_s, u"10円未満切り上げ"_s,   u"100円未満切り上げ"_s,
                               u"1000円未満切り上げ"_s, u"10円未満四捨五入"_s,   u"100円未満四捨五入"_s,
                               u"1000円未満四捨五入"_s};
    EXPECT_EQ(BaishuKakaku::Methods(), expected);
    // The default is position 1 of the list, not the first entry.
    EXPECT_EQ(BaishuKakaku::DefaultMethod(), u"10円未満切り捨て"_s);
}

TEST(BaishuKakaku, TransferRoundsByTheMethod)
{
    // Methods 1 to 3 cut, 4 to 6 raise and 7 to 9 round half up, each at 10, 100 and 1000 yen. An
    // exact multiple stays, so 1230 is not raised to 1240. Method 0 keeps even a fraction.
    struct Case {
        int method;
        double in;
        double out;
    };
    // clang-format off
    const Case cases[] = {
        {0, 12345, 12345}, {0, 1234.5, 1234.5},
        {1, 1239, 1230},   {1, 1230, 1230},   {2, 12399, 12300}, {3, 1999, 1000}, {3, 999, 0},
        {4, 1234, 1240},   {4, 1230, 1230},   {5, 12301, 12400}, {5, 12300, 12300}, {6, 1001, 2000},
        {7, 1235, 1240},   {7, 1234, 1230},   {8, 12350, 12400}, {8, 12349, 12300}, {9, 1500, 2000}, {9, 1499, 1000},
        {10, 1234, 1234},  {-1, 1234, 1234}, // no method: unchanged
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(BaishuKakaku::Transfer(c.method, c.in), c.out) << c.method << " " << c.in;
}

} // namespace
