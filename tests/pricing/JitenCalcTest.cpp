/*
 * Checks how price changes over time are turned into a correction rate for the date of a case. The
 * functions under test build tables of periods up to the price date, derive a rate for each period
 * from neighbouring prices, multiply the rates into a total with its formula text, and compute the
 * rate for a single case date. Three kinds of table are covered: published (calendar years), base
 * (July to June) and appraiser (yearly or half-yearly). Dates are eight-digit strings throughout,
 * and partial periods are weighted by whole months from GetMonthCount. Expected texts are compared
 * character by character, including spaces and line breaks.
 */
#include "pricing/JitenRitsu.h"
#include "pricing/JitenTotal.h"
#include "Printers.h"

#include <gtest/gtest.h>

using namespace JitenKikanTables;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// "start-end" of every row.
QStringList spans(const JitenKikanTable& table)
{
    QStringList out;
    for (const JitenKikan& k : table)
        out << k.start + "-" + k.end;
    return out;
}

// Rows from "start-end" spans with their rates.
JitenKikanTable periods(const QStringList& spans, const QList<double>& rates)
{
    // Each span is two eight-digit dates around a dash, so left(8) and mid(9) split it. The price
    // stays 0, and rates.value(i) gives 0 for a row without a rate.
    JitenKikanTable table;
    for (int i = 0; i < spans.size(); ++i)
        table.append({spans[i].left(8), spans[i].mid(9), 0, rates.value(i)});
    return table;
}

// The published example: 2021, 2022 and 2023 up to the price date 2023-09-15.
const QString kPriceDate = QStringLiteral("20230915");
JitenKikanTable publishedExample(const QList<double>& rates)
{
    return periods({"20210101-20211231", "20220101-20221231", "20230101-20230915"}, rates);
}
// The base example: July-to-June years from 2018 up to the price date 2021-03-15.
JitenKikanTable baseExample()
{
    // The first rate is 0 because a rate describes the change from the row before, and the oldest
    // row has none.
    return periods({"20180701-20190630", "20190701-20200630", "20200701-20210315"}, {0, 2.00, 1.00});
}

} // namespace

