// The one answer to "which table does this region use and does it hold the region's items", on a
// card's Hijun.MDB: 表K holds items of neighbourhood 1 and similar region a, 表L only of
// neighbourhood 2, 表M is of another use, 表N of area factors.
#include "FrmHijunFixture.h"

#include "hijun/HijunAdoption.h"
#include "hijun/HijunCodes.h"

namespace {

using HijunAdoption::Holding;

// Runs the adoption functions against a small database that is filled afresh for each test. The
// items differ in side, symbol, use or factor kind, so a lookup that ignores one of these picks up
// a wrong table. The tests build a region key, ask how its table stands, and go on to the list of
// tables, the default and the held items. card must stay declared before hijun, which takes its
// path while being constructed and is destroyed first.
struct HijunAdoptionTest : ::testing::Test {
    TempDir card;
    HijunDb hijun{card.path()};

    void SetUp() override
    {
        // Fields left out take the defaults of ItemKey; the held items expected further down show
        // that these include 街路条件 and 幅員.
        hijun.addItem(ItemKey{.jr = 1, .jyokyo = 1, .hijun = u"表K"_s});
        hijun.addItem(ItemKey{.jr = 1, .jyokyo = 1, .hijun = u"表K"_s, .komoku = u"舗装"_s});
        hijun.addItem(ItemKey{.jr = 2, .ruiji = u"a"_s, .hijun = u"表K"_s, .jyoken = u"環境条件"_s, .komoku = u"日照"_s});
        hijun.addItem(ItemKey{.jr = 1, .jyokyo = 2, .hijun = u"表L"_s});
        // Differs from the first 表K item only in use and table name, so just the use can rule it
        // out.
        hijun.addItem(ItemKey{.jr = 1, .jyokyo = 1, .youto = u"標準住宅地域"_s, .hijun = u"表M"_s});
        hijun.addItem(ItemKey{.kbn = 2, .jr = 1, .jyokyo = 1, .hijun = u"表N"_s});
    }
    // Kind 1 and the use 優良住宅地域 are fixed here, so the tests vary only side, symbol, table and
    // factor kind.
    static HijunItemKey region(qint32 jrKbn, const QString& fugou, const QString& table, qint32 kbn = 1)
    {
        return HijunAdoption::RegionKey(kbn, jrKbn, fugou, 1, u"優良住宅地域"_s, table);
    }
};

TEST_F(HijunAdoptionTest, ARegionKeyTakesTheSymbolOfItsSide)
{
    // The same symbol lands in a different field by side: "3" becomes the number 3 for a
    // neighbourhood, "a" stays text for a similar region, and without a tie "3" is dropped from
    // both.
    const struct {
        qint32 jrKbn;
        QString fugou;
        qint32 jyokyo;
        QString ruiji;
        QString name;
    } cases[] = {
        {HijunCodes::Jyokyo, u"3"_s, 3, QString(), u"近隣地域3"_s},
        {HijunCodes::Ruiji, u"a"_s, 0, u"a"_s, u"類似地域a"_s},
        {HijunCodes::NoTie, u"3"_s, 0, QString(), QString()}, // a folder's own tables
    };
    for (const auto& c : cases) {
        // Symbol 3 occurs in two cases, so the side is appended to tell them apart in a failure.
        SCOPED_TRACE(c.fugou.toStdString() + std::to_string(c.jrKbn));
        const HijunItemKey key = region(c.jrKbn, c.fugou, u"表K"_s);
        EXPECT_EQ(key, (HijunItemKey{1, c.jrKbn, c.jyokyo, c.ruiji, 1, u"優良住宅地域"_s, u"表K"_s, {}, {}}));
        if (!c.name.isEmpty()) {
            EXPECT_EQ(HijunAdoption::RegionName(key), c.name);
        }
        // Adding a condition and an item must leave the seven region fields as they were.
        EXPECT_EQ(HijunAdoption::ItemKey(key, u"街路条件"_s, u"幅員"_s),
                  (HijunItemKey{1, c.jrKbn, c.jyokyo, c.ruiji, 1, u"優良住宅地域"_s, u"表K"_s, u"街路条件"_s, u"幅員"_s}));
    }
}

TEST_F(HijunAdoptionTest, TheStoredNameOfAreaFactorsFallsBackToTheIndividualOne)
{
    EXPECT_EQ(HijunAdoption::StoredName(1, u"個"_s, u"地"_s), u"個"_s);
    EXPECT_EQ(HijunAdoption::StoredName(2, u"個"_s, u"地"_s), u"地"_s);
    EXPECT_EQ(HijunAdoption::StoredName(2, u"個"_s, QString()), u"個"_s);
    // The fallback runs one way: an empty individual name stays empty even when an area name is
    // given.
    EXPECT_EQ(HijunAdoption::StoredName(1, QString(), u"地"_s), QString());
}

// How a region's table stands, and how the screens show its name.
TEST_F(HijunAdoptionTest, HoldingTellsANamelessAGoneAnEmptyAndAHoldingTableApart)
{
    // NoItems needs the name to exist for the region's factor kind, kind and use, as 表L does for
    // neighbourhood 1. 表M and 表N are in the file too, yet count as Gone because their use or
    // factor kind differs; asked with factor kind 2, 表N is Held.
    const struct {
        const char* label;
        HijunItemKey region;
        Holding holding;
        QString caption;
    } cases[] = {
        {"no table named", region(1, u"1"_s, QString()), Holding::NoTable, QString()},
        {"holds the neighbourhood's items", region(1, u"1"_s, u"表K"_s), Holding::Held, u"表K"_s},
        {"holds the similar region's items", region(2, u"a"_s, u"表K"_s), Holding::Held, u"表K"_s},
        {"there, but of another neighbourhood", region(1, u"1"_s, u"表L"_s), Holding::NoItems, u"表L（この地域の項目なし）"_s},
        {"there, but of another similar region", region(2, u"b"_s, u"表K"_s), Holding::NoItems, u"表K（この地域の項目なし）"_s},
        {"of another use only", region(1, u"1"_s, u"表M"_s), Holding::Gone, u"表M（比準表がありません）"_s},
        {"of area factors only", region(1, u"1"_s, u"表N"_s), Holding::Gone, u"表N（比準表がありません）"_s},
        {"deleted", region(1, u"1"_s, u"表Z"_s), Holding::Gone, u"表Z（比準表がありません）"_s},
        {"area factors of the neighbourhood", region(1, u"1"_s, u"表N"_s, 2), Holding::Held, u"表N"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Holding holding = HijunAdoption::HoldingOf(*hijun.db, c.region);
        EXPECT_EQ(holding, c.holding);
        EXPECT_EQ(HijunAdoption::Caption(c.region.hijunName, holding), c.caption);
    }
}

TEST_F(HijunAdoptionTest, TheTablesOfTheRegionsKindAndUseHoldingItsItemsComeFirstAndTheFirstIsTheDefault)
{
    // Folds name and held flag into one text, such as 表A+ or 表K-, so one comparison checks order
    // and flag together.
    const auto names = [](const QList<HijunAdoption::Table>& tables) {
        QStringList texts;
        for (const HijunAdoption::Table& t : tables)
            texts << t.name + (t.held ? u"+"_s : u"-"_s);
        return texts;
    };
    // Added last but expected before 表L, which shows that the order does not follow insertion.
    hijun.addItem(ItemKey{.jr = 1, .jyokyo = 2, .hijun = u"表A"_s});
    EXPECT_EQ(names(HijunAdoption::Tables(*hijun.db, region(1, u"2"_s, QString()))), (QStringList{u"表A+"_s, u"表L+"_s, u"表K-"_s}));
    // Held tables lead even against name order: 表K comes before 表A. 表M and 表N are absent, being of
    // another use or factor kind.
    EXPECT_EQ(names(HijunAdoption::Tables(*hijun.db, region(1, u"1"_s, QString()))), (QStringList{u"表K+"_s, u"表A-"_s, u"表L-"_s}));
    EXPECT_EQ(HijunAdoption::DefaultName(*hijun.db, region(1, u"2"_s, QString())), u"表A"_s);
    EXPECT_EQ(HijunAdoption::DefaultName(*hijun.db, region(2, u"a"_s, QString())), u"表K"_s);
    EXPECT_EQ(HijunAdoption::DefaultName(*hijun.db, region(2, u"b"_s, QString())), QString()) << "no table holds b's items";
}

TEST_F(HijunAdoptionTest, HeldItemsAreTheItemsTheTableHoldsForTheRegion)
{
    using Items = QSet<std::pair<QString, QString>>;
    // 表K also holds 日照, but for similar region a, so it must not appear here.
    EXPECT_EQ(HijunAdoption::HeldItems(*hijun.db, region(1, u"1"_s, u"表K"_s)),
              (Items{{u"街路条件"_s, u"幅員"_s}, {u"街路条件"_s, u"舗装"_s}}));
    EXPECT_EQ(HijunAdoption::HeldItems(*hijun.db, region(2, u"a"_s, u"表K"_s)), (Items{{u"環境条件"_s, u"日照"_s}}));
    // A table that exists without items for the region gives an empty set.
    EXPECT_EQ(HijunAdoption::HeldItems(*hijun.db, region(1, u"1"_s, u"表L"_s)), Items{});
}

} // namespace
