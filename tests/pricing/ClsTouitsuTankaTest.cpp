/*
 * Checks a pricing model that multiplies the area of each land by its own price and by one unified
 * price, then derives totals, an average and a ratio. The fixture writes two neighbourhoods and
 * their lands to a new case database, reads the neighbourhood records back and hands the database
 * to the model. The tests select lands with SetData, which also recomputes, or write a unified
 * price, and then read the results. ChangeData signals are gathered in events, so the order of
 * notifications can be compared as well as the values.
 */
#include "../regions/CaseDbFixture.h"
#include "TempDir.h"
#include "pricing/ClsTouitsuTanka.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A card with neighbourhood 1 (lands 甲 10.55 ㎡ at 1234 of 田 and 乙 20 ㎡ at 1100 of 畑, added
// in reverse row order, and 丙 1 ㎡ at 1 of the category "田'") and neighbourhood 2 with one land
// of 5 ㎡ at 1000.
struct TouitsuCard : ::testing::Test {
    // Members are destroyed in reverse order, so card goes last, after db and the model that uses
    // it. TearDown closes db while all of them still exist.
    TempDir card;
    dao::DatabasePtr db;
    qint32 first = 0, second = 0;
    ClsTTRJyokyo jyokyo1, jyokyo2;
    ClsTouitsuTanka model;
    QStringList events;

    void SetUp() override
    {
        db = CaseDb::createCard(card.path());
        first = CaseDb::addNeighbourhood(*db, 1, 1, u"住宅地"_s);
        second = CaseDb::addNeighbourhood(*db, 2, 1, u"住宅地"_s);
        addLand(first, 2, u"乙"_s, u"畑"_s, 20, 1100);
        addLand(first, 1, u"甲"_s, u"田"_s, 10.55, 1234);
        addLand(first, 3, u"丙"_s, u"田'"_s, 1, 1);
        addLand(second, 1, u"丁"_s, u"宅地"_s, 5, 1000);
        read(jyokyo1, first);
        read(jyokyo2, second);
        model.DBObj(db);
        QObject::connect(&model, &ClsTouitsuTanka::ChangeData, [this](const QString& name, qint32 i) {
            events << name + u" "_s + QString::number(i);
        });
    }
    void TearDown() override { db->close(); }

    void addLand(qint32 jyokyo, qint32 gyo, const QString& fugou, const QString& chimoku, double chiseki, qint32 price)
    {
        qint32 last = 0;
        const qint32 code = MduDBCom::GetNewCode(*db, u"T_TAISHO"_s, last);
        addRow(*db, u"T_TAISHO"_s,
               {{"F_CODE", code}, {"F_JYOKYO_CODE", jyokyo}, {"F_GYO", gyo}, {"F_FUGOU", fugou}, {"F_CHIMOKU", chimoku},
                {"F_CHISEKI", chiseki}, {"F_BAISHU_KAKAKU", price}});
    }
    // The code must be set first, as it is the key of the record to read. ASSERT_TRUE works only
    // in a function returning void, so the helper hands its result back through rec.
    void read(ClsTTRJyokyo& rec, qint32 code)
    {
        rec.COLDATA(u"F_CODE"_s, code);
        ASSERT_TRUE(rec.ReadPrimary(*db));
    }
};

TEST_F(TouitsuCard, UnifiedPriceGivesBeforeAndAfterPricesTotalsAverageAndRatio)
{
    // The category must match exactly: 田 selects 甲 alone and leaves out 丙, whose category has a
    // quote after it. An empty category selects all three lands.
    model.SetData(jyokyo1, u"田"_s);
    ASSERT_EQ(model.TaishoCnt(), 1);
    model.SetData(jyokyo1, u""_s);
    ASSERT_EQ(model.TaishoCnt(), 3);
    model.SetData(jyokyo1, u"畑"_s);
    ASSERT_EQ(model.TaishoCnt(), 1);
    EXPECT_EQ(model.COLDATA(1, u"F_FUGOU"_s)->Text(), u"乙"_s);

    // Two lands: 甲 then 乙 by row order.
    ClsTouitsuTanka two;
    two.DBObj(db);
    // The row has to go before SetData reads the lands, or 丙 would add its 1 ㎡ to the totals
    // below.
    db->execute(u"DELETE FROM T_TAISHO WHERE F_FUGOU = ?"_s, {u"丙"_s});
    two.SetData(jyokyo1, u""_s);
    ASSERT_EQ(two.TaishoCnt(), 2);
    EXPECT_EQ(two.COLDATA(1, u"F_FUGOU"_s)->Text(), u"甲"_s);
    EXPECT_EQ(two.MaeKakaku(1), 13018); // 13018.7
    // No unified price has been written to this object yet, so the after price is 0 while the
    // before price is already computed.
    EXPECT_EQ(two.AtoKakaku(1), 0);
    two.TouitsuTanka(1200);
    EXPECT_EQ(two.MaeKakaku(1), 13018);
    EXPECT_EQ(two.MaeKakaku(2), 22000);
    EXPECT_EQ(two.AtoKakaku(1), 12660);
    EXPECT_EQ(two.AtoKakaku(2), 24000);
    // Before: 13018 + 22000 = 35018. After: 12660 + 24000 = 36660. The ratio is after over before
    // in percent, cut to one decimal where rounding would give 104.7.
    EXPECT_EQ(two.TotalMaeKakaku(), 35018);
    EXPECT_EQ(two.TotalAtoKakaku(), 36660);
    EXPECT_DOUBLE_EQ(two.TotalChiseki(), 30.55);
    EXPECT_EQ(two.AveTanka(), 1146); // 1146.26…
    EXPECT_DOUBLE_EQ(two.Wariai(), 104.6); // 104.688…
    EXPECT_EQ(two.TouitsuTanka(), 1200);
}

