/*
 * Checks the rent sheet's calculator: single formulas, the order of announcements, the floor
 * totals of row 8, failing results and the formula texts. reset() gives a cleared sheet with both
 * switches on; preset() puts values in with the calculator off, while store() on its own lets the
 * rules run. Data goes from the floor rows to row 8, then to the annual rent, income and expenses,
 * and down to the land price, and the tests enter that chain at different points. Unlike the cost
 * sheet, storing a value that is already there starts nothing, so what was preset before an edit
 * matters.
 */
#include "income_cost/CalcShuekiChoku.h"
#include "records/RecordAccess.h"
#include "IncomeCostTestSupport.h"
#include "foundation/StoredNumber.h"

#include <QElapsedTimer>

namespace {

// A cleared sheet (defaults, every derived field 0) with the calculator on.
struct Choku : ::testing::Test {
    CalcShuekiChoku sheet;
    Events events{sheet};

    void SetUp() override { reset(); }
    void reset()
    {
        // Off while Clear stores the defaults, so no rule runs on a half-cleared row. Both
        // switches are set again because a test may have turned them off, and the events are
        // dropped last so that the test starts with none.
        sheet.CalcEnable(false);
        sheet.Clear();
        sheet.CalcEnable(true);
        sheet.AutoCalcShuekiTotal(true);
        events.take();
    }
    // Stores the values with the calculator off, as a loaded row holds them.
    void preset(const Stores& values)
    {
        // With the calculator off a store leaves the results as they are, which lets a test set up
        // a row whose results disagree with its inputs. It ends with the calculator on, whatever
        // it was before.
        sheet.CalcEnable(false);
        store(sheet, values);
        sheet.CalcEnable(true);
    }
    double num(const char* field) const { return RecordAccess::Value(sheet, field).toDouble(); }
};

struct Figure {
    const char* what;
    Stores inputs;
    QList<std::pair<const char*, std::optional<double>>> expected; // none: no figure
};

} // namespace

