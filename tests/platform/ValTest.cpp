/*
 * Checks four readers that take a number from the start of a text and differ in what they accept,
 * by holding one table of texts against all of them. Two further tests compare ValDecimal's quick
 * and general ways on fixed and generated digits, and expect an error from a hexadecimal number
 * that is too large.
 */
#include "platform/Val.h"
#include "platform/VbError.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each row: the text, then what Val, ValDecimal, ValLeading and ValDigits read from it.
TEST(Val, EachRuleOnTheSameTexts)
{
    // As the rows show, Val skips blanks inside a number and knows &H, &O and exponents with E or
    // D; ValDecimal drops the radix forms and D, but skips a leading U+3000. ValLeading allows
    // blanks only in front and takes no exponent, and ValDigits stops at the first character that
    // is no digit.
    const struct {
        QString text;
        double val, decimal, leading, digits;
    } cases[] = {
        {QString(), 0, 0, 0, 0},
        {u"2457"_s, 2457, 2457, 2457, 2457},
        {u"24 and 57"_s, 24, 24, 24, 24},
        {u"  12"_s, 12, 12, 12, 0},
        {u"1 2 3"_s, 123, 123, 1, 1},
        {u" 1615 198th Street N.E."_s, 1615198, 1615198, 1615, 0},
        {u"1\t0.\n5 x9"_s, 10.5, 10.5, 1, 1},
        {u"-3.45"_s, -3.45, -3.45, -3.45, 0},
        {u"+7"_s, 7, 7, 7, 0},
        {u"- 5"_s, -5, -5, 0, 0},
        {u"-.5"_s, -0.5, -0.5, -0.5, 0},
        {u"1."_s, 1, 1, 1, 1},
        {u"1.2.3"_s, 1.2, 1.2, 1.2, 1},
        {u"&HFFFF"_s, -1, 0, 0, 0},
        {u"&hff"_s, 255, 0, 0, 0},
        {u"&H10000"_s, 65536, 0, 0, 0},
        {u"&HFFFFFFFF"_s, -1, 0, 0, 0},
        {u"&O17"_s, 15, 0, 0, 0},
        {u"&O19"_s, 1, 0, 0, 0},
        {u"& H1F"_s, 31, 0, 0, 0},
        {u"&H"_s, 0, 0, 0, 0},
        {u"&X1"_s, 0, 0, 0, 0},
        {u"1.5E3"_s, 1500, 1500, 1.5, 1},
        {u"2D2"_s, 200, 2, 2, 2},
        {u"2.5d-1x"_s, 0.25, 2.5, 2.5, 2},
        {u"12e+3x"_s, 12000, 12000, 12, 12},
        {u"3 e 2"_s, 300, 300, 3, 3},
        {u"7e"_s, 7, 7, 7, 7},
        {u"7kg"_s, 7, 7, 7, 7},
        {u" 1 2m"_s, 12, 12, 1, 0},
        {u"400ｍ"_s, 400, 400, 400, 400},
        {u".5"_s, 0.5, 0.5, 0.5, 0},
        {u"abc"_s, 0, 0, 0, 0},
        {u"\u300012"_s, 0, 12, 0, 0},
        {u"１２"_s, 0, 0, 0, 0},
        {u"0.1234567890123456"_s, 0.1234567890123456, 0.1234567890123456, 0.1234567890123456, 0},
        {u"12345678901234567890123"_s, 1.2345678901234567890123e22, 1.2345678901234567890123e22,
         1.2345678901234567890123e22, 1.2345678901234567890123e22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // &HFFFF fits 16 bits and reads as signed, -1; &H10000 needs more and stays 65536;
        // &HFFFFFFFF is -1 again as a signed 32-bit number.
        EXPECT_DOUBLE_EQ(Val(c.text), c.val);
        EXPECT_DOUBLE_EQ(ValDecimal(c.text), c.decimal);
        EXPECT_DOUBLE_EQ(ValLeading(c.text), c.leading);
        EXPECT_DOUBLE_EQ(ValDigits(c.text), c.digits);
    }
}

// Plain digits with at most one point take a quicker way than a text with a blank before them;
// both give the same double, to the last bit.
TEST(Val, PlainDigitsReadAsTheGeneralReaderReadsThem)
{
    QStringList texts = {u"0"_s, u"1."_s, u".5"_s, u"."_s, u"007"_s, u"999999999999999"_s, u"9999999999999999"_s,
                         u"0.000000000000001"_s, u"12345678.9012345"_s, u"1234567890123456.5"_s, u"1..2"_s};
    std::uint64_t seed = 12345;
    const auto next = [&seed](int bound) {
        // Unsigned arithmetic wraps at 64 bits, so the fixed seed gives the same texts on each
        // run. The shift below drops the low bits, which repeat soonest in such a generator.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((seed >> 33) % std::uint64_t(bound));
    };
    for (int length = 1; length <= 17; ++length) {
        for (int k = 0; k < 40; ++k) {
            QString digits;
            for (int i = 0; i < length; ++i)
                digits += QChar(u'0' + next(10));
            texts.append(digits);
            // The point may land anywhere from before the first digit to after the last, hence
            // length + 1 places.
            texts.append(QString(digits).insert(next(length + 1), u'.'));
        }
    }
    for (const QString& text : texts) {
        const double quick = ValDecimal(text);
        const double general = ValDecimal(u" "_s + text);
        // Comparing bytes also tells 0.0 from -0.0, which == would not.
        EXPECT_EQ(std::memcmp(&quick, &general, sizeof quick), 0) << text.toStdString() << ": " << quick << " vs " << general;
    }
}

TEST(Val, ARadixNumberBeyondThirtyTwoBitsOverflows)
{
    // The value is 2^32, one more than &HFFFFFFFF. FAIL is reached only when Val returns without
    // throwing.
    try {
        Val(u"&H100000000");
        FAIL() << "no error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), VbError::Overflow);
    }
}

} // namespace
