/*
 * Checks the prices that region records compute for their comparison-case slots. Storing a slot's
 * key makes the region look up the case in the linked comparison database and keep it; storing a
 * difference or a rate then works out the price again from the kept case. The result is the
 * corrected case price times the time rate, divided by 100 plus the slot's difference, with an
 * area factor where it applies. Nothing is computed until a database is linked through DBHikakuObj
 * or DBPath, or while DirtyEvent is off.
 */
#include "records/ClsTKijun.h"
#include "records/RecordAccess.h"
#include "records/ClsTKouji.h"
#include "records/ClsTShueki.h"
#include "records/ClsTToriJirei.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTVer.h"
#include "RecordsTestSupport.h"
#include "ReportedNames.h"
#include "ScriptedMessages.h"

#include <QSet>

#include <cmath>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A comparison-case database with a few cases, and region objects linked to it.
struct SlotPrices : ::testing::Test {
    TempDir dir;
    // DBPath is given only a folder, so one test relies on this file name and on the file lying
    // directly in dir.
    dao::DatabasePtr hikaku = dao::Database::create(dir.file("Hikaku.MDB"));

    void SetUp() override
    {
        ClsTToriJirei transaction;
        ClsTShueki income;
        ClsTKouji published;
        ClsTKijun base;
        for (const RecordBase* c : std::initializer_list<const RecordBase*>{&transaction, &income, &published, &base})
            createTableOf(*hikaku, *c);
        // transaction cases: no corrections, both corrections, building correction 0 (counts as 100)
        addCase(transaction, "A", 1, "", {{"F_JIREI_KAKAKU", 100000}, {"F_JIREI_JIJYO_HOSEI", 0}, {"F_JIREI_TATE_KBN", 1}});
        // For B both corrections divide: 100000 * 100/110 * 100/95 is about 95693.78. A
        // circumstance correction of 0 changes nothing, as in A and C.
        addCase(transaction, "B", 2, "", {{"F_JIREI_KAKAKU", 100000}, {"F_JIREI_JIJYO_HOSEI", 110},
                                          {"F_JIREI_TATE_KBN", 0}, {"F_JIREI_TATE_HOSEI", 95}});
        addCase(transaction, "C", 3, "", {{"F_JIREI_KAKAKU", 100000}, {"F_JIREI_JIJYO_HOSEI", 0},
                                          {"F_JIREI_TATE_KBN", 0}, {"F_JIREI_TATE_HOSEI", 0}});
        // Same number as transaction A but in the income table, so the F_SJIREI slots have a case
        // of their own to find.
        addCase(income, "A", 1, "", {{"F_JIREI_KAKAKU", 100000}, {"F_JIREI_JIJYO_HOSEI", 0}, {"F_JIREI_TATE_KBN", 1}});
        // published and base land of the same number in other price years must not be taken
        addCase(published, "P", 7, "20240101", {{"F_NUMBER2", 5}, {"F_KOUKI_KAKAKU", 300000}});
        // A price of 1 makes a lookup that ignores the date visible at once.
        addCase(published, "P", 7, "20230101", {{"F_NUMBER2", 5}, {"F_KOUKI_KAKAKU", 1}});
        addCase(base, "P", 7, "20240701", {{"F_NUMBER2", 5}, {"F_KOUKI_KAKAKU", 300000}});
        addCase(base, "P", 7, "20240101", {{"F_NUMBER2", 5}, {"F_KOUKI_KAKAKU", 1}});
    }

    void addCase(ComparisonCaseRecord& c, const char* number1, qint32 number3, const char* jiten,
                 const QList<std::pair<QString, Variant>>& values)
    {
        // The callers reuse one object for several cases; without Clear, a column set for the
        // previous case would pass into the next one.
        c.Clear();
        c.COLDATA("F_NUMBER1", number1);
        c.COLDATA("F_NUMBER3", number3);
        c.COLDATA("F_JITEN", jiten);
        for (const auto& [field, value] : values)
            c.COLDATA(field, value);
        // A failed assertion ends only this helper; the test calling it goes on.
        ASSERT_TRUE(c.InsertRec(*hikaku));
    }
};

