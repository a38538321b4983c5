/*
 * Checks the observable behaviour of Variant and of the number formatting beneath it. The tests
 * run from identity and copying, through text set in place, to conversions into integers,
 * currency, dates and text. Most walk a table of inputs with expected results. Failures are
 * expected as raised errors, which errorOf runs a lambda to catch, so a conversion out of range
 * must raise and not return a clamped value. The tests share no state and may run in any order.
 */
#include "ErrorOf.h"
#include "platform/Variant.h"
#include "platform/VbError.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

TEST(Variant, KeepsEmptyNullZeroAndEmptyTextApart)
{
    // Empty converts quietly, to 0 and to "", while Null raises for both. Comparing must therefore
    // look at the kind first: a comparison by converted value would make empty equal to zero and
    // to the empty text.
    const Variant empty, null = Variant::null(), zero(std::int16_t(0)), text{QString()};
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(null.isNull());
    EXPECT_NE(empty, null);
    EXPECT_NE(empty, zero);
    EXPECT_NE(empty, text);
    EXPECT_NE(zero, Variant(std::int32_t(0)));  // the kind is part of the value
    EXPECT_EQ(empty.toDouble(), 0);
    EXPECT_EQ(empty.toString(), "");
    EXPECT_EQ(errorOf([&] { null.toDouble(); }), VbError::InvalidUseOfNull);
    EXPECT_EQ(errorOf([&] { null.toString(); }), VbError::InvalidUseOfNull);
}

// Every kind copied and moved over every kind keeps its kind and value; the source of a copy is
// unchanged, and a value assigned to itself stays.
TEST(Variant, CopiesAndMovesKeepKindAndValueOverAnyKind)
{
    // No NaN may join this list: the checks below compare with EXPECT_EQ, and a NaN is unequal
    // even to its own copy.
    const QList<Variant> kinds{
        Variant(), Variant::null(), Variant(true), Variant(std::uint8_t(200)), Variant(std::int16_t(-7)),
        Variant(std::int32_t(123456)), Variant(1.5f), Variant(-2.25), Variant(Currency::fromRaw(-12345678901)),
        Variant(Variant::DateValue{45000.5}), Variant(QStringLiteral("土地 %1").arg(42)), Variant(QString()),
    };
    for (const Variant& from : kinds) {
        for (const Variant& over : kinds) {
            const std::string what = from.debugText().toStdString() + " over " + over.debugText().toStdString();
            // The target starts out holding the other kind, so the assignment has to give up the
            // old content as well as take the new, for example a number arriving over a text.
            Variant copied = over;
            copied = from;
            EXPECT_EQ(copied.type(), from.type()) << what;
            EXPECT_EQ(copied, from) << what;
            // The move takes from a copy, because `from` belongs to the list and is still needed
            // by the later rounds.
            Variant source = from;
            Variant moved = over;
            moved = std::move(source);
            EXPECT_EQ(moved, from) << what;
            // A value that was just moved into serves as the source of the next move, so it must
            // own its content completely.
            Variant built(std::move(moved));
            EXPECT_EQ(built, from) << what;
        }
        // Written down before the copy is changed; comparing `from` with itself afterwards would
        // not notice a text changed through shared data.
        const QString was = from.debugText();
        Variant taken = from;
        taken.setText(u"取込");
        EXPECT_EQ(taken, Variant(QStringLiteral("取込"))) << was.toStdString();
        EXPECT_EQ(from.debugText(), was) << "a text set into a copy leaves the original";
        Variant self = from;
        // Through the alias, source and target are one object. An assignment that dropped its old
        // content before reading the new would lose the value here.
        const Variant& alias = self;
        self = alias;
        EXPECT_EQ(self, from) << from.debugText().toStdString();
    }
    // A copy of a text shares nothing that a change of the copy could reach.
    Variant text(QStringLiteral("元"));
    const Variant kept = text;
    text = Variant(QStringLiteral("変"));
    EXPECT_EQ(kept, Variant(QStringLiteral("元")));
    EXPECT_NE(Variant(std::nan("")), Variant(std::nan(""))) << "a NaN equals nothing";
}

