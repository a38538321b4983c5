/*
 * Checks the cost sheet by storing inputs and reading back what its calculator derived from them.
 * The fixture owns one sheet and an event recorder bound to it; the tests compare figures, the
 * names of the announced columns, or the list of columns left without a figure. Three rules hold
 * throughout: a store has recomputed what rests on it by the time it returns, announcements come
 * deepest result first, and a result that cannot be computed becomes Null and hands that on to the
 * results that use it.
 */
#include "IncomeCostTestSupport.h"
#include "records/RecordAccess.h"
#include "income_cost/CalcSekisan.h"

namespace {

struct Sekisan : ::testing::Test {
    CalcSekisan sheet;
    // Bound to the sheet, so it has to stay declared after it: members are built in this order and
    // destroyed in reverse.
    Events events{sheet};

    void SetUp() override { reset(); }
    void reset()
    {
        sheet.Clear();
        // Clear raises events of its own, as the Clear test below shows; without this drain the
        // next take() would mix them with those of the tested store.
        events.take();
    }
    double num(const char* field) const { return RecordAccess::Value(sheet, field).toDouble(); }
};

} // namespace

TEST_F(Sekisan, CasePlotAndProspectiveLandPrices)
{
    // Figures are cut, not rounded. The case price is 250000 × 102.5 ÷ 100 × 95 ÷ 100 = 243437.5,
    // kept as 243437, plus 5000. Prospective land: 30000 × 65 % = 19500, less 5 % (975) and less
    // 5000 × 1.10 = 5500 leaves 13025; divided by 1.10 and by the maturity 1.10 that is 10764.46,
    // kept as 10764. F_SAIYO picks what F_SEKISAN takes: 0 the first case, 1 the plot, 2 the
    // prospective land; the tested 3 gives 0.
    const struct {
        const char* what;
        Stores inputs;
        QList<std::pair<const char*, std::optional<double>>> expected; // none: no figure
    } cases[] = {
        {"case price through the corrections, zeros passed over",
         {{"F_TAKU1_KAKAKU", 250000}, {"F_TAKU1_JIJYO", 0}, {"F_TAKU1_JITEN", 102.5}, {"F_TAKU1_HYOJUN", 0}, {"F_TAKU1_CHIIKI", 95},
          {"F_TAKU1_ZOSEI", 5000}},
         {{"F_TAKU1_SOCHI", 243437}, {"F_TAKU1_SANTEI", 248437}}},
        {"negative cut toward zero", {{"F_DAN_SOCHI", -1239}, {"F_DAN_YUKOUM2", 10}}, {{"F_DAN_TOTAL", -1239}, {"F_DAN_SEKISAN", -123}}},
        {"small negative cut to 0", {{"F_DAN_SOCHI", -7}, {"F_DAN_YUKOUM2", 10}}, {{"F_DAN_SEKISAN", 0}}},
        {"no effective area: a division by 0", {{"F_DAN_SOCHI", 1000}, {"F_DAN_ZOSEI", 500}},
         {{"F_DAN_TOTAL", 1500}, {"F_DAN_SEKISAN", std::nullopt}}},
        {"an adopted plot without a figure", {{"F_DAN_SOCHI", 1000}, {"F_SAIYO", 1}}, {{"F_DAN_SEKISAN", std::nullopt}, {"F_SEKISAN", std::nullopt}}},
        {"an overflowing maturity: the prospective price and its adoption have none",
         {{"F_MIKOM_SARACHI", 30000}, {"F_MIKOM_SOCHI", 65}, {"F_MIKOM_JUKU_R", 99.9}, {"F_MIKOM_JUKU_M", 99.9}, {"F_SAIYO", 2}},
         {{"F_MIKOM_TENKANSANTEI", 19500}, {"F_MIKOM_JUKU", std::nullopt}, {"F_MIKOM_SEKISAN", std::nullopt}, {"F_SEKISAN", std::nullopt}}},
        {"investment return", {{"F_MIKOM_TOUKA_N", 2.5}, {"F_MIKOM_TOUKA_C", 0.05}}, {{"F_MIKOM_TOUKA", 1.12}}},
        {"pre-value factor", {{"F_MIKOM_TOUKA_C", 0.05}, {"F_MIKOM_ZENKA_ND", 3}}, {{"F_MIKOM_ZENKA", 1.15}}},
        {"maturity, the rate in percent", {{"F_MIKOM_JUKU_R", 10}, {"F_MIKOM_JUKU_M", 3}}, {{"F_MIKOM_JUKU", 1.33}}},
        {"maturity at 3 % over 5 years", {{"F_MIKOM_JUKU_R", 3}, {"F_MIKOM_JUKU_M", 5}}, {{"F_MIKOM_JUKU", 1.15}}}, // 1.1592…
        {"maturity at 2.5 % over 10 years", {{"F_MIKOM_JUKU_R", 2.5}, {"F_MIKOM_JUKU_M", 10}}, {{"F_MIKOM_JUKU", 1.28}}}, // 1.2800…
        {"price after conversion and incidental costs",
         {{"F_MIKOM_SARACHI", 30000}, {"F_MIKOM_SOCHI", 65}, {"F_MIKOM_FUTAI", 5}},
         {{"F_MIKOM_TENKANSANTEI", 19500}, {"F_MIKOM_FUTAISANTEI", 975}, {"F_MIKOM_ZOSEIGENKA", 18525},
          {"F_MIKOM_SEKISAN", std::nullopt}}}, // its factors still 0: a division by 0
        {"prospective land",
         {{"F_MIKOM_SARACHI", 30000}, {"F_MIKOM_SOCHI", 65}, {"F_MIKOM_FUTAI", 5}, {"F_MIKOM_ZOSEI", 5000}, {"F_MIKOM_TOUKA_N", 2},
          {"F_MIKOM_TOUKA_C", 0.05}, {"F_MIKOM_ZENKA_ND", 2}, {"F_MIKOM_JUKU_R", 10}, {"F_MIKOM_JUKU_M", 1}, {"F_SAIYO", 2}},
         {{"F_MIKOM_ZOSEISANTEI", 5500}, {"F_MIKOM_ZOSEIGENKA", 13025}, {"F_MIKOM_SEKISAN", 10764}, {"F_SEKISAN", 10764}}},
        {"prospective land matured at 3 % over 5 years", // 13025 ÷ 1.10 = 11840.9091, ÷ 1.15
         {{"F_MIKOM_SARACHI", 30000}, {"F_MIKOM_SOCHI", 65}, {"F_MIKOM_FUTAI", 5}, {"F_MIKOM_ZOSEI", 5000}, {"F_MIKOM_TOUKA_N", 2},
          {"F_MIKOM_TOUKA_C", 0.05}, {"F_MIKOM_ZENKA_ND", 2}, {"F_MIKOM_JUKU_R", 3}, {"F_MIKOM_JUKU_M", 5}, {"F_SAIYO", 2}},
         {{"F_MIKOM_JUKU", 1.15}, {"F_MIKOM_SEKISAN", 10296}, {"F_SEKISAN", 10296}}},
        {"adopted case", {{"F_TAKU1_SEKISAN", 5000}, {"F_DAN_SOCHI", 100}, {"F_DAN_YUKOUM2", 1}}, {{"F_SEKISAN", 5000}}},
        {"adopted plot", {{"F_TAKU1_SEKISAN", 5000}, {"F_DAN_SOCHI", 100}, {"F_DAN_YUKOUM2", 1}, {"F_SAIYO", 1}}, {{"F_SEKISAN", 100}}},
        {"unknown adoption kind", {{"F_TAKU1_SEKISAN", 5000}, {"F_SAIYO", 3}}, {{"F_SEKISAN", 0}}},
        {"cases 2 and 3 feed nothing", {{"F_TAKU1_SEKISAN", 5000}, {"F_TAKU2_SEKISAN", 7000}}, {{"F_SEKISAN", 5000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        store(sheet, c.inputs);
        for (const auto& [field, value] : c.expected)
            expectFigure(RecordAccess::Value(sheet, field), value, field);
    }
}

TEST_F(Sekisan, EveryStoreAnnouncesItsResultsDeepestFirst)
{
    // A name is raised after the chain below it has finished, so F_DAN_SOCHI gives F_SEKISAN,
    // F_DAN_SEKISAN, F_DAN_TOTAL although they are computed the other way round. A result reached
    // by two paths is announced once per path: F_MIKOM_SARACHI feeds both F_MIKOM_TENKANSANTEI and
    // F_MIKOM_FUTAISANTEI and so names F_SEKISAN twice.
    const struct {
        const char* edit;
        const char* events;
    } cases[] = {
        {"F_TAKU1_KAKAKU", "F_TAKU1_SANTEI F_TAKU1_SOCHI"},
        {"F_DAN_SOCHI", "F_SEKISAN F_DAN_SEKISAN F_DAN_TOTAL"},
        {"F_MIKOM_SARACHI", "F_SEKISAN F_MIKOM_SEKISAN F_MIKOM_ZOSEIGENKA F_MIKOM_TENKANSANTEI "
                            "F_SEKISAN F_MIKOM_SEKISAN F_MIKOM_ZOSEIGENKA F_MIKOM_FUTAISANTEI"},
        {"F_MIKOM_TOUKA_C", "F_SEKISAN F_MIKOM_SEKISAN F_MIKOM_ZOSEIGENKA F_MIKOM_ZOSEISANTEI F_MIKOM_TOUKA "
                            "F_SEKISAN F_MIKOM_SEKISAN F_MIKOM_ZENKA"},
        {"F_MIKOM_JUKU_M", "F_SEKISAN F_MIKOM_SEKISAN F_MIKOM_JUKU"},
        {"F_SAIYO", "F_SEKISAN"},
        {"F_TAKU2_SEKISAN", ""},
        {"F_SEKISAN", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        for (int pass = 0; pass < 2; ++pass) { // the same value again announces the same
            // The sheet is not reset between edits. F_SEKISAN is named for plot and prospective
            // land even while F_SAIYO still adopts the case, so the names do not depend on the
            // adoption.
            sheet.COLDATA(c.edit, 1);
            EXPECT_EQ(events.take(), split(c.events));
        }
    }
}

TEST_F(Sekisan, ClearEndsWithTheCorrectionsOfEachCase)
{
    store(sheet, {{"F_TAKU2_KAKAKU", 9000}, {"F_MIKOM_JUKU_R", 0.5}, {"F_RIYU", "理由"}});
    events.take();
    sheet.Clear();
    QStringList last;
    // One pair of results for each correction that Clear puts back: three cases × four corrections
    // × two names = 24 names at the end of the list. What Clear raises earlier is left unchecked.
    for (int n = 1; n <= 3; ++n)
        for (int i = 0; i < 4; ++i)
            last << QString("F_TAKU%1_SANTEI").arg(n) << QString("F_TAKU%1_SOCHI").arg(n);
    const QStringList raised = events.take();
    EXPECT_EQ(raised.mid(raised.size() - last.size()), last);
    EXPECT_EQ(num("F_TAKU2_KAKAKU"), 0);
    EXPECT_EQ(num("F_TAKU2_JITEN"), 100);
    EXPECT_EQ(num("F_MIKOM_JUKU"), 0);
    EXPECT_EQ(RecordAccess::Value(sheet, "F_RIYU"), Variant(QString()));
}

TEST_F(Sekisan, AFailingPowerLeavesNoFigure)
{
    store(sheet, {{"F_MIKOM_JUKU_R", 10}, {"F_MIKOM_JUKU_M", 0.5}});
    // 1.1 ^ 0.5 = 1.0488, cut to two decimals.
    EXPECT_EQ(num("F_MIKOM_JUKU"), 1.04);
    const Stores failing[] = {
        {{"F_MIKOM_JUKU_R", -200}},                         // (1 + r ÷ 100) ^ 0.5 has no real value
        {{"F_MIKOM_JUKU_R", 99.9}, {"F_MIKOM_JUKU_M", 99.9}}, // 1.999 ^ 99.9 overflows the fixed point
    };
    for (const Stores& edit : failing) {
        events.take();
        store(sheet, edit);
        EXPECT_TRUE(RecordAccess::Value(sheet, "F_MIKOM_JUKU").isNull());
        EXPECT_TRUE(RecordAccess::Value(sheet, "F_MIKOM_SEKISAN").isNull());
        const QStringList raised = events.take(); // the failing store's, last
        // The second edit stores two fields, and after the rate alone (1.999 ^ 0.5) there is still
        // a maturity, so just the last three names belong to the failing store.
        EXPECT_EQ(raised.mid(raised.size() - 3), split("F_SEKISAN F_MIKOM_SEKISAN F_MIKOM_JUKU"));
        EXPECT_EQ(sheet.Uncomputed(), split("F_MIKOM_JUKU F_MIKOM_SEKISAN"));
    }
    // The adopted price has no figure only when it adopts the prospective land.
    sheet.COLDATA("F_SAIYO", 2);
    EXPECT_TRUE(RecordAccess::Value(sheet, "F_SEKISAN").isNull());
    EXPECT_EQ(sheet.Uncomputed(), split("F_MIKOM_JUKU F_MIKOM_SEKISAN F_SEKISAN"));

    // A price beyond the fixed-point range leaves the plot's price without a value.
    store(sheet, {{"F_DAN_SOCHI", 900000000000.0}, {"F_DAN_YUKOUM2", 0.0001}, {"F_TAKU1_SEKISAN", 50000}, {"F_SAIYO", 1}});
    // The division gives 900000000000 ÷ 0.0001 = 9 × 10^15.
    EXPECT_TRUE(RecordAccess::Value(sheet, "F_DAN_SEKISAN").isNull());
    EXPECT_TRUE(RecordAccess::Value(sheet, "F_SEKISAN").isNull()); // the adopted price is the plot's
    // Going back to the first case must bring a figure again: the Null was the plot's and does not
    // stick to the adopted price.
    sheet.COLDATA("F_SAIYO", 0);
    EXPECT_EQ(num("F_SEKISAN"), 50000);
}