// Transaction slot of the region: prefix "F_TJIREI_01" or "F_SJIREI_03"; empty number1 empties it.
void assignCase(RecordBase& region, const QString& prefix, const char* number1, qint32 number3)
{
    // Each store is a key change of its own and looks the case up again. Going from A/1 to B/2
    // passes through B/1, which matches no case; only the price after the last store counts.
    region.COLDATA(prefix + "_NO1", number1);
    region.COLDATA(prefix + "_NO2", number3);
    region.COLDATA(prefix + "_JITEN", "");
}

// Published or base slot: prefix "F_KOUJI" or "F_KIJUN".
void assignLand(RecordBase& region, const QString& prefix, const char* jiten)
{
    region.COLDATA(prefix + "_NO1", "P");
    region.COLDATA(prefix + "_NO2", 5);
    region.COLDATA(prefix + "_NO3", 7);
    region.COLDATA(prefix + "_JITEN", jiten);
}

double price(const RecordBase& region, const char* column) { return RecordAccess::Value(region, column).toDouble(); }

enum class Region { Neighbourhood, Similar };

std::unique_ptr<CaseSlotRecord> makeRegion(Region kind)
{
    if (kind == Region::Neighbourhood)
        return std::make_unique<ClsTTRJyokyo>();
    return std::make_unique<ClsTTRRuiji>();
}

} // namespace

TEST_F(SlotPrices, WorkedExamples)
{
    struct Example {
        const char* name;
        Region region;
        QString slot;     // key prefix of the slot
        QString row;      // prefix of its difference, rate and price columns
        const char* kase; // transaction or income case number, or the price date of the land
        // In percent: area and difference are added to 100, rate is the whole factor, so 103.5
        // means times 1.035.
        double area, difference, rate;
        double expected;
    };
    const Region N = Region::Neighbourhood, S = Region::Similar;
    // The fraction is dropped, not rounded. Case A: 100000 * 1.035 / 1.05 = 98571.43 gives 98571.
    // Case B: 95693.78 * 1.035 / 1.05 = 94326.73 gives 94326. With area 4 in a similar region,
    // case A gives 100000 * 1.04 * 1.035 / 1.05 = 102514.29. Land: 300000 * 1.04 * 1.012 / 1.02 =
    // 309552.94 gives 309552 in both kinds of region. A difference of -100 would divide by zero
    // and gives 0; an area difference of -100 makes the factor 0.
    const Example examples[] = {
        {"plain transaction case", N, "F_TJIREI_01", "F_TJ01", "A", 0, 5, 103.5, 98571},
        {"circumstance and building corrections", N, "F_TJIREI_01", "F_TJ01", "B", 0, 5, 103.5, 94326},
        {"similar region applies the area difference", S, "F_TJIREI_01", "F_TJ01", "A", 4, 5, 103.5, 102514},
        {"neighbourhood ignores it on cases", N, "F_TJIREI_01", "F_TJ01", "A", 4, 5, 103.5, 98571},
        {"income slot, last transaction slot", S, "F_SJIREI_05", "F_SJ05", "A", 0, 5, 103.5, 98571},
        {"transaction slot 04", N, "F_TJIREI_04", "F_TJ04", "B", 0, 5, 103.5, 94326},
        {"published land, neighbourhood", N, "F_KOUJI", "F_KOUJI", "20240101", 4, 2, 101.2, 309552},
        {"published land, similar region", S, "F_KOUJI", "F_KOUJI", "20240101", 4, 2, 101.2, 309552},
        {"base land", N, "F_KIJUN", "F_KIJUN", "20240701", 4, 2, 101.2, 309552},
        {"rate 0 means no time correction", N, "F_TJIREI_02", "F_TJ02", "A", 0, 5, 0, 95238},
        {"building correction 0 counts as 100", N, "F_TJIREI_01", "F_TJ01", "C", 0, 5, 103.5, 98571},
        {"decided difference -100", S, "F_TJIREI_01", "F_TJ01", "A", 4, -100, 103.5, 0},
        {"area difference -100", S, "F_KIJUN", "F_KIJUN", "20240701", -100, 2, 101.2, 0},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.name);
        auto region = makeRegion(e.region);
        region->Clear();
        region->DBHikakuObj(hikaku);
        region->COLDATA("F_CHIIKI_SHUSEI_KAKUSA", e.area);
        region->COLDATA(e.row + "_SHUSEI_KAKUSA", e.difference);
        region->COLDATA(e.row + "_JITENRITSU", e.rate);
        // Land slots use one prefix for key and price columns, case slots use two; that is how the
        // helper is chosen. For case slots the letter also gives the number: 'B' - 'A' + 1 is 2,
        // as stored by SetUp.
        if (e.slot == e.row)
            assignLand(*region, e.slot, e.kase);
        else
            assignCase(*region, e.slot, e.kase, e.kase[0] - 'A' + 1);
        EXPECT_EQ(RecordAccess::Value(*region, e.row + "_KAKAKU"), Variant(e.expected));
        // the inputs copied into a new object, which reads the case itself when the rate is stored
        auto again = makeRegion(e.region);
        again->DBHikakuObj(hikaku);
        again->CopyData(*region);
        // CopyData leaves prices alone, so a -1 is stored first; the expected price can then only
        // come from storing the rate again, with no key change involved.
        again->COLDATA(e.row + "_KAKAKU", -1);
        again->COLDATA(e.row + "_JITENRITSU", e.rate);
        EXPECT_EQ(RecordAccess::Value(*again, e.row + "_KAKAKU"), Variant(e.expected));
    }
}