// A text set into a value's own text reuses its room, from another text or from a part of itself;
// a text that other values share, or that has no room, is replaced.
TEST(Variant, SetTextWritesIntoItsOwnTextOnly)
{
    const struct {
        QString text;
        bool fits;
    } cases[] = {{QStringLiteral("一二三"), true}, {QString(), true}, {QStringLiteral("一二三四五六七八"), true},
                 {QString(9, u'長'), false}};
    for (const auto& c : cases) {
        Variant own(QString(8, u'地'));
        // The address of the first character stands for the buffer. If it is the same after
        // setText, the text was written in place. With room for 8 characters, texts of 3, 0 and 8
        // fit and one of 9 needs a new buffer.
        const QChar* room = own.stringIf()->constData();
        own.setText(c.text);
        EXPECT_EQ(own, Variant(c.text)) << c.text.toStdString();
        EXPECT_EQ(own.stringIf()->constData() == room, c.fits) << c.text.toStdString();
    }
    Variant own(QStringView(u"〇一二三四五").toString());
    // Source and target overlap: characters 2 to 4 move to 0 to 2 within the same buffer, so the
    // copying must bear overlap and must not clear the text first.
    own.setText(QStringView(*own.stringIf()).sliced(2, 3));
    EXPECT_EQ(own, Variant(QStringLiteral("二三四")));
    const Variant shared = own;
    own.setText(u"別");
    EXPECT_EQ(shared, Variant(QStringLiteral("二三四")));
    EXPECT_EQ(own, Variant(QStringLiteral("別")));
}

TEST(Variant, IntegerConversionsRoundHalfToEvenAndCheckRange)
{
    struct Case { Variant in; int expect; };
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, for a Double, a text and a
    // Currency alike. Currency counts ten-thousandths, so raw 25000 is 2.5. The lowest Long is
    // written as a subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {"1,234", 1234}, {" 7 ", 7}, {"3.5", 4},
        {true, -1}, {Currency::fromRaw(25000), 2}, {Currency::fromRaw(35000), 4}, {Variant(), 0},
        {std::uint8_t(255), 255}, {std::int16_t(-32768), -32768}, {std::int32_t(-2147483647 - 1), -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.in.toLong(), c.expect) << c.in.toString().toStdString();

    // The range is checked after rounding: the tie goes to the even 2147483648, one past the
    // largest Long.
    EXPECT_EQ(errorOf([] { Variant(2147483647.5).toLong(); }), VbError::Overflow);
    EXPECT_EQ(errorOf([] { Variant(32768).toInteger(); }), VbError::Overflow);
    EXPECT_EQ(errorOf([] { Variant(256).toByte(); }), VbError::Overflow);
    EXPECT_EQ(errorOf([] { Variant("abc").toLong(); }), VbError::TypeMismatch);
    // An empty text is no number, unlike the empty Variant, which gives 0 in the table above.
    EXPECT_EQ(errorOf([] { Variant("").toLong(); }), VbError::TypeMismatch);
    // a number written past the double range overflows, one too small to hold is 0
    EXPECT_EQ(errorOf([] { Variant("1e999").toDouble(); }), VbError::Overflow);
    EXPECT_EQ(errorOf([] { Variant("-1,000e400").toDouble(); }), VbError::Overflow);
    EXPECT_EQ(Variant("1e-999").toDouble(), 0.0);
    EXPECT_EQ(Variant("+.5e1").toDouble(), 5.0);
}

TEST(Variant, NumericText)
{
    struct Case { const char* text; bool numeric; };
    const Case cases[] = {{"12", true}, {"-1.5", true}, {"1e3", true}, {".5", true}, {"1,000", true},
                          {"", false}, {"abc", false}, {"1.2.3", false}, {"-", false}, {"inf", false}, {"1e999", false}};
    for (const auto& c : cases)
        EXPECT_EQ(Variant(c.text).isNumeric(), c.numeric) << c.text;
}

TEST(Variant, TextOfNumbersAndDates)
{
    EXPECT_EQ(Variant(0.1).toString(), "0.1");
    // A Double shows at most 15 significant digits. 1E+20 would need 21 digits and so takes the
    // exponent form.
    EXPECT_EQ(Variant(1.0 / 3).toString(), "0.333333333333333");
    EXPECT_EQ(Variant(123.0).toString(), "123");
    EXPECT_EQ(Variant(1e20).toString(), "1E+20");
    EXPECT_EQ(Variant(-0.0).toString(), "0");
    // A Single is cut to 7 digits. Widened to Double and printed with 15, it would read
    // 0.100000001490116.
    EXPECT_EQ(Variant(0.1f).toString(), "0.1");
    EXPECT_EQ(Variant(false).toString(), "False");
    EXPECT_EQ(Variant(Variant::DateValue{45658}).toString(), "2025/01/01");
    // The fraction of a serial is the time of day, so noon adds 0.5 to day 45658.
    EXPECT_EQ(Variant("2025/01/01 12:00").toDate().serial, 45658.5);
    EXPECT_EQ(errorOf([] { Variant("そのうち").toDate(); }), VbError::TypeMismatch);
}