// Both dates are reduced to a month before subtracting. Days from the 16th on count as the next
// month, in February from the 15th on. So 20190320 becomes April and 20191231 becomes January
// 2020, which makes 9. For 20190214 to 20190316, February stays and March becomes April, giving 2.
// Reversed dates give a negative count, and an empty, malformed or impossible date such as 30
// February gives 0.
TEST(JitenMonthCount, CountsWholeMonthsAfterMovingLateDaysOn)
{
    struct Case {
        const char* from;
        const char* to;
        int months;
    } cases[] = {
        {"20190320", "20191231", 9},  {"20230101", "20230915", 8},  {"20190101", "20190630", 6},
        {"20230701", "20230630", 0},  {"20190215", "20190315", 0},  {"20190214", "20190316", 2},
        {"20190214", "20190301", 1},  {"20240215", "20240301", 0},  {"20240314", "20240315", 0}, // 15th moves only in February
        {"20191216", "20200101", 0},  {"20191215", "20200101", 1},  {"20191231", "20201231", 12},
        {"20230915", "20230101", -8}, {"20190230", "20190630", 0},  {"20190101", "", 0},
        {"", "20190630", 0},          {"2019010", "20190630", 0},   {"abcdefgh", "20190630", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMonthCount(c.from, c.to), c.months) << c.from << " to " << c.to;
}

TEST(JitenPeriods, PublishedAndBaseTablesRunFromTheOldestCaseToThePriceDate)
{
    // The first row starts at the beginning of the year that holds the oldest case, and the last
    // row is cut at the price date.
    EXPECT_EQ(spans(MakeKoujiKikan("20190320", "20230915")),
              QStringList({"20190101-20191231", "20200101-20201231", "20210101-20211231", "20220101-20221231",
                           "20230101-20230915"}));
    // 20 March 2019 lies in the year that began on 1 July 2018, so the base table starts one
    // calendar year earlier than the published one.
    EXPECT_EQ(spans(MakeKijunKikan("20190320", "20230915")),
              QStringList({"20180701-20190630", "20190701-20200630", "20200701-20210630", "20210701-20220630",
                           "20220701-20230630", "20230701-20230915"}));
    // every case in the price year; a case after the price date; no price date
    EXPECT_EQ(spans(MakeKoujiKikan("20230301", "20230915")), QStringList({"20230101-20230915"}));
    // A case later than the price date still yields one row, whose end lies before its start.
    // Without a price date the single row has an open end.
    EXPECT_EQ(spans(MakeKoujiKikan("20240301", "20230915")), QStringList({"20240101-20230915"}));
    EXPECT_EQ(spans(MakeKoujiKikan("20190320", "")), QStringList({"20190101-"}));
    EXPECT_EQ(spans(MakeKijunKikan("20190320", "")), QStringList({"20180701-"}));
    EXPECT_TRUE(MakeKoujiKikan("", "20230915").isEmpty());
    EXPECT_TRUE(MakeKijunKikan("", "20230915").isEmpty());
}

// The interval argument is 0 for yearly and 1 for half-yearly rows; another value gives no rows.
// The first-row argument is 0 to start on the oldest case's date and 1 to start on 1 January of
// its year. With 1, a case of 20190810 still gets the row 20190101-20190630 before its own half. A
// price date on the last day of a period closes that row without opening another, and one on 1
// January gets a row of a single day.
TEST(JitenPeriods, AppraiserTablesByIntervalAndFirstRow)
{
    struct Case {
        const char* name;
        const char* oldest;
        const char* priceDate;
        int jitenKbn, firstRowKbn;
        QStringList rows;
    } cases[] = {
        {"yearly from the oldest case", "20190320", "20230915", 0, 0,
         {"20190320-20191231", "20200101-20201231", "20210101-20211231", "20220101-20221231", "20230101-20230915"}},
        {"yearly from 1 January", "20190320", "20230915", 0, 1,
         {"20190101-20191231", "20200101-20201231", "20210101-20211231", "20220101-20221231", "20230101-20230915"}},
        {"half-yearly from the oldest case", "20190320", "20230915", 1, 0,
         {"20190320-20190630", "20190701-20191231", "20200101-20200630", "20200701-20201231", "20210101-20210630",
          "20210701-20211231", "20220101-20220630", "20220701-20221231", "20230101-20230630", "20230701-20230915"}},
        {"half-yearly, oldest case in the second half", "20190810", "20200301", 1, 0,
         {"20190810-20191231", "20200101-20200301"}},
        {"half-yearly from 1 January, oldest case in the second half", "20190810", "20200301", 1, 1,
         {"20190101-20190630", "20190701-20191231", "20200101-20200301"}},
        {"half-yearly, price date at the end of June", "20220810", "20230630", 1, 0,
         {"20220810-20221231", "20230101-20230630"}},
        {"half-yearly, price date at the end of the year", "20230301", "20231231", 1, 0,
         {"20230301-20230630", "20230701-20231231"}},
        {"yearly, price date on New Year's Day", "20230301", "20240101", 0, 0,
         {"20230301-20231231", "20240101-20240101"}},
        {"no dated case", "", "20230915", 0, 0, {}},
        {"an interval of another value", "20190320", "20230915", 2, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spans(MakeKanteishiKikan(c.oldest, c.priceDate, c.jitenKbn, c.firstRowKbn)), c.rows) << c.name;
}

// A rate is the change from the previous row's price in percent, cut towards zero at two decimals:
// 98765 after 100000 is -1.235 and gives -1.23, and 101999 gives 1.99. The first row has no
// predecessor and gets 0. A price of 0 counts as not entered, so both its own row and the row
// after it get 0.
TEST(JitenTotals, RatesFollowFromNeighbouringPrices)
{
    struct Case {
        QList<double> prices, rates;
    } cases[] = {
        {{100000, 0, 104000}, {0, 0, 0}},
        {{100000, 98765}, {0, -1.23}},
        {{100000, 102500, 104550}, {0, 2.5, 2.0}},
        {{100000, 101999}, {0, 1.99}},
    };
    for (const Case& c : cases) {
        JitenKikanTable table;
        // The rate starts at 99 so that a row the calculation fails to overwrite shows up in the
        // comparison.
        for (const double p : c.prices)
            table.append({"", "", p, 99});
        JitenTotals::CalcHendoFromKakaku(table);
        QList<double> rates;
        for (const JitenKikan& k : table)
            rates << k.rate;
        EXPECT_EQ(rates, c.rates);
    }
}

TEST(JitenTotals, PublishedTotalAndFormulaText)
{
    // Each period takes the rate of the row after it, since that rate measures the change between
    // the two. The last period has no successor and uses its own rate again, weighted by the 8
    // months from January to 15 September: 1.20 X 8/12 = 0.80. The product 1.0250 X 1.0120 X
    // 1.0080 is 1.04559…, cut to 0.0455.
    const JitenTotal t = JitenTotals::KoujiTotal(publishedExample({0, 2.50, 1.20}), kPriceDate);
    EXPECT_EQ(t.text, "( 1 + 0.0250 ) = 1.0250" + CRLF + "( 1 + 0.0120 ) = 1.0120" + CRLF
                          + "( 1 + 0.0120X8/12 ) = 1.0080" + CRLF + "(1+0.0250)X(1+0.0120)X(1+0.0080)-1 = 0.0455");
    EXPECT_DOUBLE_EQ(t.total, 4.55);

    // twelve months in the last period: no fraction; no periods: a text of zeros
    const JitenTotal whole = JitenTotals::KoujiTotal(periods({"20230101-20231231"}, {3}), "20231231");
    EXPECT_EQ(whole.text, "( 1 + 0.0300 ) = 1.0300" + CRLF + "(1+0.0300)-1 = 0.0300");
    const JitenTotal none = JitenTotals::KoujiTotal({}, kPriceDate);
    EXPECT_EQ(none.text, "( 1 + 0.0000X0/12 ) = 1.0000" + CRLF + "(1+0.0000)-1 = 0.0000");
    EXPECT_EQ(none.total, 0);
}

TEST(JitenTotals, PublishedProductLineBreaksBeforeEveryFifthFactor)
{
    QStringList rows;
    for (int y = 2017; y <= 2023; ++y)
        rows << QStringLiteral("%1").arg(y) + "0101-" + QString::number(y) + (y == 2023 ? "0915" : "1231");
    // Seven rows give seven factors, so the line breaks once, after the fourth. The last factor is
    // 1 % X 8/12, cut from 0.00666… to 0.0066.
    const JitenTotal t = JitenTotals::KoujiTotal(periods(rows, {0, 1, 1, 1, 1, 1, 1}), kPriceDate);
    EXPECT_TRUE(t.text.endsWith("(1+0.0100)X(1+0.0100)X(1+0.0100)X(1+0.0100)" + CRLF
                                + "X(1+0.0100)X(1+0.0100)X(1+0.0066)-1 = 0.0685"))
        << t.text.toStdString();
}

// The July-to-June rates are regrouped into calendar years. 2019 takes half of the 2.00 and half
// of the 1.00: 1.0100 X 1.0050 = 1.01505, cut to 0.0150. 2020 uses the last rate for both halves.
// January to 15 March 2021 is 2 months at 1.00, cut to 0.0016. The closing line multiplies these
// cut yearly values, not the exact ones.
TEST(JitenTotals, BaseTotalAndFormulaText)
{
    const JitenTotal t = JitenTotals::KijunTotal(baseExample(), "20210315");
    EXPECT_EQ(t.text, "(1+0.0200X6/12) X (1+0.0100X6/12)-1 = 0.0150" + CRLF
                          + "(1+0.0100X6/12) X (1+0.0100X6/12)-1 = 0.0100" + CRLF + "(1+0.0100X2/12)-1 = 0.0016" + CRLF
                          + "(1+0.0150) X (1+0.0100) X (1+0.0016)-1= 0.0267");
    EXPECT_NEAR(t.total, 2.67, 1e-9);
}

TEST(JitenTotals, BaseTotalAroundSevenMonthsAfterTheLastFirstOfJuly)
{
    // Both totals use the same table, so the months come from the price date passed in and not
    // from the end of the last row.
    const JitenKikanTable two = periods({"20200701-20210630", "20210701-20211231"}, {0, 1.20});
    // 31 December counts as January, which is 6 months after 1 July. They fill the second half of
    // 2021, so no factor for a new year is added.
    const JitenTotal six = JitenTotals::KijunTotal(two, "20211231");
    EXPECT_EQ(six.text, "(1+0.0120X6/12) X (1+0.0120X6/12)-1 = 0.0120" + CRLF + "(1+0.0120)-1= 0.0120");
    // 31 January counts as February, the seventh month after 1 July, so one month spills over as
    // 1.20 X 1/12 = 0.10.
    const JitenTotal seven = JitenTotals::KijunTotal(two, "20220131");
    EXPECT_EQ(seven.text, "(1+0.0120X6/12) X (1+0.0120X6/12)-1 = 0.0120" + CRLF + "(1+0.0120X1/12)-1 = 0.0010"
                              + CRLF + "(1+0.0120) X (1+0.0010)-1= 0.0130");
    EXPECT_NEAR(seven.total, 1.30, 1e-9);
}

TEST(JitenTotals, BaseTotalOfASingleOrNoPeriodNeverGoesToMinusOneHundred)
{
    // the only year factor is the months after the last 1 July
    const JitenTotal single = JitenTotals::KijunTotal(periods({"20220701-20230315"}, {0}), "20230315");
    EXPECT_EQ(single.text, "(1+0.0000X2/12)-1 = 0.0000" + CRLF + "(1+0.0000)-1= 0.0000");
    EXPECT_EQ(single.total, 0);
    const JitenTotal typed = JitenTotals::KijunTotal(periods({"20220701-20230315"}, {1.20}), "20230315");
    EXPECT_EQ(typed.text, "(1+0.0120X2/12)-1 = 0.0020" + CRLF + "(1+0.0020)-1= 0.0020");
    EXPECT_NEAR(typed.total, 0.20, 1e-9);
    // up to six months after the only 1 July: no year factor, the product is 1
    const JitenTotal halfYear = JitenTotals::KijunTotal(periods({"20220701-20230110"}, {1.20}), "20230110");
    EXPECT_EQ(halfYear.text, "-1= 0.0000");
    EXPECT_EQ(halfYear.total, 0);
    const JitenTotal empty = JitenTotals::KijunTotal({}, "20230315");
    EXPECT_EQ(empty.total, 0);
    EXPECT_EQ(empty.text, "");
}

TEST(JitenTotals, AppraiserTotalsByIntervalAndLastRow)
{
    const JitenKikanTable yearly =
        periods({"20210510-20211231", "20220101-20221231", "20230101-20230915"}, {1.0, 2.0, 3.0});
    const JitenKikanTable halves = periods({"20230101-20230630", "20230701-20230915"}, {2.0, 3.0});
    struct Case {
        const char* name;
        const JitenKikanTable& table;
        int jitenKbn, lastRowKbn;
        QString text;
        double total;
    } cases[] = {
        {"yearly, last rate prorated", yearly, 0, 0,
         "( 1 + 0.0100 ) = 1.0100" + CRLF + "( 1 + 0.0200 ) = 1.0200" + CRLF + "( 1 + 0.0300X8/12 ) = 1.0200" + CRLF
             + "(1+0.0100)X(1+0.0200)X(1+0.0200)-1 = 0.0508",
         5.08},
        {"yearly, last rate in full", yearly, 0, 1,
         "( 1 + 0.0100 ) = 1.0100" + CRLF + "( 1 + 0.0200 ) = 1.0200" + CRLF + "( 1 + 0.0300 ) = 1.0300" + CRLF
             + "(1+0.0100)X(1+0.0200)X(1+0.0300)-1 = 0.0611",
         6.11},
        {"half-yearly, last rate prorated", halves, 1, 0,
         "(1+0.0200X6/12) X (1+0.0300X2/12)-1 = 0.0150" + CRLF + "(1+0.0150)-1 = 0.0150", 1.50},
        {"half-yearly, last rate in full", halves, 1, 1,
         "(1+0.0200X6/12) X (1+0.0300)-1 = 0.0403" + CRLF + "(1+0.0403)-1 = 0.0403", 4.03},
    };
    for (const Case& c : cases) {
        const auto t = JitenTotals::KanteishiTotal(c.table, kPriceDate, c.jitenKbn, c.lastRowKbn);
        ASSERT_TRUE(t) << c.name;
        EXPECT_EQ(t->text, c.text) << c.name;
        EXPECT_NEAR(t->total, c.total, 1e-9) << c.name;
    }
    // An interval other than 0 or 1 has no total at all: the optional is empty, which differs from
    // a total of 0.
    EXPECT_FALSE(JitenTotals::KanteishiTotal(yearly, kPriceDate, 2, 0));
}

TEST(JitenRitsuCalc, CaseRatesByAdoptedMethod)
{
    // The adopted method chooses which of the three tables is read: 1 published, 2 base, 3
    // appraiser. Another value gives a rate of 0 and an empty text, even with a table filled in.
    JitenTables published;
    published.saiyo = 1;
    published.kouji = publishedExample({0, 1.50, 2.00});
    JitenTables base;
    base.saiyo = 2;
    base.kijun = baseExample();
    JitenTables yearly;
    yearly.saiyo = 3;
    yearly.kanteishi = periods({"20210510-20211231", "20220101-20221231", "20230101-20230915"}, {1.0, 2.0, 3.0});
    // A copy that differs only in the last-row setting, so the changed results can come from
    // nothing else.
    JitenTables yearlyFull = yearly;
    yearlyFull.lastRowKbn = 1;
    JitenTables halves;
    halves.saiyo = 3;
    halves.jitenKbn = 1;
    halves.kanteishi = periods({"20220101-20220630", "20220701-20221231", "20230101-20230630", "20230701-20230915"},
                               {2.0, 2.0, 3.0, 3.0});
    JitenTables otherMethod = published;
    otherMethod.saiyo = 4;

    // The period holding the case date counts only from that date on, and later periods follow as
    // further factors. For 20210510 with the published table, 10 May to 31 December is 8 months:
    // 1.50 X 8/12 = 1.00, then 1.01 X 1.02 X 1.0133… = 104.39 %. A case on the price date gets
    // exactly 100. A missing date, or one outside the table, gets 0 and no text. With the last
    // rate in full, months are measured against the period's own length, so 20230510 gives 4 of 8
    // months, 3.00 X 4/8 = 1.50.
    struct Case {
        const char* name;
        const JitenTables& t;
        const char* priceDate;
        const char* date;
        double rate;
        QString text;
    } cases[] = {
        {"published", published, "20230915", "20210510", 104.39, "(1+0.0150X8/12) X (1+0.0200) X (1+0.0200 X 8/12)"},
        {"published, on the price date", published, "20230915", "20230915", 100.00, "(1+0.0200X0/12)"},
        {"published, 1 January of an earlier year", published, "20230915", "20220101", 103.36,
         "(1+0.0200X12/12) X (1+0.0200 X 8/12)"},
        {"published, after the price date", published, "20230915", "20231001", 0, ""},
        {"published, before the oldest period", published, "20230915", "20201231", 0, ""},
        {"published, no date", published, "20230915", "", 0, ""},
        {"base", base, "20210315", "20190510", 102.17, "(1+0.0150X8/12) X (1+0.0100X12/12) X (1+0.0016)"},
        {"appraiser yearly", yearly, "20230915", "20210510", 104.73, "(1+0.0100X8/12) X (1+0.0200) X (1+0.0300X8/12)"},
        {"appraiser yearly, last rate in full", yearlyFull, "20230915", "20210510", 106.11,
         "(1+0.0100) X (1+0.0200) X (1+0.0300)"},
        {"appraiser yearly, last period in full", yearlyFull, "20230915", "20230510", 101.5, "(1+0.0300X4/8)"},
        {"appraiser half-yearly", halves, "20230915", "20220401", 103.53, "(1+0.0201X9/12) X (1+0.0200X8/8)"},
        {"another method", otherMethod, "20230915", "20210510", 0, ""},
    };
    // CalcJitenRitsu works from the case date to the price date, so the date of the case is the
    // first argument and the price date the last.
    for (const Case& c : cases) {
        const JitenRitsu r = JitenRitsuCalc::CalcJitenRitsu(c.date, c.t, c.priceDate);
        EXPECT_NEAR(r.rate, c.rate, 1e-9) << c.name;
        EXPECT_EQ(r.text, c.text) << c.name;
    }
}

// The table for the report has one row per calendar year, whichever method supplies the rates.
// These yearly values also appear as factors in the case formulas above, such as 1.50, 1.00 and
// 0.16 for the base method.
TEST(JitenRitsuCalc, ReportTableOfTheAdoptedMethod)
{
    JitenTables t;
    t.kouji = publishedExample({0, 1.50, 2.00});
    t.kijun = baseExample();
    t.kanteishi = periods({"20220101-20220630", "20220701-20221231", "20230101-20230630", "20230701-20230915"},
                          {2.0, 2.0, 3.0, 3.0});
    // The lambda holds t by reference, so each call overwrites the settings of the one before, and
    // a table replaced between calls is used from then on.
    auto rows = [&](int saiyo, int jitenKbn, int lastRowKbn, const char* priceDate) {
        t.saiyo = saiyo;
        t.jitenKbn = jitenKbn;
        t.lastRowKbn = lastRowKbn;
        QStringList out;
        for (const JitenKikan& k : JitenRitsuCalc::MakeHendoArray(t, priceDate))
            out << k.start + "-" + k.end + " " + QString::number(k.rate, 'f', 2);
        return out;
    };
    // The published rates move up one row, so 2021 shows the 1.50 stored with 2022, and 2023 shows
    // 2.00 X 8/12 = 1.33.
    EXPECT_EQ(rows(1, 0, 0, "20230915"),
              QStringList({"20210101-20211231 1.50", "20220101-20221231 2.00", "20230101-20230915 1.33"}));
    EXPECT_EQ(rows(2, 0, 0, "20210315"),
              QStringList({"20190101-20191231 1.50", "20200101-20201231 1.00", "20210101-20210315 0.16"}));
    // Half-years are joined into years: 1.01 X 1.01 gives 2.01 for 2022. For 2023, 1.015 X 1.005
    // gives 2.00, or 1.015 X 1.03 gives 4.54 with the last rate in full.
    EXPECT_EQ(rows(3, 1, 0, "20230915"), QStringList({"20220101-20221231 2.01", "20230101-20230915 2.00"}));
    EXPECT_EQ(rows(3, 1, 1, "20230915"), QStringList({"20220101-20221231 2.01", "20230101-20230915 4.54"}));
    t.kanteishi = periods({"20220101-20221231", "20230101-20230915"}, {2.0, 3.0});
    EXPECT_EQ(rows(3, 0, 0, "20230915"), QStringList({"20220101-20221231 2.00", "20230101-20230915 2.00"}));
    EXPECT_EQ(rows(3, 0, 1, "20230915"), QStringList({"20220101-20221231 2.00", "20230101-20230915 3.00"}));
    // Method 0 means none is adopted, so the result is empty although all three tables hold rows.
    EXPECT_TRUE(rows(0, 0, 0, "20230915").isEmpty());
}