TEST_F(SlotPrices, OnlyKeyDifferenceAndRateColumnsRecompute)
{
    ClsTTRRuiji region;
    region.Clear();
    region.DBHikakuObj(hikaku);
    assignCase(region, "F_TJIREI_01", "A", 1);
    ASSERT_EQ(price(region, "F_TJ01_KAKAKU"), 100000);
    // Columns of other slots, of the income slot with the same number, and columns of slot 01 that
    // are not inputs: each store must leave the price at 1.
    for (const char* column : {"F_TJIREI_01_FUGOU", "F_TJ01_CALC_KAKUSA", "F_TSAIYO01", "F_CHIIKI_CALC_KAKUSA",
                               "F_TJ02_SHUSEI_KAKUSA", "F_SJ01_JITENRITSU", "F_TJIREI_02_NO2", "F_GYO"}) {
        region.COLDATA("F_TJ01_KAKAKU", 1); // a price column triggers nothing either
        region.COLDATA(column, 3);
        EXPECT_EQ(price(region, "F_TJ01_KAKAKU"), 1) << column;
    }
    for (const char* column : {"F_TJIREI_01_NO2", "F_TJIREI_01_JITEN", "F_TJ01_SHUSEI_KAKUSA", "F_TJ01_JITENRITSU",
                               "F_CHIIKI_SHUSEI_KAKUSA"}) {
        region.COLDATA("F_TJ01_KAKAKU", 1);
        // The value read is stored back unchanged; the store itself triggers the recomputation,
        // not a difference in the value.
        const Variant value = RecordAccess::Value(region, column);
        region.COLDATA(column, value);
        EXPECT_NE(price(region, "F_TJ01_KAKAKU"), 1) << column;
    }
}

TEST_F(SlotPrices, AreaDifferenceAndColumnZeroRecomputeEverySlot)
{
    ClsTTRJyokyo region;
    region.Clear();
    region.DBHikakuObj(hikaku);
    assignCase(region, "F_TJIREI_03", "A", 1);
    assignCase(region, "F_SJIREI_02", "A", 1);
    assignLand(region, "F_KOUJI", "20240101");
    assignLand(region, "F_KIJUN", "20240701");
    const char* prices[] = {"F_TJ03_KAKAKU", "F_SJ02_KAKAKU", "F_KOUJI_KAKAKU", "F_KIJUN_KAKAKU"};
    for (const char* p : prices)
        region.COLDATA(p, 1);

    // With 4 in the area difference, land goes to 300000 * 1.04 = 312000.
    region.COLDATA("F_CHIIKI_SHUSEI_KAKUSA", 4);
    EXPECT_EQ(price(region, "F_TJ03_KAKAKU"), 100000); // no area factor on cases of a neighbourhood
    EXPECT_EQ(price(region, "F_SJ02_KAKAKU"), 100000);
    EXPECT_EQ(price(region, "F_KOUJI_KAKAKU"), 312000);
    EXPECT_EQ(price(region, "F_KIJUN_KAKAKU"), 312000);

    for (const char* p : prices)
        region.COLDATA(p, 1);
    region.COLDATA(0, 999); // stores nothing, recomputes every slot
    EXPECT_EQ(price(region, "F_TJ03_KAKAKU"), 100000);
    EXPECT_EQ(price(region, "F_KIJUN_KAKAKU"), 312000);
    for (qint32 i = 1; i <= region.ItemCount(); ++i)
        EXPECT_NE(RecordAccess::Value(region, i), Variant(999)) << i;

    for (const char* p : prices)
        region.COLDATA(p, 1);
    region.ReCalcKakaku();
    EXPECT_EQ(price(region, "F_SJ02_KAKAKU"), 100000);
    region.COLDATA("F_KOUJI_KAKAKU", 1);
    region.CalcKingaku();
    EXPECT_EQ(price(region, "F_KOUJI_KAKAKU"), 312000);
}