TEST(Variant, CurrencyFromTextIsDecimalExact)
{
    // In ten-thousandths the inputs are 1.5, 2.5 and 2.51. The tie has to be judged on the decimal
    // digits, since 0.00015 has no exact double and could fall on either side of the half.
    EXPECT_EQ(Variant("0.00015").toCurrency().raw(), 2);   // decimal tie goes to even
    EXPECT_EQ(Variant("0.00025").toCurrency().raw(), 2);
    EXPECT_EQ(Variant("0.000251").toCurrency().raw(), 3);
    EXPECT_EQ(Variant("-12,345.6789").toCurrency().raw(), -123456789);
    EXPECT_EQ(Variant("1e2").toCurrency().raw(), 1000000);
}

TEST(Variant, DatesOutsideTheDateRangeOverflow)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { Variant in; const char* text; }; // text "" : overflow
    // Serial -657434 is the first day allowed and 2958465 the last. The last day counts up to its
    // end, so 2958465.5 passes and 2958466 does not; half a day below the first already overflows.
    const Case cases[] = {
        {1e308, ""}, {-1e308, ""}, {inf, ""}, {-inf, ""}, {nan, ""}, {"1e308", ""},
        {-657434.0, "0100/01/01"}, {-657435.0, ""}, {-657434.5, ""},
        {2958465.5, "9999/12/31 12:00:00"}, {2958466.0, ""}, {"0100/01/01", "0100/01/01"}, {"0099/12/31", ""},
        {Variant::DateValue{1e308}, ""}, {Variant::DateValue{nan}, ""}, {Variant::DateValue{0}, "1899/12/30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases); // the text of some of them overflows
        if (*c.text == 0) {
            EXPECT_EQ(errorOf([&] { c.in.toDate(); }), VbError::Overflow);
            if (c.in.isNumber()) {
                // A DateValue can be built around a bad serial without passing through toDate, so
                // the conversion to text has to check the range itself.
                EXPECT_EQ(errorOf([&] { Variant(Variant::DateValue{c.in.toDouble()}).toString(); }), VbError::Overflow);
            }
        } else {
            EXPECT_EQ(Variant(c.in.toDate()).toString(), c.text);
        }
    }
}

TEST(Variant, NumberTextIsPrintfsGeneralFormInCapitals)
{
    // The text of a Double and a Single is what "%.15G" and "%.7G" print (a tie rounds away from
    // zero), "-0" as "0".
    std::vector<double> values{0.0, -0.0, 0.5, -12.5, 1e15, 1e-4, 9.99999999999999e-5, 123456789012345.6,
                               1.0 / 3, 2.0 / 3, 1e20, -1.5e-300, 5e-324, std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), 0.1 + 0.2, 999999999999999.5,
                               12345678901234.5, -98765432109876.5, 147274.25, 1200000, 12000000, 1e14};
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    QRandomGenerator random(15);
    for (int i = 0; i < 20000; ++i) {
        // Random bits reach any exponent, subnormal numbers, infinities and NaNs.
        values.push_back(std::bit_cast<double>(random.generate64()));
        // Eighths between -50000 and 200000 bring exact ties: 147274.25 cut to 7 digits lies
        // midway between 147274.2 and 147274.3.
        values.push_back(double(random.bounded(2000000)) / 8 - 50000);
        // Sizes from below 2^-60 up to 2^59 cross both points where the general form switches to
        // an exponent, 1e-4 and 1e15.
        values.push_back(std::ldexp(random.generateDouble(), random.bounded(-60, 60)));
    }
    for (const double d : values) {
        for (const int digits : {15, 7}) {
            QString printed = QString::asprintf("%.*G", digits, d);
            if (printed == QLatin1String("-0"))
                printed = QStringLiteral("0");
            char text[kNumberChars];
            // formatVbNumber returns the length it wrote, and the text is taken by that count, not
            // up to a terminator.
            ASSERT_EQ(QString::fromLatin1(text, formatVbNumber(d, digits, text)), printed) << printed.toStdString();
            if (digits == 15) {
                ASSERT_EQ(Variant(d).toString(), printed);
            }
        }
    }
}
