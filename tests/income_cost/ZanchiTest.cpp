/*
 * Checks that ClsTTRZanchi turns areas, a price and corrections into a remnant area, unit prices
 * and compensation. Storing a changed input recomputes the results in a fixed order during the
 * store, while CalcEnable and DirtyEvent control whether recomputing and events happen. The tests
 * set these switches around their stores, then compare fields and the raised names.
 */
#include "IncomeCostTestSupport.h"
#include "records/RecordAccess.h"
#include "income_cost/ClsTTRZanchi.h"

namespace {

struct Zanchi : ::testing::Test {
    ClsTTRZanchi land;
    Events events{land};
    double num(const char* field) const { return RecordAccess::Value(land, field).toDouble(); }
};

const char* const kResults = "F_ZANCHI_MENSEKI F_KAKUCHI_SKAKAKU F_KAKUCHI_KAKAKU F_ZANCHI_SKAKAKU F_ZANCHI_KAKAKU F_HOSHOGAKU";

} // namespace

// 123456 × 0.95 gives 117283, then 117000 at three significant digits. The compensation fits
// (100000 − 80000 × 0.9) × 200 = 5600000, with the 10 percent taken off the remnant price. Below
// 100, 120 × 0.73 = 87.6 stays as it is, while F_ZANCHI_SKAKAKU rounds to 88.
TEST_F(Zanchi, AreasPricesAndCompensation)
{
    const struct {
        const char* what;
        Stores inputs;
        QList<std::pair<const char*, double>> expected;
    } cases[] = {
        {"remnant area", {{"F_SHUTOKUMAE_CHISEKI", 500}, {"F_SHUTOKU_MENSEKI", 120.5}}, {{"F_ZANCHI_MENSEKI", 379.5}}},
        {"acquired plot", {{"F_HYOJUNCHI_KAKAKU", 123456}, {"F_KAKUCHI_KAKUSA", 95}},
         {{"F_KAKUCHI_SKAKAKU", 117283}, {"F_KAKUCHI_KAKAKU", 117000}}},
        {"compensation",
         {{"F_HYOJUNCHI_KAKAKU", 100000}, {"F_ZANCHI_HOSEI", 80}, {"F_KAKUCHI_KAKUSA", 100}, {"F_BAIKYAKU_HOSEI", 10},
          {"F_SHUTOKUMAE_CHISEKI", 200}},
         {{"F_KAKUCHI_KAKAKU", 100000}, {"F_ZANCHI_KAKAKU", 80000}, {"F_ZANCHI_SKAKAKU", 80000}, {"F_HOSHOGAKU", 5600000}}},
        {"below 100 no significant-digit rounding", {{"F_HYOJUNCHI_KAKAKU", 120}, {"F_ZANCHI_HOSEI", 73}},
         {{"F_ZANCHI_SKAKAKU", 88}, {"F_ZANCHI_KAKAKU", 87.6}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        land.CalcEnable(false);
        land.Clear();
        land.CalcEnable(true);
        store(land, c.inputs);
        for (const auto& [field, value] : c.expected)
            EXPECT_DOUBLE_EQ(num(field), value) << field;
    }
}

TEST_F(Zanchi, EventSequences)
{
    // A changed input: every result is recomputed, the first one again inside its own store;
    // each store and each result announces itself.
    land.COLDATA("F_SHUTOKUMAE_CHISEKI", 500);
    // One run names six results twice, 12 names. The first result changes to 500, so its own store
    // starts a nested run that finishes before the outer one goes on: 12 + 12, then the input
    // itself, 25 names.
    const QStringList inner = split("F_ZANCHI_MENSEKI F_ZANCHI_MENSEKI F_KAKUCHI_SKAKAKU F_KAKUCHI_SKAKAKU F_KAKUCHI_KAKAKU "
                                    "F_KAKUCHI_KAKAKU F_ZANCHI_SKAKAKU F_ZANCHI_SKAKAKU F_ZANCHI_KAKAKU F_ZANCHI_KAKAKU "
                                    "F_HOSHOGAKU F_HOSHOGAKU");
    EXPECT_EQ(events.take(), inner + inner + QStringList{"F_SHUTOKUMAE_CHISEKI"});

    // The same value: only the store itself.
    land.COLDATA("F_SHUTOKUMAE_CHISEKI", 500);
    EXPECT_EQ(events.take(), QStringList{"F_SHUTOKUMAE_CHISEKI"});

    // Calculator off: silence, nothing recomputed; CalcKingaku still recomputes, once each.
    land.CalcEnable(false);
    land.COLDATA("F_SHUTOKU_MENSEKI", 100);
    EXPECT_EQ(events.take(), QStringList());
    EXPECT_EQ(num("F_ZANCHI_MENSEKI"), 500);
    land.CalcKingaku();
    EXPECT_EQ(events.take(), split(kResults));
    EXPECT_EQ(num("F_ZANCHI_MENSEKI"), 400);

    // DirtyEvent off: neither member recomputes.
    land.COLDATA("F_SHUTOKU_MENSEKI", 150);
    land.DirtyEvent(false);
    land.CalcKingaku();
    land.ReCalc();
    EXPECT_EQ(events.take(), QStringList());
    EXPECT_EQ(num("F_ZANCHI_MENSEKI"), 400);
    // The calculator is still off, so DirtyEvent alone was holding ReCalc back; with it on again
    // the area becomes 500 − 150 = 350.
    land.DirtyEvent(true);
    land.ReCalc();
    EXPECT_EQ(num("F_ZANCHI_MENSEKI"), 350);
}

TEST_F(Zanchi, CopyAnnouncesEveryColumnWithoutRecomputing)
{
    ClsTTRZanchi source;
    source.CalcEnable(false);
    source.Clear();
    // The source's calculator is off so that the 1 survives. Recomputing in either object would
    // turn it into 500, so finding 1 in the copy shows that CopyData leaves results alone.
    store(source, {{"F_SHUTOKUMAE_CHISEKI", 500}, {"F_ZANCHI_MENSEKI", 1}}); // disagreeing, as stored
    land.CopyData(source);
    QStringList all;
    for (qint32 i = 1; i <= land.ItemCount(); ++i)
        all << land.ColName(i);
    EXPECT_EQ(events.take(), all);
    EXPECT_EQ(num("F_ZANCHI_MENSEKI"), 1);
    EXPECT_TRUE(land.DirtyEvent());
}

TEST_F(Zanchi, AFailingResultHasNoFigureAndTheOthersStillRun)
{
    // These inputs go in without a run, so the results checked below come from the single store of
    // 1e300.
    land.CalcEnable(false);
    land.Clear();
    store(land, {{"F_KAKUCHI_KAKUSA", 100}, {"F_SHUTOKUMAE_CHISEKI", 10}});
    land.CalcEnable(true);
    land.COLDATA("F_HYOJUNCHI_KAKAKU", 1e300); // beyond the fixed-point range
    // The remnant area depends on the two areas alone, 10 − 0, so the failing price can't stop it.
    EXPECT_EQ(num("F_ZANCHI_MENSEKI"), 10);
    EXPECT_TRUE(RecordAccess::Value(land, "F_KAKUCHI_SKAKAKU").isNull());
    EXPECT_TRUE(RecordAccess::Value(land, "F_HOSHOGAKU").isNull());
    // nor has a remnant price made from that price, though no correction is entered
    EXPECT_EQ(land.Uncomputed(), split("F_KAKUCHI_SKAKAKU F_KAKUCHI_KAKAKU F_ZANCHI_SKAKAKU F_ZANCHI_KAKAKU F_HOSHOGAKU"));
    EXPECT_TRUE(land.Uncomputed().contains("F_KAKUCHI_SKAKAKU"));
    land.COLDATA("F_HYOJUNCHI_KAKAKU", 1000);
    EXPECT_EQ(num("F_KAKUCHI_SKAKAKU"), 1000);
    EXPECT_EQ(land.Uncomputed(), QStringList());
}