TEST_F(SlotPrices, NothingRecomputedWithoutDatabaseOrWithDirtyEventOff)
{
    ClsTTRRuiji region;
    region.Clear();
    assignCase(region, "F_TJIREI_01", "A", 1);
    // With no database linked, both calls return without touching the price or raising.
    region.CalcKingaku();
    region.ReCalcKakaku();
    EXPECT_EQ(RecordAccess::Value(region, "F_TJ01_KAKAKU"), Variant(std::int16_t(0))); // as Clear left it

    region.DBHikakuObj(hikaku);
    // The switch outlives Clear: stores, ReCalcKakaku and CalcKingaku all leave the price alone
    // until it is turned on again.
    region.DirtyEvent(false);
    region.COLDATA("F_TJ01_SHUSEI_KAKUSA", 5);
    region.COLDATA("F_CHIIKI_SHUSEI_KAKUSA", 4);
    region.ReCalcKakaku();
    region.Clear();
    assignCase(region, "F_TJIREI_01", "A", 1);
    region.COLDATA("F_TJ01_KAKAKU", 7);
    region.CalcKingaku();
    EXPECT_EQ(price(region, "F_TJ01_KAKAKU"), 7);

    region.DirtyEvent(true); // switching back on does not catch up by itself
    EXPECT_EQ(price(region, "F_TJ01_KAKAKU"), 7);
    // Clear removed the difference of 5 and the area difference of 4 stored above, so the case
    // price of 100000 comes out unchanged.
    region.COLDATA("F_TJ01_JITENRITSU", 0);
    EXPECT_EQ(price(region, "F_TJ01_KAKAKU"), 100000);
}

TEST_F(SlotPrices, LoadingOrCopyingARowKeepsItsStoredPrices)
{
    dao::DatabasePtr card = dao::Database::create(dir.file("Terrion.MDB"));
    ClsTTRJyokyo stored;
    createTableOf(*card, stored);
    stored.Clear();
    // No comparison database is linked to this object, so these stores compute nothing.
    stored.COLDATA("F_CODE", 1);
    assignCase(stored, "F_TJIREI_01", "A", 1);
    stored.COLDATA("F_TJ01_SHUSEI_KAKUSA", 5);
    stored.COLDATA("F_TJ01_KAKAKU", 12345); // not what the case gives
    {
        auto rs = card->openTable("T_JYOKYO");
        rs->addNew();
        stored.ObjToRs(*rs);
        rs->update();
    }

    ClsTTRJyokyo loaded;
    loaded.DBHikakuObj(hikaku);
    loaded.COLDATA("F_CODE", 1);
    // The database is linked before the read, so a load that went through the recomputing stores
    // could turn the stored 12345 into 95238.
    ASSERT_TRUE(loaded.ReadPrimary(*card));
    EXPECT_EQ(price(loaded, "F_TJ01_KAKAKU"), 12345);
    {
        auto rs = card->openSnapshot("SELECT * FROM T_JYOKYO");
        loaded.RsToObj(*rs);
    }
    EXPECT_EQ(price(loaded, "F_TJ01_KAKAKU"), 12345);
    // Loading must not leave the switch off, or later entries would no longer update prices.
    EXPECT_TRUE(loaded.DirtyEvent());

    ClsTTRJyokyo copy, copyByName;
    copy.DBHikakuObj(hikaku);
    copyByName.DBHikakuObj(hikaku);
    copy.CopyData(loaded);
    copyByName.CopyDataETC(loaded);
    EXPECT_EQ(price(copy, "F_TJ01_KAKAKU"), 12345);
    EXPECT_EQ(price(copyByName, "F_TJ01_KAKAKU"), 12345);

    // An explicit call does recompute: 100000 / 1.05 is 95238.10, cut to 95238.
    loaded.ReCalcKakaku();
    EXPECT_EQ(price(loaded, "F_TJ01_KAKAKU"), 95238);
}