TEST_F(TouitsuCard, EventsComePerLandThenTotalsOnEveryWrite)
{
    model.SetData(jyokyo1, u""_s);
    // SetData sends events of its own, so they are dropped to leave just those of the write.
    events.clear();
    model.TouitsuTanka(0); // the value held: still computes
    const QStringList expected{u"F_MAEKAKAKU 1"_s,       u"F_ATOKAKAKU 1"_s,       u"F_MAEKAKAKU 2"_s,
                               u"F_ATOKAKAKU 2"_s,       u"F_MAEKAKAKU 3"_s,      u"F_ATOKAKAKU 3"_s,
                               u"F_TOTAL_MAEKAKAKU 0"_s, u"F_TOTAL_ATOKAKAKU 0"_s, u"F_TOTAL_CHISEKI 0"_s,
                               u"F_AVE_KAKAKU 0"_s,      u"F_WARIAI 0"_s};
    EXPECT_EQ(events, expected);

    // The per-land events come while the totals hold the previous computation.
    model.TouitsuTanka(1000);
    QList<double> totalsSeen;
    QObject::connect(&model, &ClsTouitsuTanka::ChangeData, [&](const QString& name, qint32) {
        if (name == u"F_MAEKAKAKU"_s)
            totalsSeen << model.TotalAtoKakaku();
    });
    model.TouitsuTanka(0);
    // One entry for each of the three lands. The handler runs before the totals are replaced, so
    // it reads 31550 and not the 0 that the new price leads to.
    EXPECT_EQ(totalsSeen, QList<double>(3, 10550 + 20000 + 1000)); // the totals at 1000
}

TEST_F(TouitsuCard, SecondNeighbourhoodKeepsTheUnifiedPriceUntilWritten)
{
    model.SetData(jyokyo1, u""_s);
    model.TouitsuTanka(2000);
    // Selecting another neighbourhood replaces the lands and recomputes them at once with the
    // price already held.
    model.SetData(jyokyo2, u""_s);
    EXPECT_EQ(model.TaishoCnt(), 1);
    EXPECT_EQ(model.AtoKakaku(1), 10000); // 5 ㎡ at the first neighbourhood's 2000
    EXPECT_EQ(model.JyokyoColData(u"F_CODE"_s)->Number(), second);
}

TEST_F(TouitsuCard, EmptySelectionsAndPositionsOutsideTheLands)
{
    model.SetData(jyokyo1, u"田'"_s); // a quote in the category selects exactly its land
    ASSERT_EQ(model.TaishoCnt(), 1);
    EXPECT_EQ(model.COLDATA(1, u"F_FUGOU"_s)->Text(), u"丙"_s);

    // With a price other than 0, the zeros below can come only from the empty selection.
    model.TouitsuTanka(500);
    events.clear();
    model.SetData(jyokyo1, u"山林"_s);
    EXPECT_EQ(model.TaishoCnt(), 0);
    EXPECT_EQ(model.TotalMaeKakaku(), 0);
    EXPECT_EQ(model.TotalChiseki(), 0);
    EXPECT_EQ(model.AveTanka(), 0);
    EXPECT_EQ(model.Wariai(), 0);
    // With no land there are no per-land events, but the five totals are still announced.
    EXPECT_EQ(events.size(), 5);

    model.SetData(jyokyo1, u""_s);
    // Positions count from 1, so 0 and 4 lie just outside the three lands. Prices answer 0 there,
    // while columns answer an empty optional.
    EXPECT_EQ(model.MaeKakaku(0), 0);
    EXPECT_EQ(model.MaeKakaku(4), 0);
    EXPECT_EQ(model.AtoKakaku(4), 0);
    EXPECT_FALSE(model.COLDATA(4, u"F_FUGOU"_s).has_value());
    EXPECT_FALSE(model.COLDATA(0, u"F_FUGOU"_s).has_value());

    // Clear drops the lands and the neighbourhood, not the results.
    const double total = model.TotalMaeKakaku();
    model.Clear();
    EXPECT_EQ(model.TaishoCnt(), 0);
    EXPECT_FALSE(model.JyokyoColData(u"F_CODE"_s).has_value());
    EXPECT_EQ(model.TotalMaeKakaku(), total);
    EXPECT_EQ(model.TouitsuTanka(), 500);
}

TEST_F(TouitsuCard, RatioTruncatesToOneDecimal)
{
    db->execute(u"DELETE FROM T_TAISHO"_s);
    addLand(first, 1, u"甲"_s, u"田"_s, 1, 10000);
    model.SetData(jyokyo1, u""_s);
    // With one land of 1 ㎡ the ratio is 9996 / 10000. Rounding to one decimal would show 100.0 and
    // hide the difference.
    model.TouitsuTanka(9996); // 99.96 %
    EXPECT_DOUBLE_EQ(model.Wariai(), 99.9);
}

} // namespace