TEST_F(Choku, DerivedFieldsFollowTheirInputs)
{
    // 2500 × 102 ÷ 100 = 2550, and 2550 × 100 ÷ 95 = 2684.2, kept as 2684; the rent of 2000 goes
    // the same way to 2147. Striking out the area factor sets it to 0 and drops it from the
    // formula, leaving 2550, while a typed 0 without the mark turns back into 100.
    const Stores rents = {{"F_JISSHITSU1", 2500}, {"F_SHIHARAI1", 2000}, {"F_JITEN1", 102}, {"F_CHIIKI1", 95}};
    // With q = 1.01 ÷ 1.05: F_ALPHA is q × (1 − q^50) ÷ (1 − q^51) = 0.9558, F_KUTAI is 0.04 ÷ (1
    // − q^50) = 0.0467 and F_SETSUBI is 0.04 ÷ (1 − q^15) = 0.0906. F_B is what F_A leaves of 100,
    // and F_SHOKAN weighs the two: 0.0467 × 0.7 + 0.0906 × 0.3 = 0.05987, stored as 0.0599.
    const Stores capitalisation = {{"F_R", 5}, {"F_G", 1}, {"F_M", 1}, {"F_NA", 50}, {"F_NB", 15}, {"F_A", 70}};
    // Parking counts in the investment but not in row 8: (1000 + 150) × 200000 × 1.03 = 236900000
    // becomes 237000000. Taxes: 237000000 × 0.6 × 0.0141 = 2005020, cut to 2005000. Land price:
    // 10000000 − 3000000 = 7000000, × 0.95 = 6650000, ÷ 0.04 = 166250000, ÷ 200 = 831250, which
    // becomes 831000. A zero divisor gives no figure, except where the sheet defines 0, as for a
    // base rate of 0.
    const Figure figures[] = {
        {"trial rents", rents, {{"F_SHISANJISSHITSU1", 2684}, {"F_SHISANSHIHARAI1", 2147}}},
        {"area factor struck out", rents + Stores{{"F_CHIIKISLASH1", 1}},
         {{"F_SHISANJISSHITSU1", 2550}, {"F_SHISANSHIHARAI1", 2040}, {"F_CHIIKI1", 0}}},
        {"zero circumstance correction: a division by 0", rents + Stores{{"F_JIJYO1", 0}},
         {{"F_SHISANJISSHITSU1", std::nullopt}, {"F_SHISANSHIHARAI1", std::nullopt}}},
        {"area factor 0 goes back to 100", rents + Stores{{"F_CHIIKI1", 0}}, {{"F_CHIIKI1", 100}, {"F_SHISANJISSHITSU1", 2550}}},
        {"case 3 on its own", {{"F_JISSHITSU3", 1000}, {"F_TATE3", 80}}, {{"F_SHISANJISSHITSU3", 1250}, {"F_SHISANJISSHITSU1", 0}}},
        {"effective area and rent", {{"F_YUKAM2_1", 100}, {"F_YUKOU1", 85.55}, {"F_SHIHARAIM2_1", 1234.5}},
         {{"F_YUKOUM2_1", 85.6}, {"F_SHIHARAI_1", 105673}}},
        {"deposit and key money of a row", {{"F_SHIHARAI_4", 1000.5}, {"F_HOSHO_MONTH4", 3}, {"F_KENRI_MONTH4", 2}},
         {{"F_HOSHO4", 3002}, {"F_KENRI4", 2001}}},
        {"key-money rate", {{"F_SHOKYAKUNEN", 10}, {"F_UNYO_RIMAWARI", 5}}, {{"F_KENRI_RITSU", 0.1295}}},
        {"key-money rate at 0 %", {{"F_SHOKYAKUNEN", 10}, {"F_UNYO_RIMAWARI", 5}, {"F_UNYO_RIMAWARI", 0}}, {{"F_KENRI_RITSU", 0}}},
        {"key-money rate without a term: k is 0, the rate is y",
         {{"F_SHOKYAKUNEN", 10}, {"F_UNYO_RIMAWARI", 5}, {"F_SHOKYAKUNEN", 0}, {"F_KENRI8", 1000000}},
         {{"F_KENRI_RITSU", 0.05}, {"F_UNYOEKI", 50000}, {"F_SOU_SHUEKI", 50000}}},
        {"an unfilled sheet with only the lives typed: nothing by nothing", {{"F_NA", 50}, {"F_NB", 15}, {"F_M", 1}},
         {{"F_ALPHA", 0}, {"F_KUTAI", 0}, {"F_SETSUBI", 0}}},
        {"capitalisation", capitalisation,
         {{"F_ALPHA", 0.9558}, {"F_KUTAI", 0.0467}, {"F_SETSUBI", 0.0906}, {"F_RIMAWARI", 4}, {"F_B", 30}, {"F_SHOKAN", 0.0599},
          {"F_MISHUTOCHI_JUNSHUEKI_RITSU", 0.9558}}},
        {"frame without rent change", {{"F_R", 5}, {"F_NA", 50}}, {{"F_KUTAI", 0.0548}}},
        {"base rate 0", capitalisation + Stores{{"F_R", 0}}, {{"F_KUTAI", 0}, {"F_SETSUBI", 0}}},
        {"r equal to g: a division by 0", {{"F_R", 3}, {"F_G", 3}, {"F_MISHUTOCHI_JUNSHUEKI", 50000}},
         {{"F_RIMAWARI", 0}, {"F_TOCHI_SHUEKI", std::nullopt}}},
        {"r equal to g before the land income", {{"F_R", 3}, {"F_G", 3}, {"F_M", 1}, {"F_NA", 50}},
         {{"F_ALPHA", std::nullopt}, {"F_KUTAI", std::nullopt}}},
        {"investment with a parking row",
         {{"F_KUBUN2", "駐車"}, {"F_YUKAM2_2", 150}, {"F_TOUSHI_M2", 200000}, {"F_NOBEM2_YUKO", 1000}, {"F_KANRI", 3}},
         {{"F_TOUSHI", 237000000}, {"F_YUKAM2_8", 0}}},
        {"building taxes", {{"F_TOUSHI", 237000000}, {"F_KOUSO_TATE_RITSU1", 60}, {"F_KOUSO_TATE_RITSU2", 14}}, {{"F_KOUSO_TATE", 1990800}}},
        {"building taxes cut to hundreds",
         {{"F_TOUSHI", 237000000}, {"F_KOUSO_TATE_RITSU1", 60}, {"F_KOUSO_TATE_RITSU2", 14.1}}, {{"F_KOUSO_TATE", 2005000}}},
        {"no land area: divisions by 0", {{"F_ETC_SHUNYU", 1000}, {"F_ETC_HIYOU", 300}},
         {{"F_SOU_SHUEKI", 1000}, {"F_SOU_SHUEKI_M2", std::nullopt}, {"F_SOU_HIYOUM2", std::nullopt}, {"F_KEIHI_RITSU", std::nullopt},
          {"F_JUN_SHUEKI", 700}}},
        {"annual rent", {{"F_SHIHARAI_8", 1001}}, {{"F_NEN_SHIHARAI", 12012}, {"F_SOU_SHUEKI", 12012}}},
        {"tie at the fifth decimal", {{"F_KUTAI", 0.03125}, {"F_A", 100}}, {{"F_SHOKAN", 0.0312}}},
        {"above the tie", {{"F_KUTAI", 0.03126}, {"F_A", 100}}, {{"F_SHOKAN", 0.0313}}},
        {"down to the land price",
         {{"F_CHISEKI", 200}, {"F_ETC_SHUNYU", 10000000}, {"F_ETC_HIYOU", 3000000}, {"F_R", 5}, {"F_G", 1}, {"F_ALPHA", 0.95}},
         {{"F_SOU_SHUEKI_M2", 50000}, {"F_KEIHI_RITSU", 30}, {"F_TOCHI_JUN_SHUEKI", 7000000}, {"F_MISHUTOCHI_JUNSHUEKI", 6650000},
          {"F_MISHUTOCHI_JUNSHUEKI_M2", 33250}, {"F_TOCHI_SHUEKI", 166250000}, {"F_TOCHI_SHUEKIM2", 831000}}},
    };
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.what);
        reset();
        // Stored in list order with the rules running. A list may name a field twice, as
        // F_UNYO_RIMAWARI 5 and then 0, to check that an earlier result is replaced and not left
        // standing.
        store(sheet, f.inputs);
        for (const auto& [field, value] : f.expected)
            expectFigure(RecordAccess::Value(sheet, field), value, field);
    }
}