TEST_F(SlotPrices, CaseIsReadAgainOnlyWhenTheSlotKeyChanges)
{
    ClsTTRJyokyo region;
    region.Clear();
    region.DBHikakuObj(hikaku);
    assignCase(region, "F_TJIREI_01", "A", 1);
    assignLand(region, "F_KOUJI", "20240101");
    ASSERT_EQ(price(region, "F_TJ01_KAKAKU"), 100000);

    // changed and even deleted cases: differences and rates still work from the case as read
    hikaku->execute("UPDATE T_TORIJIREI SET F_JIREI_KAKAKU = 200000 WHERE F_NUMBER1 = 'A'");
    // Still the 100000 read with the key: 100000 * 1.10. The new 200000 is not seen until the key
    // changes.
    region.COLDATA("F_TJ01_JITENRITSU", 110);
    EXPECT_EQ(price(region, "F_TJ01_KAKAKU"), 110000);
    hikaku->execute("DELETE FROM T_KOUJI");
    region.COLDATA("F_CHIIKI_SHUSEI_KAKUSA", 0);
    EXPECT_EQ(price(region, "F_KOUJI_KAKAKU"), 300000);

    // another object, or the same one after the key moved away and back, reads the case again
    assignCase(region, "F_TJIREI_01", "B", 2);
    assignCase(region, "F_TJIREI_01", "A", 1);
    // Now 200000 from the database, times the rate of 110 that the slot has kept.
    EXPECT_EQ(price(region, "F_TJ01_KAKAKU"), 220000);
    ClsTTRJyokyo fresh;
    fresh.Clear();
    fresh.DBHikakuObj(hikaku);
    assignLand(fresh, "F_KOUJI", "20240101");
    // T_KOUJI has been emptied, so a new object finds no land and gets 0, while the region above
    // still had its price.
    EXPECT_EQ(RecordAccess::Value(fresh, "F_KOUJI_KAKAKU"), Variant(std::int16_t(0)));
}

TEST_F(SlotPrices, ADeletedOrUnknownCaseGivesZeroAndNeverTheCaseHeldBefore)
{
    ClsTTRRuiji region;
    region.Clear();
    region.DBHikakuObj(hikaku);
    assignCase(region, "F_SJIREI_01", "A", 1);
    ASSERT_EQ(price(region, "F_SJ01_KAKAKU"), 100000);

    // Case A goes from the table while the region still holds it. The unknown key must drop it,
    // otherwise the later stores of rate and area difference would compute from A again.
    hikaku->execute("DELETE FROM T_SHUEKI WHERE F_NUMBER1 = 'A'");
    assignCase(region, "F_SJIREI_01", "Z", 9); // no such case
    EXPECT_EQ(price(region, "F_SJ01_KAKAKU"), 0);
    region.COLDATA("F_SJ01_JITENRITSU", 101);
    region.COLDATA("F_CHIIKI_SHUSEI_KAKUSA", 3);
    EXPECT_EQ(price(region, "F_SJ01_KAKAKU"), 0);
    assignCase(region, "F_SJIREI_01", "A", 1); // the deleted case
    EXPECT_EQ(price(region, "F_SJ01_KAKAKU"), 0);
    region.ReCalcKakaku();
    EXPECT_EQ(price(region, "F_SJ01_KAKAKU"), 0);

    // an emptied slot gets 0; a quote in a case number is harmless
    region.COLDATA("F_TJIREI_02_NO1", "it's");
    EXPECT_EQ(price(region, "F_TJ02_KAKAKU"), 0);
    assignCase(region, "F_TJIREI_03", "B", 2);
    ASSERT_GT(price(region, "F_TJ03_KAKAKU"), 0);
    assignCase(region, "F_TJIREI_03", "", 0);
    EXPECT_EQ(price(region, "F_TJ03_KAKAKU"), 0);
}

