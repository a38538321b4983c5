/*
 * Checks the land, farmland and forest prices that CalcShuekiKan derives from its inputs, the
 * events it raises and the nulls it gives where no figure exists. A test stores inputs into the
 * sheet, which recomputes the dependent results during the store, then reads fields through
 * RecordAccess and raised names through Events. Rows share one sheet, so inputs carry over unless
 * reset() runs. Names collect until take() empties them, so it is called before the step being
 * measured.
 */
#include "IncomeCostTestSupport.h"
#include "records/RecordAccess.h"
#include "income_cost/CalcShuekiKan.h"

#include <QRegularExpression>
#include <optional>

namespace {

struct Kan : ::testing::Test {
    CalcShuekiKan sheet;
    // Must follow sheet: members are constructed in declaration order, and events is built from
    // it.
    Events events{sheet};

    void SetUp() override { reset(); }
    // Clearing raises events of its own; taking them last keeps them out of the next check.
    void reset()
    {
        sheet.Clear();
        events.take();
    }
    Variant value(const char* field) const { return RecordAccess::Value(sheet, field); }
};

} // namespace

// Income is divided by area and by the rate in percent: 1200000 ÷ 200 ÷ 0.05 = 120000, and a
// correction of 98.5 makes that 118200. Farmland has no area: (60000 − 10000) ÷ 0.04 = 1250000.
// The forest price is 10000 ÷ 1.25 − 100 = 7900, where 1.25 = 1.5^2 − 1.
TEST_F(Kan, ResidentialFarmlandAndForestPrices)
{
    // Rows append pairs to this base. An appended field that is already here must win, as when an
    // area of 0 replaces 200.
    const Stores case2 = {{"F_TAKU2_TOCHI", 1200000}, {"F_TAKU2_SHIKICHI", 200}, {"F_TAKU2_RIMAWARI", 5}};
    const struct {
        const char* what;
        Stores inputs;
        const char* field;
        std::optional<double> expected; // none: no figure
    } cases[] = {
        {"residential", case2, "F_TAKU2_SANTEI", 120000},
        {"with a circumstance correction", case2 + Stores{{"F_TAKU2_JIJYO", 98.5}}, "F_TAKU2_SANTEI", 118200},
        {"a correction of 0 acts as 100", case2 + Stores{{"F_TAKU2_JITEN", 0}}, "F_TAKU2_SANTEI", 120000},
        {"no site area: a division by 0", case2 + Stores{{"F_TAKU2_SHIKICHI", 0}}, "F_TAKU2_SANTEI", std::nullopt},
        {"no rate: a division by 0", case2 + Stores{{"F_TAKU2_RIMAWARI", 0}}, "F_TAKU2_SANTEI", std::nullopt},
        {"nothing entered divides nothing", {{"F_TAKU2_SHIKICHI", 0}}, "F_TAKU2_SANTEI", 0},
        {"negative land income cut toward zero",
         {{"F_TAKU4_TOCHI", -123456}, {"F_TAKU4_SHIKICHI", 100}, {"F_TAKU4_RIMAWARI", 100}}, "F_TAKU4_SANTEI", -1234},
        {"from gross income down", {{"F_TAKU1_SOUSHUEKI", 1500000}, {"F_TAKU1_SOUHIYOU", 200000}, {"F_TAKU1_TATEMONO", 100000},
                                    {"F_TAKU1_SHIKICHI", 200}, {"F_TAKU1_RIMAWARI", 5}},
         "F_TAKU1_SANTEI", 120000},
        {"farmland", {{"F_NOU_SOSHUNYU", 60000}, {"F_NOU_KEIEIHI", 10000}, {"F_NOU_RIMAWARI", 4}}, "F_NOU_SHUEKI", 1250000},
        {"farmland without a rate", {{"F_NOU_SOSHUNYU", 50000}}, "F_NOU_SHUEKI", std::nullopt},
        {"forest factor, the rate in percent", {{"F_RIN_KANGEN_R", 50}, {"F_RIN_KANGEN_U", 2}}, "F_RIN_KANGEN", 1.25},
        {"forest price", {{"F_RIN_KANGEN_R", 50}, {"F_RIN_KANGEN_U", 2}, {"F_RIN_BATSUSHUNYU", 10000}, {"F_RIN_SHIHON", 100}},
         "F_RIN_SHUEKI", 7900},
        {"forest balance", {{"F_RIN_BATSUSHUNYU", 10000}, {"F_RIN_KANBATSU", 500}, {"F_RIN_ZORIN", 2500}}, "F_RIN_SASHIHIKI", 8000},
        {"forest without a factor", {{"F_RIN_KANGEN_U", 2}, {"F_RIN_BATSUSHUNYU", 10000}, {"F_RIN_SHIHON", 100.5}}, "F_RIN_SHUEKI",
         std::nullopt},
        {"forest over 0 years: (1 + r)^0 - 1 = 0",
         {{"F_RIN_KANGEN_R", 5}, {"F_RIN_KANGEN_U", 0}, {"F_RIN_BATSUSHUNYU", 10000}, {"F_RIN_SHIHON", 100}}, "F_RIN_SHUEKI",
         std::nullopt},
        {"forest factor overflowing", {{"F_RIN_KANGEN_R", 99.9}, {"F_RIN_KANGEN_U", 99.9}, {"F_RIN_BATSUSHUNYU", 10000}},
         "F_RIN_SHUEKI", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        store(sheet, c.inputs);
        if (!c.expected) {
            // A missing figure must show twice: as null, so it can't pass for 0, and by name in
            // Uncomputed().
            EXPECT_TRUE(value(c.field).isNull());
            EXPECT_TRUE(sheet.Uncomputed().contains(c.field));
            continue;
        }
        EXPECT_EQ(value(c.field).type(), Variant::Type::Currency);
        EXPECT_EQ(value(c.field).toDouble(), *c.expected);
    }
}

// A store names the results that depend on the field, the end of the chain first:
// F_TAKU2_SOUSHUEKI feeds F_TAKU2_JUNSHUEKI, then F_TAKU2_TOCHI, then F_TAKU2_SANTEI. A field
// further along names fewer, and an unknown one such as F_NOPE names none.
TEST_F(Kan, EveryStoreAnnouncesItsResultsDeepestFirst)
{
    const struct {
        Stores edit;
        const char* events;
    } cases[] = {
        {{{"F_TAKU2_SOUSHUEKI", 1000}}, "F_TAKU2_SANTEI F_TAKU2_TOCHI F_TAKU2_JUNSHUEKI"},
        {{{"F_TAKU2_SOUSHUEKI", 0}}, "F_TAKU2_SANTEI F_TAKU2_TOCHI F_TAKU2_JUNSHUEKI"}, // unchanged
        {{{"F_TAKU3_TATEMONO", 10}}, "F_TAKU3_SANTEI F_TAKU3_TOCHI"},
        {{{"F_TAKU4_CHIIKI", 90}}, "F_TAKU4_SANTEI"},
        {{{"F_NOU_KEIEIHI", 5}}, "F_NOU_SHUEKI F_NOU_JUNSHUNYU"},
        {{{"F_NOU_RIMAWARI", 5}}, "F_NOU_SHUEKI"},
        {{{"F_RIN_ZORIN", 5}}, "F_RIN_SHUEKI F_RIN_SASHIHIKI"},
        {{{"F_RIN_KANGEN_U", 5}}, "F_RIN_SHUEKI F_RIN_KANGEN"}, // r = 0: a factor of 0, the price without a figure
        {{{"F_RIN_KANGEN_R", 3}}, "F_RIN_SHUEKI F_RIN_KANGEN"},
        {{{"F_RIN_SHIHON", 5}}, "F_RIN_SHUEKI"},
        {{{"F_SHUEKI", 5}}, ""},
        {{{"F_SAIYO", 1}}, ""},
        {{{"F_RIYU", "理由"}}, ""},
        {{{"F_NOPE", 1}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.events);
        // Without a reset() earlier inputs remain, so the rate of 3 meets the 5 years stored one
        // row before.
        store(sheet, c.edit);
        EXPECT_EQ(events.take(), split(c.events));
    }
}

TEST_F(Kan, ClearLeavesDefaultsAndEndsWithTheCasePrices)
{
    store(sheet, {{"F_TAKU1_SOUSHUEKI", 5000}, {"F_RIYU", "x"}, {"F_TAKU3_JIJYO", 50}});
    events.take();
    sheet.Clear();
    const QStringList raised = events.take();
    ASSERT_GE(raised.size(), 16);
    QStringList expected;
    // Four prices, each named four times in a row, matching the four correction fields in the
    // pattern below.
    for (int n = 1; n <= 4; ++n)
        for (int i = 0; i < 4; ++i)
            expected << QString("F_TAKU%1_SANTEI").arg(n);
    EXPECT_EQ(raised.mid(raised.size() - 16), expected);
    for (qint32 i = 1; i <= sheet.ItemCount(); ++i) {
        const QString field = sheet.ColName(i);
        // Corrections default to 100 percent, which leaves a price unchanged; the other numeric
        // columns, results included, must read 0.
        const bool correction = field.contains(QRegularExpression("^F_TAKU\\d_(JIJYO|JITEN|HYOJUN|CHIIKI)$"));
        if (sheet.ColType(i) == "String" || sheet.ColType(i) == "Memo") {
            EXPECT_EQ(RecordAccess::Value(sheet, i), Variant(QString())) << field.toStdString();
        } else {
            EXPECT_EQ(RecordAccess::Value(sheet, i).toDouble(), correction ? 100 : 0) << field.toStdString();
        }
    }
}

// Cutting the factor before dividing matters: 10000 ÷ 2.26 − 100 gives 4324, while the uncut
// 2.26204 would give 4320. In the third row (d) is 50000 + 2000 − 12000.
TEST_F(Kan, RealisticForestRatesGiveTheHandComputedPrice)
{
    // (e) = (1 + r ÷ 100) ^ u − 1 cut to two decimals; price = (d) ÷ (e) − (f) cut to the yen.
    const struct {
        double r, u, a, b, c, f;
        double factor;
        std::optional<double> price; // none: no figure
    } cases[] = {
        {3, 40, 10000, 0, 0, 100, 2.26, 4324},     // 1.03^40 = 3.2620…
        {3, 10, 10000, 0, 0, 100, 0.34, 29311},    // 1.03^10 = 1.3439…
        {2.5, 30, 50000, 2000, 12000, 500, 1.09, 36197}, // 1.025^30 = 2.0975…, (d) 40 000
        {0.5, 2, 10000, 0, 0, 100, 0.01, 999900},  // 1.005^2 = 1.010025
        {0, 40, 10000, 0, 0, 100, 0, std::nullopt}, // no factor: a division by 0, never (f)
        {3, 0, 10000, 0, 0, 100, 0, std::nullopt},  // over 0 years alike
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << " u " << c.u);
        reset();
        store(sheet, {{"F_RIN_BATSUSHUNYU", c.a}, {"F_RIN_KANBATSU", c.b}, {"F_RIN_ZORIN", c.c}, {"F_RIN_SHIHON", c.f},
                      {"F_RIN_KANGEN_R", c.r}, {"F_RIN_KANGEN_U", c.u}});
        EXPECT_EQ(value("F_RIN_KANGEN").toDouble(), c.factor);
        if (c.price) {
            EXPECT_EQ(value("F_RIN_SHUEKI").toDouble(), *c.price);
            EXPECT_EQ(sheet.Uncomputed(), QStringList());
        } else {
            EXPECT_TRUE(value("F_RIN_SHUEKI").isNull());
            // The factor isn't listed, because 0 is a figure; the price that divides by it has
            // none.
            EXPECT_EQ(sheet.Uncomputed(), QStringList{"F_RIN_SHUEKI"});
        }
    }
}

TEST_F(Kan, AResultWithoutAFigureIsNullAnnouncedAndNamedNeverAStaleFigure)
{
    store(sheet, {{"F_RIN_KANGEN_R", 3}, {"F_RIN_KANGEN_U", 40}, {"F_RIN_BATSUSHUNYU", 10000}});
    // 10000 ÷ 2.26, with no cost entered. The null checks below prove nothing unless a figure
    // exists first.
    ASSERT_EQ(value("F_RIN_SHUEKI").toDouble(), 4424);
    const struct {
        const char* what;
        // Pairs are stored in order. In the last row the power is already 0.5 when −200 arrives,
        // giving (1 − 2)^0.5, the root of −1.
        Stores edit;
    } overflows[] = {
        {"a factor past the fixed-point range", {{"F_RIN_KANGEN_R", 50}, {"F_RIN_KANGEN_U", 100}}}, // 1.5^100 = 4.1e17
        {"a factor past every range", {{"F_RIN_KANGEN_R", 99.9}, {"F_RIN_KANGEN_U", 9999.9}}},
        {"a power without a real value", {{"F_RIN_KANGEN_U", 0.5}, {"F_RIN_KANGEN_R", -200}}},
    };
    for (const auto& c : overflows) {
        SCOPED_TRACE(c.what);
        // Brings both figures back, so a null can't be left over from the previous row.
        store(sheet, {{"F_RIN_KANGEN_R", 3}, {"F_RIN_KANGEN_U", 40}});
        events.take();
        store(sheet, c.edit);
        EXPECT_TRUE(value("F_RIN_KANGEN").isNull());
        EXPECT_TRUE(value("F_RIN_SHUEKI").isNull());
        const QStringList raised = events.take(); // the failing store's, last
        // Both stores of an edit raise names, so the last two belong to the second one. The price
        // precedes the factor here, while Uncomputed() lists the factor first.
        EXPECT_EQ(raised.mid(raised.size() - 2), split("F_RIN_SHUEKI F_RIN_KANGEN"));
        EXPECT_EQ(sheet.Uncomputed(), split("F_RIN_KANGEN F_RIN_SHUEKI"));
    }
    // A sensible rate again gives figures.
    store(sheet, {{"F_RIN_KANGEN_R", 3}, {"F_RIN_KANGEN_U", 40}});
    EXPECT_EQ(value("F_RIN_SHUEKI").toDouble(), 4424);
    EXPECT_EQ(sheet.Uncomputed(), QStringList());

    // The rate is in percent, so the price would be 900000000000 ÷ 0.000001 = 9e17. Net income
    // involves no division and keeps its figure.
    store(sheet, {{"F_NOU_RIMAWARI", 0.0001}, {"F_NOU_SOSHUNYU", 900000000000.0}}); // price beyond the fixed-point range
    EXPECT_EQ(value("F_NOU_JUNSHUNYU").toDouble(), 900000000000.0);
    EXPECT_TRUE(value("F_NOU_SHUEKI").isNull());
    EXPECT_EQ(sheet.Uncomputed(), QStringList{"F_NOU_SHUEKI"});

    events.take();
    // Text in a numeric field is kept as entered; the price that divides by it is still announced,
    // but as null.
    sheet.COLDATA("F_TAKU1_SHIKICHI", "abc");
    EXPECT_EQ(events.take(), QStringList{"F_TAKU1_SANTEI"});
    EXPECT_EQ(value("F_TAKU1_SHIKICHI"), Variant("abc"));
    EXPECT_TRUE(value("F_TAKU1_SANTEI").isNull());
}