TEST_F(Choku, EventsArriveDeepestFirstAndOnlyOnAChange)
{
    const Stores capitalisation = {{"F_R", 5}, {"F_M", 1}, {"F_NA", 50}, {"F_NB", 15}, {"F_A", 70}, {"F_B", 30}};
    // A result that keeps its value is named but starts no chain. F_A = 70 on a cleared sheet
    // changes F_B to 30, which runs F_SHOKAN, and then F_A's own rule runs F_SHOKAN again; with
    // F_B preset to 30, just the second run remains.
    const struct {
        const char* what;
        Stores before; // stored with the calculator off
        Stores edit;
        const char* events;
    } cases[] = {
        {"unchanged value", {}, {{"F_JIJYO1", 100}}, ""},
        {"unchanged total", {{"F_SHIHARAI_8", 1000}}, {{"F_SHIHARAI_8", 1000}}, ""},
        {"slash mark", {}, {{"F_CHIIKISLASH1", 1}}, "F_CHIIKI1 F_SHISANJISSHITSU1 F_SHISANSHIHARAI1"},
        {"period without income on a sheet without rates: 0 as before", {}, {{"F_M", 1}}, "F_ALPHA"},
        {"period without income while r = g: no figure", {{"F_R", 3}, {"F_G", 3}}, {{"F_M", 1}},
         "F_MISHUTOCHI_JUNSHUEKI_M2 F_TOCHI_SHUEKIM2 F_TOCHI_SHUEKI F_MISHUTOCHI_JUNSHUEKI F_MISHUTOCHI_JUNSHUEKI_RITSU F_ALPHA"},
        {"period without income", {{"F_R", 5}}, {{"F_M", 1}}, "F_ALPHA"},
        {"frame share with a new equipment share", {}, {{"F_A", 70}}, "F_SHOKAN F_B F_SHOKAN"},
        {"frame share with the equipment share in place", {{"F_B", 30}}, {{"F_A", 70}}, "F_B F_SHOKAN"},
        {"rent change", capitalisation, {{"F_G", 1}},
         "F_MISHUTOCHI_JUNSHUEKI F_MISHUTOCHI_JUNSHUEKI_RITSU F_ALPHA F_TATE_JUN_SHUEKI F_SHOKAN F_KUTAI "
         "F_TATE_JUN_SHUEKI F_SHOKAN F_SETSUBI F_TOCHI_SHUEKI F_RIMAWARI"},
        {"monthly rent total", {{"F_SHIHARAI_8", 1000}}, {{"F_SHIHARAI_8", 1001}},
         "F_KEIHI_RITSU F_SOU_SHUEKI_M2 F_SHUZEN F_KUSHITSU F_MISHUTOCHI_JUNSHUEKI F_TOCHI_JUN_SHUEKI F_JUN_SHUEKI F_SOU_SHUEKI "
         "F_IJIKANRI F_NEN_SHIHARAI"}, // no land area: the rents per ㎡ and the expense ratio have no figure
        {"text of a row (floor total)", {}, {{"F_KUBUN1", "事務所"}},
         "F_YUKAM2_8 F_YUKOUM2_8 F_SHIHARAI_8 F_HOSHO8 F_KENRI8 F_YUKOU8 F_TOUSHI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        preset(c.before);
        store(sheet, c.edit);
        EXPECT_EQ(events.take(), split(c.events));
    }
}

// A result that stays without a figure is announced again each time its rule runs, as a result
// that keeps its value is and as the other sheets announce theirs.
TEST_F(Choku, AResultStayingWithoutAFigureIsAnnouncedAgain)
{
    store(sheet, {{"F_ETC_SHUNYU", 1000}}); // no land area: the income per ㎡ has no figure
    ASSERT_TRUE(RecordAccess::Value(sheet, "F_SOU_SHUEKI_M2").isNull());
    events.take();
    // A new input value is needed, since storing 1000 again would start no rule.
    store(sheet, {{"F_ETC_SHUNYU", 2000}});
    EXPECT_TRUE(RecordAccess::Value(sheet, "F_SOU_SHUEKI_M2").isNull());
    EXPECT_TRUE(events.take().contains(QStringLiteral("F_SOU_SHUEKI_M2")));
}

TEST_F(Choku, CalculatorOffOnlyStores)
{
    sheet.CalcEnable(false);
    sheet.COLDATA("F_SHIHARAI_8", 1000);
    sheet.CalcEnable(true);
    EXPECT_EQ(num("F_NEN_SHIHARAI"), 0);
    // The same value is no change, so the annual rent stays at 0 even with the calculator on; 1001
    // is a change and gives 1001 × 12 = 12012. Repeating a value that was entered while the
    // calculator was off does not catch up on its results.
    sheet.COLDATA("F_SHIHARAI_8", 1000);
    EXPECT_EQ(num("F_NEN_SHIHARAI"), 0);
    sheet.COLDATA("F_SHIHARAI_8", 1001);
    EXPECT_EQ(num("F_NEN_SHIHARAI"), 12012);
}

TEST_F(Choku, FloorTotalCountsRowsByKindAndFloors)
{
    // A row counts once per floor from F_SHITA to F_UE: 2 to 5 is four floors, so 100 ㎡ becomes
    // 400. A lump-sum row (一括) counts once whatever its floors, a parking row (駐車) not at all. A
    // reversed range or a 0 at either end counts once too. Two rows: 2 × 100 + 50 = 250 and 2 × 80
    // + 45 = 205, so the ratio is 82 %.
    const struct {
        const char* what;
        Stores rows;
        double floor, effective, rent, deposit, keyMoney, ratio;
    } cases[] = {
        {"office on floors 2 to 5", {{"F_KUBUN1", "事務所"}, {"F_SHITA1", 2}, {"F_UE1", 5}}, 400, 340, 400000, 4000000, 0, 85},
        {"lump sum", {{"F_KUBUN1", "一括"}, {"F_SHITA1", 2}, {"F_UE1", 5}}, 100, 85, 100000, 1000000, 0, 85},
        {"parking", {{"F_KUBUN1", "駐車"}, {"F_SHITA1", 2}, {"F_UE1", 5}}, 0, 0, 0, 0, 0, 0},
        {"floors 3 to 3", {{"F_SHITA1", 3}, {"F_UE1", 3}}, 100, 85, 100000, 1000000, 0, 85},
        {"floors 5 to 2", {{"F_SHITA1", 5}, {"F_UE1", 2}}, 100, 85, 100000, 1000000, 0, 85},
        {"floors 0 to 4", {{"F_SHITA1", 0}, {"F_UE1", 4}}, 100, 85, 100000, 1000000, 0, 85},
        {"floors 4 to 0", {{"F_SHITA1", 4}, {"F_UE1", 0}}, 100, 85, 100000, 1000000, 0, 85},
        {"two rows", {{"F_SHITA1", 1}, {"F_UE1", 2}, {"F_YUKAM2_2", 50}, {"F_YUKOUM2_2", 45}, {"F_SHITA2", 3}, {"F_UE2", 3},
                      {"F_YUKOUM2_1", 80}, {"F_SHIHARAI_1", 0}, {"F_HOSHO1", 0}},
         250, 205, 0, 0, 0, 82},
        {"a third", {{"F_KUBUN1", "一括"}, {"F_YUKAM2_1", 3}, {"F_YUKOUM2_1", 1}, {"F_SHIHARAI_1", 0}, {"F_HOSHO1", 0}},
         3, 1, 0, 0, 0, 33.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        preset({{"F_YUKAM2_1", 100}, {"F_YUKOUM2_1", 85}, {"F_SHIHARAI_1", 100000}, {"F_HOSHO1", 1000000}, {"F_KENRI1", 0}});
        // Laid over the base row just preset, so a case names just what differs from it. Neither
        // call runs a rule, which is why the total is asked for next.
        preset(c.rows);
        sheet.ExecShuekiTotal();
        EXPECT_DOUBLE_EQ(num("F_YUKAM2_8"), c.floor);
        EXPECT_DOUBLE_EQ(num("F_YUKOUM2_8"), c.effective);
        EXPECT_DOUBLE_EQ(num("F_SHIHARAI_8"), c.rent);
        EXPECT_DOUBLE_EQ(num("F_HOSHO8"), c.deposit);
        EXPECT_DOUBLE_EQ(num("F_KENRI8"), c.keyMoney);
        EXPECT_DOUBLE_EQ(num("F_YUKOU8"), c.ratio);
    }
    // a row is added once per floor, not multiplied: seven additions of 50.1 end one unit above 350.7
    reset();
    preset({{"F_YUKAM2_1", 50.1}, {"F_SHITA1", 1}, {"F_UE1", 7}});
    sheet.ExecShuekiTotal();
    EXPECT_EQ(num("F_YUKAM2_8"), 350.70000000000005);
}

// A floor row's range of any size: the sums are the floor-by-floor tally of the row (an uneven
// figure, so that a product would differ from it), without a step per floor; a range past billions
// of floors ends at once, a sum past the money range has no figure.
TEST_F(Choku, AFloorRangeOfAnySizeSumsAsTheFloorByFloorTally)
{
    const Stores row = {{"F_YUKAM2_1", 50.1}, {"F_YUKOUM2_1", 42.58}, {"F_SHIHARAI_1", 12345.67}, {"F_HOSHO1", 1000000}};
    // Text as an end leaves no range and counts once; 1.5 becomes 2, so 1.5 to 9 is eight floors.
    // The last range has 2 × 2147483646 + 1 = 4294967293 floors, more than a signed 32-bit integer
    // holds, hence the qint64.
    const struct {
        Variant lowest, highest;
        qint64 floors;
    } cases[] = {
        {1, 7, 7},       {2, 5, 4},          {-3, 3, 7},           {1, 1000, 1000}, {3, 3, 1},
        {5, 2, 1},       {QStringLiteral("abc"), 3, 1},   {1.5, 9, 8},          {1, 2000000000, 2000000000},
        {-2147483646, 2147483646, 4294967293LL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lowest.toString().toStdString() + " to " + c.highest.toString().toStdString());
        reset();
        preset(row + Stores{{"F_SHITA1", c.lowest}, {"F_UE1", c.highest}});
        QElapsedTimer clock;
        clock.start();
        sheet.ExecShuekiTotal();
        // The time limit is there to catch a step per floor at the ranges in the billions.
        EXPECT_LT(clock.elapsed(), 1000);
        for (const auto& [field, value] : row) {
            // Row 1's column name with its last digit replaced by 8: F_YUKAM2_1 becomes
            // F_YUKAM2_8.
            const QString total = field.chopped(1) + u'8';
            SCOPED_TRACE(total.toStdString());
            double tally = 0;
            // Up to 1000 floors the test repeats the additions and asks for the very same Double,
            // since repeated adding of 50.1 can differ from one product. Beyond that it compares
            // with the product to one part in a million, or expects Null if the product does not
            // fit a stored number.
            if (c.floors <= 1000) {
                for (qint64 i = 0; i < c.floors; ++i)
                    tally += value.toDouble();
                EXPECT_EQ(num(total.toLatin1().constData()), tally);
            } else if (const double product = value.toDouble() * double(c.floors); StoredNumber::Holds(product)) {
                EXPECT_NEAR(num(total.toLatin1().constData()) / product, 1, 1e-6); // the tally's own rounding
            } else {
                EXPECT_TRUE(RecordAccess::Value(sheet, total).isNull()) << RecordAccess::Value(sheet, total).toString().toStdString();
            }
        }
    }
}

TEST_F(Choku, FloorTotalSwitches)
{
    // Off: a row edit computes the row, the total waits for ExecShuekiTotal.
    sheet.AutoCalcShuekiTotal(false);
    // The ratio goes in first, so the area store computes 100 × 80 % = 80 at once.
    store(sheet, {{"F_YUKOU1", 80}, {"F_YUKAM2_1", 100}});
    EXPECT_EQ(num("F_YUKOUM2_1"), 80);
    EXPECT_EQ(num("F_YUKAM2_8"), 0);
    sheet.ExecShuekiTotal();
    EXPECT_EQ(num("F_YUKAM2_8"), 100);
    EXPECT_EQ(num("F_NOBEM2_YUKO"), 100);

    // Calculator off: row 8 and its events, no chain below it, but the investment anew.
    reset();
    preset({{"F_YUKAM2_1", 100}, {"F_YUKOUM2_1", 85}, {"F_SHIHARAI_1", 1000}, {"F_NOBEM2_YUKO", 10}, {"F_TOUSHI_M2", 1000}});
    sheet.CalcEnable(false);
    sheet.ExecShuekiTotal();
    EXPECT_EQ(events.take(), split("F_YUKAM2_8 F_YUKOUM2_8 F_SHIHARAI_8 F_HOSHO8 F_KENRI8 F_YUKOU8 F_TOUSHI"));
    EXPECT_EQ(num("F_SHIHARAI_8"), 1000);
    EXPECT_EQ(num("F_NEN_SHIHARAI"), 0);
    EXPECT_EQ(num("F_YUKOU"), 0);
    // 10 × 1000: F_NOBEM2_YUKO keeps its preset 10, as the chain that would bring it the floor
    // total of 100 is off.
    EXPECT_EQ(num("F_TOUSHI"), 10000);

    // A parking row changes the investment while row 8 stays.
    sheet.CalcEnable(true);
    store(sheet, {{"F_KUBUN2", "駐車"}, {"F_YUKAM2_2", 40}});
    EXPECT_EQ(num("F_YUKAM2_8"), 100);
    // (10 + 40) × 1000. Row 8 stays at 100, an unchanged total starts no chain, and so
    // F_NOBEM2_YUKO is still 10.
    EXPECT_EQ(num("F_TOUSHI"), 50000);
}

TEST_F(Choku, AFailingResultHasNoFigureAndTheLaterRulesStillRun)
{
    // 1 + r = 0: the correction for the period without income cannot be computed: it is left
    // without a figure and announced; the later rules of the same store run.
    preset({{"F_ALPHA", 0.5}, {"F_KUTAI", 0.04}, {"F_RIMAWARI", 3}, {"F_NA", 50}, {"F_M", 1}});
    sheet.COLDATA("F_R", -100);
    EXPECT_EQ(num("F_R"), -100);
    EXPECT_TRUE(RecordAccess::Value(sheet, "F_ALPHA").isNull());
    EXPECT_TRUE(RecordAccess::Value(sheet, "F_MISHUTOCHI_JUNSHUEKI").isNull());
    EXPECT_TRUE(RecordAccess::Value(sheet, "F_TOCHI_SHUEKI").isNull());
    // -100 − 0: this rule does not use the failed correction and still gives its figure.
    EXPECT_EQ(num("F_RIMAWARI"), -100);
    EXPECT_TRUE(events.take().contains(QStringLiteral("F_TOCHI_SHUEKI")));
    EXPECT_EQ(sheet.Uncomputed(), split("F_ALPHA F_MISHUTOCHI_JUNSHUEKI F_MISHUTOCHI_JUNSHUEKI_M2 F_MISHUTOCHI_JUNSHUEKI_RITSU "
                                        "F_TOCHI_SHUEKI F_TOCHI_SHUEKIM2"));
    // a rate that can be computed again computes everything made from it
    sheet.COLDATA("F_R", 5);
    EXPECT_EQ(sheet.Uncomputed(), QStringList());
    EXPECT_FALSE(RecordAccess::Value(sheet, "F_TOCHI_SHUEKI").isNull());

    // A huge rent on floor row 3 after a price was computed: the price's last division overflows,
    // and the price is left without a value, not at the value of the earlier inputs.
    reset();
    store(sheet, {{"F_CHISEKI", 300}, {"F_R", 5}, {"F_G", 1}, {"F_M", 1}, {"F_NA", 50}, {"F_NB", 15}, {"F_A", 70},
                  {"F_SHITA3", 1}, {"F_UE3", 1}, {"F_YUKAM2_3", 100000}, {"F_YUKOU3", 100}, {"F_SHIHARAIM2_3", 1000}});
    // Conditions for the next step: without a price already there, the check for a leftover figure
    // would prove nothing.
    ASSERT_GT(num("F_TOCHI_SHUEKI"), 0);
    ASSERT_EQ(sheet.Uncomputed(), QStringList());
    sheet.COLDATA("F_SHIHARAIM2_3", 99999999);
    // 100000 × 99999999 fits, and so does twelve times that. Dividing by the rate of 4 %
    // multiplies by 25 and leaves the range, so the blanks begin at F_TOCHI_SHUEKI.
    EXPECT_EQ(num("F_SHIHARAI_3"), 9999999900000.0);
    EXPECT_EQ(num("F_NEN_SHIHARAI"), 119999998800000.0);
    EXPECT_EQ(sheet.Uncomputed(), split("F_TOCHI_SHUEKI F_TOCHI_SHUEKIM2"));

    // An annual rent beyond the range of a Double is no figure, never the old one.
    preset({{"F_NEN_SHIHARAI", 5}});
    // Twelve times 10^308 is above the largest Double, about 1.8 × 10^308.
    sheet.COLDATA("F_SHIHARAI_8", 1e308);
    EXPECT_TRUE(RecordAccess::Value(sheet, "F_NEN_SHIHARAI").isNull());
    EXPECT_TRUE(events.take().contains("F_NEN_SHIHARAI"));

    // A breakdown row that cannot be computed leaves the floor total without a value.
    reset();
    store(sheet, {{"F_YUKAM2_2", 9999999.99}, {"F_YUKOU2", 100}, {"F_SHIHARAIM2_2", 9999999999.0}});
    // About 10^7 ㎡ × 10^10 = 10^17, too large to store; the Null goes on to row 8 and the annual
    // rent.
    EXPECT_TRUE(RecordAccess::Value(sheet, "F_SHIHARAI_2").isNull());
    EXPECT_TRUE(RecordAccess::Value(sheet, "F_SHIHARAI_8").isNull());
    EXPECT_TRUE(RecordAccess::Value(sheet, "F_NEN_SHIHARAI").isNull());
    // The effective area has its own sum, which the failed rent does not touch: row 2 alone,
    // counted once.
    EXPECT_EQ(num("F_YUKOUM2_8"), 9999999.99 * 0 + num("F_YUKOUM2_2"));
    EXPECT_TRUE(sheet.Uncomputed().contains(QStringLiteral("F_SHIHARAI_8")));

}

TEST_F(Choku, AStoredValueThatIsNoNumberLeavesOnlyWhatRestsOnItWithoutAFigure)
{
    // Row 1: 100 ㎡, 50 % effective. Row 2 holds the stored value; a floor number that is no whole
    // number gives the row no floor range, so it counts once.
    const struct {
        const char* what;
        Stores row2;
        // 50 ÷ 110 = 45.45 % gives 45.5 and 50 ÷ 130 = 38.46 % gives 38.5; row 2 adds no effective
        // area there, as preset() computes none. The ratio needs both sums and goes blank with
        // either one.
        std::optional<double> floor, effective, ratio; // none: no figure
    } cases[] = {
        {"text in the floor area", {{"F_YUKAM2_2", "abc"}}, std::nullopt, 50, std::nullopt},
        {"area past the range", {{"F_YUKAM2_2", "1e999"}}, std::nullopt, 50, std::nullopt},
        {"text in the effective area", {{"F_YUKAM2_2", 10}, {"F_YUKOUM2_2", "abc"}}, 110, std::nullopt, std::nullopt},
        {"text as the lowest floor", {{"F_YUKAM2_2", 10}, {"F_SHITA2", "abc"}, {"F_UE2", 3}}, 110, 50, 45.5},
        {"NaN as the highest floor", {{"F_YUKAM2_2", 10}, {"F_SHITA2", 1}, {"F_UE2", "NaN"}}, 110, 50, 45.5},
        {"floors 1 to 3", {{"F_YUKAM2_2", 10}, {"F_SHITA2", 1}, {"F_UE2", 3}}, 130, 50, 38.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        // The odd value is put in without running rules; the row 1 stores that follow start the
        // total, which then has to read it.
        preset(c.row2);
        store(sheet, {{"F_YUKOU1", 50}, {"F_YUKAM2_1", 100}});
        const auto expect = [&](const char* field, std::optional<double> value) {
            if (value)
                EXPECT_DOUBLE_EQ(num(field), *value) << field;
            else
                EXPECT_TRUE(RecordAccess::Value(sheet, field).isNull()) << field;
        };
        expect("F_YUKAM2_8", c.floor);
        expect("F_YUKOUM2_8", c.effective);
        expect("F_YUKOU8", c.ratio);
        EXPECT_EQ(sheet.Uncomputed().contains(QStringLiteral("F_YUKOU8")), !c.ratio);
    }
}

TEST_F(Choku, FormulaTexts)
{
    // The texts are built from the stored values without computing them: F_SHISANJISSHITSU1 prints
    // its stored 0 and a divisor of 0. Some fields pick their text by a condition, such as F_KUTAI
    // for a rate of 0 or for no rent change. A column without a formula, a name in other letter
    // case and a condition that overflows give empty text.
    const struct {
        const char* field;
        Stores values;
        bool numbers;
        const char* text;
    } cases[] = {
        {"F_NEN_SHIHARAI", {}, false, "年額支払賃料 = 総収益：月額支払賃料8 × 12"},
        {"F_NEN_SHIHARAI", {{"F_SHIHARAI_8", 400000}, {"F_NEN_SHIHARAI", 4800000}}, true, "4800000 = 400000 × 12"},
        {"F_RIMAWARI", {}, false, "還元利回り = r:基本利率(％) － g:賃料の変動率(％)"},
        {"F_RIMAWARI", {{"F_R", 5}, {"F_G", 1.5}, {"F_RIMAWARI", 3.5}}, true, "3.5 = 5 － 1.5"},
        {"F_KUTAI", {{"F_R", 0}}, false, "r:基本利率(％)=0またはna:躯体の経済的耐用年数=0の時算定不能"},
        {"F_KUTAI", {{"F_R", 5}, {"F_NA", 50}, {"F_G", 0}}, false,
         "Ａ = r:基本利率(％) ÷ 100\r\nＢ = ( 1 - ( 1 ÷ (1 ＋r:基本利率(％)÷ 100)) ^ na:躯体の経済的耐用年数 )\r\n"
         "躯体(率)(小数点第5位四捨五入) = Ａ ÷ Ｂ"},
        {"F_YUKOU8", {{"F_YUKAM2_8", 0}}, false, "総収益：床面積8が0または 総収益：有効面積(㎡)8の時は0"},
        {"F_YUKOUM2_3", {}, false, "総収益：有効面積(㎡)3(小数点第2位四捨五入) = 総収益：床面積3 × 総収益：有効率(％)3 ÷ 100"},
        {"F_KENRI_RITSU", {{"F_UNYO_RIMAWARI", 0}}, false, "権利率(小数点第5位四捨五入) = 運用利回り ÷ 100"},
        {"F_SHISANJISSHITSU1", {{"F_CHIIKI1", 0}, {"F_JISSHITSU1", 2500}}, true,
         "0 = 2500 × (100 ÷ 100) × \r\n( 100 ÷ 100) × (100 ÷ 100)\r\n × (100 ÷ 100) × (100 ÷ 0) × (100 ÷ 100)"},
        {"F_KOUSO_TATE", {}, false, "公租公課-建物(小数点第3位切り捨て) = 建物等の初期投資額 × ( 公租公課-率1 ÷ 100 ) × (公租公課-率2 ÷ 1000 )"},
        // the three texts that say what the rule computes
        {"F_SOU_SHUEKI", {}, false, "総収益 = 年額支払賃料 ＋ 保証金運用益 ＋ 権利金運用益 ＋ その他の収入"},
        {"F_TOCHI_SHUEKI", {}, false, "土地の収益価格(小数点第1位四捨五入) = 未収入期間を考慮した土地に帰属する純収益 ÷ (還元利回り ÷ 100)"},
        {"F_ALPHA", {}, false,
         "Ａ = r:基本利率(％) ÷ 100\r\nＢ = g:賃料の変動率(％) ÷ 100\r\n\r\nＣ = (( 1 ＋ Ｂ ) ÷ ( 1 ＋ Ａ )) ^ m:未収入期間\r\n"
         "Ｄ = 1 － (( 1 ＋ Ｂ ) ÷ ( 1 ＋ Ａ )) ^ na:躯体の経済的耐用年数\r\n"
         "Ｅ = 1 － (( 1 ＋ Ｂ ) ÷ ( 1 ＋ Ａ )) ^ (na:躯体の経済的耐用年数 ＋ m:未収入期間)\r\n\r\n"
         "α:未収入期間を考慮した修正率(小数点第5位四捨五入) = Ｃ × Ｄ ÷ Ｅ"},
        {"F_R", {}, false, ""},
        {"F_MEMO", {}, false, ""},
        {"f_nen_shiharai", {}, false, ""},
        {"F_KENRI_RITSU", {{"F_UNYO_RIMAWARI", 1e306}, {"F_SHOKYAKUNEN", 1e306}}, false, ""}, // overflow in the condition
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        reset();
        preset(c.values);
        EXPECT_EQ(c.numbers ? sheet.GuideNum(c.field) : sheet.GuideJP(c.field), QString::fromUtf8(c.text));
    }
    CalcShuekiChoku fresh; // every column still Empty
    // An Empty column prints as nothing, so just the signs and blanks of the pattern remain.
    EXPECT_EQ(fresh.GuideNum("F_NEN_SHIHARAI"), " =  × 12");
    EXPECT_EQ(fresh.GuideResult("F_TOCHI_SHUEKI"), 0);
}

TEST(ChokuTexts, EveryDerivedFieldHasItsFormulaInWords)
{
    CalcShuekiChoku sheet;
    // The six totals of row 8 are listed by hand, since the loop below passes over rules without a
    // result name.
    QStringList derived = split("F_YUKAM2_8 F_YUKOUM2_8 F_SHIHARAI_8 F_HOSHO8 F_KENRI8 F_YUKOU8");
    for (const DependencyRule& rule : DependencyTable::of("ShuekiChoku")->rules()) {
        if (!rule.result.isEmpty())
            derived << rule.result;
    }
    for (const QString& field : derived) {
        // empty also when a placeholder names no column
        EXPECT_FALSE(sheet.GuideJP(field).isEmpty()) << field.toStdString();
    }
}