// A stored difference that is no figure (a text, a number that is none or past the money range):
// the slot's price has none (Null), nothing raises, and the other slots are recomputed.
TEST_F(SlotPrices, AValueThatIsNoFigureLeavesItsSlotWithoutAPrice)
{
    // The text NaN and 1e308 could pass as numbers in a conversion, so they are tried next to
    // plain text and an infinity.
    for (const Variant& hostile : {Variant("abc"), Variant("NaN"), Variant(1e308), Variant(-std::numeric_limits<double>::infinity())}) {
        SCOPED_TRACE(hostile.toString().toStdString());
        ClsTTRJyokyo region;
        region.Clear();
        region.DBHikakuObj(hikaku);
        assignCase(region, "F_TJIREI_01", "A", 1);
        assignLand(region, "F_KOUJI", "20240101");
        region.COLDATA("F_TJ01_SHUSEI_KAKUSA", hostile);
        EXPECT_TRUE(RecordAccess::Value(region, "F_TJ01_KAKAKU").isNull());

        // Slot 01 keeps its bad difference during both calls. The 1 put in the land slot shows
        // whether the recomputation went on past slot 01.
        region.COLDATA("F_KOUJI_KAKAKU", 1);
        EXPECT_EQ(errorOf([&] { region.ReCalcKakaku(); }), 0);
        EXPECT_EQ(errorOf([&] { region.CalcKingaku(); }), 0);
        EXPECT_TRUE(RecordAccess::Value(region, "F_TJ01_KAKAKU").isNull());
        EXPECT_NE(price(region, "F_KOUJI_KAKAKU"), 1); // the slots after it are recomputed
    }
    ClsTTRJyokyo region;
    ReportedNames reported;
    region.COLDATA("NO_SUCH_FIELD", 1); // no column, no error
    EXPECT_EQ(reported.list().size(), 1);
}

// A price the slot cannot compute is none in the record, in the database after a save and in the
// record read back; every column a recomputation writes is a figure column of its table, and a
// figure column's Null reads as no figure where another column's reads as 0.
TEST_F(SlotPrices, APriceWithoutAFigureStaysWithoutOneThroughTheDatabase)
{
    ClsTToriJirei huge;
    addCase(huge, "D", 4, "", {{"F_JIREI_JIJYO_HOSEI", 0}, {"F_JIREI_TATE_KBN", 1}});
    hikaku->execute(u"UPDATE T_TORIJIREI SET F_JIREI_KAKAKU = 1e300 WHERE F_NUMBER1 = 'D'"_s); // past any column's range
    for (const Region kind : {Region::Neighbourhood, Region::Similar}) {
        auto region = makeRegion(kind);
        const QString table = region->TableName();
        SCOPED_TRACE(table.toStdString());
        const auto save = [&](CaseSlotRecord& r) {
            // The cast has to follow kind, because it decides which class makeRegion created.
            return kind == Region::Neighbourhood ? static_cast<ClsTTRJyokyo&>(r).UpdateRec(*hikaku)
                                                 : static_cast<ClsTTRRuiji&>(r).UpdateRec(*hikaku);
        };
        const auto stored = [&](const char* column) {
            return RecordAccess::Field(*(hikaku->openSnapshot(u"SELECT %1 FROM %2"_s.arg(QLatin1String(column), table))), QLatin1String(column));
        };
        createTableOf(*hikaku, *region);
        region->Clear();
        // The values Clear leaves are the baseline: a column that differs later and was not
        // entered by the test must have been written by a recomputation.
        QList<Variant> before;
        for (qint32 i = 1; i <= region->ItemCount(); ++i)
            before << RecordAccess::Value(*region, i);
        region->DBHikakuObj(hikaku);
        region->COLDATA("F_CHIIKI_SHUSEI_KAKUSA", 3);
        assignCase(*region, "F_TJIREI_01", "A", 1);
        assignCase(*region, "F_TJIREI_02", "D", 4);
        assignLand(*region, "F_KOUJI", "20240101");
        assignLand(*region, "F_KIJUN", "20240701");
        const QSet<QString> entered{"F_CHIIKI_SHUSEI_KAKUSA", "F_TJIREI_01_NO1", "F_TJIREI_01_NO2", "F_TJIREI_02_NO1",
                                    "F_TJIREI_02_NO2", "F_KOUJI_NO1", "F_KOUJI_NO2", "F_KOUJI_NO3", "F_KOUJI_JITEN",
                                    "F_KIJUN_NO1", "F_KIJUN_NO2", "F_KIJUN_NO3", "F_KIJUN_JITEN"};
        int computed = 0;
        for (qint32 i = 1; i <= region->ItemCount(); ++i) {
            if (entered.contains(region->ColName(i)) || RecordAccess::Value(*region, i) == before[i - 1])
                continue;
            ++computed;
            EXPECT_TRUE(region->IsFigure(i)) << region->ColName(i).toStdString() << " is computed";
        }
        // Slots 01 and 02, published land and base land. Slot 02 counts too, since its Null
        // differs from the value after Clear.
        EXPECT_GE(computed, 4); // the four prices at least
        ASSERT_TRUE(RecordAccess::Value(*region, "F_TJ02_KAKAKU").isNull());
        // The area difference of 3 makes it 100000 * 1.03 = 103000 in a similar region.
        const double price = RecordAccess::Value(*region, "F_TJ01_KAKAKU").toDouble(); // 100000, through the area difference in a similar region
        ASSERT_GE(price, 100000);

        addRow(*hikaku, table, {{"F_CODE", 1}});
        region->COLDATA("F_CODE", 1);
        ASSERT_TRUE(save(*region));
        EXPECT_TRUE(stored("F_TJ02_KAKAKU").isNull());
        EXPECT_EQ(stored("F_TJ01_KAKAKU").toDouble(), price);

        hikaku->execute(u"UPDATE %1 SET F_KOTEI = NULL"_s.arg(table));
        auto back = makeRegion(kind);
        const auto rs = hikaku->openSnapshot(u"SELECT * FROM %1"_s.arg(table));
        ASSERT_TRUE(back->RsToObj(*rs));
        EXPECT_TRUE(RecordAccess::Value(*back, "F_TJ02_KAKAKU").isNull());
        // Number gives NaN for a Null in a figure column, so the missing price cannot be mistaken
        // for 0.
        EXPECT_TRUE(std::isnan(back->Cell("F_TJ02_KAKAKU").Number()));
        EXPECT_EQ(back->Cell("F_TJ01_KAKAKU").Number(), price);
        EXPECT_EQ(back->Cell("F_KOTEI").Number(), 0); // no figure column: Null is 0

        // a result held without a figure (NaN, past the range) is saved as none, never left stale
        for (const double none : {std::numeric_limits<double>::quiet_NaN(), 1e300}) {
            back->DirtyEvent(false); // stored as it is, not recomputed
            back->COLDATA("F_TJ01_KAKAKU", none);
            ASSERT_TRUE(save(*back));
            EXPECT_TRUE(stored("F_TJ01_KAKAKU").isNull()) << none;
            // A valid 5 goes in behind the object's back, so the next value is only seen as Null
            // if the save really writes the column.
            hikaku->execute(u"UPDATE %1 SET F_TJ01_KAKAKU = 5"_s.arg(table));
        }
        hikaku->execute(u"DROP TABLE %1"_s.arg(table));
    }
}

TEST_F(SlotPrices, DBPathOpensTheFolderDatabaseOnce)
{
    ClsTVer ver;
    createTableOf(*hikaku, ver);
    hikaku->execute("INSERT INTO T_VER (F_CODE, F_APPNAME) VALUES (1, 'VALMORA_V7')");

    // DBPath gets the folder only and finds the Hikaku.MDB the fixture filled.
    ClsTTRRuiji region;
    region.Clear();
    region.DBPath(dir.path());
    assignCase(region, "F_TJIREI_01", "A", 1);
    EXPECT_EQ(price(region, "F_TJ01_KAKAKU"), 100000);
    region.DBPath(dir.path() + "/elsewhere"); // the database it holds stays
    // The price still follows the rate, so the second path has neither replaced nor closed the
    // database.
    region.COLDATA("F_TJ01_JITENRITSU", 110);
    EXPECT_EQ(price(region, "F_TJ01_KAKAKU"), 110000);

    ScriptedMessages messages;
    messages.answer(MessageAnswer::Ok);
    ClsTTRRuiji without;
    without.Clear();
    without.DBPath(dir.path() + "/missing"); // shows the error, raises nothing
    assignCase(without, "F_TJIREI_01", "A", 1);
    EXPECT_EQ(price(without, "F_TJ01_KAKAKU"), 0);
    // One message from DBPath; the slot stores that follow add none and leave the price at 0.
    EXPECT_EQ(messages.shown().size(), 1);
}
