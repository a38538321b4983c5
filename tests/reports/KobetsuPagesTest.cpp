// The survey pages of a card (subject lands in pairs per neighbourhood, filled case slotValues in
// pairs per similar region) and the lookup of a sheet's stored survey row by its column-2 entry.
#include "../regions/CaseDbFixture.h"
#include "records/RecordAccess.h"
#include "records/ClsTKobetsuSettei.h"
#include "reports/sheets/KobetsuPages.h"
#include "SurveyTestSupport.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

using CaseDb::Values;

// Every test starts from a fresh card with two neighbourhoods and four subject lands. Their pages
// are 1 (A,B), 2 (C) and 3 (D), and the lookup tests count on these numbers, so a land added in
// SetUp shifts the pages they expect.
struct KobetsuPagesTest : ::testing::Test {
    TempDir card;
    dao::DatabasePtr db;
    qint32 first = 0, second = 0;

    void SetUp() override
    {
        db = CaseDb::createCard(card.path());
        const ClsTKobetsuSettei settei;
        createTableOf(*db, settei);
        // Neighbourhood 2 is added first: pages follow the symbols, lands their F_GYO.
        second = CaseDb::addNeighbourhood(*db, 2, 1, QStringLiteral("標準住宅地域"));
        first = CaseDb::addNeighbourhood(*db, 1, 1, QStringLiteral("標準住宅地域"));
        // The lands go in as C, A, B with F_GYO 3, 1, 2. Listed in the order of insertion they
        // would pair as C,A and B, so the expected A,B and C proves the sort.
        land(first, QStringLiteral("C"), 3);
        land(first, QStringLiteral("A"), 1);
        land(first, QStringLiteral("B"), 2);
        land(second, QStringLiteral("D"), 1);
    }
    void TearDown() override { db->close(); }

    void land(qint32 jyokyo, const QString& fugou, qint32 gyo)
    {
        // Static, so the codes run on through all tests of one process: each land gets its own
        // F_CODE, but the value depends on which tests ran before. Tests refer to lands by F_FUGOU
        // instead.
        static qint32 code = 0;
        addRow(*db, QStringLiteral("T_TAISHO"), {{"F_CODE", ++code}, {"F_JYOKYO_CODE", jyokyo}, {"F_FUGOU", fugou}, {"F_GYO", gyo}});
    }
    // The slot columns of a transaction (T), published (K), base (B) or income (S) slot n.
    static Values slot(char kind, int n, const QString& no1, qint32 no2, qint32 no3, const QString& jiten)
    {
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        switch (kind) {
        // Transactions and incomes have only two number columns here, and NO2 takes no3; no2 is
        // dropped. Published and base prices use all three numbers but have one slot, so n is not
        // part of their column names.
        case 'T': return {{"F_TJIREI_" + nn + "_NO1", no1}, {"F_TJIREI_" + nn + "_NO2", no3}, {"F_TJIREI_" + nn + "_JITEN", jiten}};
        case 'S': return {{"F_SJIREI_" + nn + "_NO1", no1}, {"F_SJIREI_" + nn + "_NO2", no3}, {"F_SJIREI_" + nn + "_JITEN", jiten}};
        case 'K': return {{"F_KOUJI_NO1", no1}, {"F_KOUJI_NO2", no2}, {"F_KOUJI_NO3", no3}, {"F_KOUJI_JITEN", jiten}};
        default: return {{"F_KIJUN_NO1", no1}, {"F_KIJUN_NO2", no2}, {"F_KIJUN_NO3", no3}, {"F_KIJUN_JITEN", jiten}};
        }
    }
    // Joins the columns of several slots for one similar region. The numbers come from the slot
    // itself: {'T', 3} gives NO1 "T3" and NO2 3, shown on a page as T3－3, while {'K', 1} gives K1,
    // 5, 1, shown as K1－5－1.
    static Values slotValues(const QList<std::pair<char, int>>& filled)
    {
        Values values;
        for (const auto& [kind, n] : filled)
            values << slot(kind, n, QStringLiteral("%1%2").arg(QLatin1Char(kind)).arg(n), kind == 'K' || kind == 'B' ? 5 : 0, n,
                           QStringLiteral("20240101"));
        return values;
    }
    // Row k belongs to page k and carries 担当k, so the F_TANTOU that a lookup copies tells which
    // row it took.
    void storeRows(int count)
    {
        for (int k = 1; k <= count; ++k)
            addRow(*db, QStringLiteral("T_KOBETSUSETTEI"),
                   {{"F_CODE", k}, {"F_PAGE", k}, {"F_TANTOU", QStringLiteral("担当%1").arg(k)}, {"F_CHOUSA_YY", k}});
    }
};

QStringList describe(const QList<KobetsuPages::Page>& pages)
{
    QStringList list;
    for (const KobetsuPages::Page& page : pages)
        list << KobetsuPages::PageInfo(page);
    return list;
}

TEST_F(KobetsuPagesTest, SubjectLandsPairPerNeighbourhood)
{
    // C stays alone although D would fit beside it, since a pair never crosses a neighbourhood.
    EXPECT_EQ(describe(KobetsuPages::ListTaishoPages(*db)),
              (QStringList{QStringLiteral("近隣地域(1)に属する対象地：A,B"), QStringLiteral("近隣地域(1)に属する対象地：C"),
                           QStringLiteral("近隣地域(2)に属する対象地：D")}));
}

TEST_F(KobetsuPagesTest, FilledSlotsPairPerSimilarRegionAcrossKinds)
{
    // Filled slots are taken in the order T, K, B, S and cut into twos whatever their kind. With
    // T1, K1, B1, S1, S2 the pages are T1 with K1, B1 with S1, and S2 alone.
    const struct {
        QList<std::pair<char, int>> filled;
        QStringList pages;
    } cases[] = {
        {{{'T', 1}, {'T', 2}, {'K', 1}, {'B', 1}, {'S', 1}, {'S', 2}}, {"T1－1,T2－2", "K1－5－1,B1－5－1", "S1－1,S2－2"}},
        {{{'T', 1}, {'K', 1}, {'B', 1}, {'S', 1}, {'S', 2}}, {"T1－1,K1－5－1", "B1－5－1,S1－1", "S2－2"}},
        {{{'T', 1}, {'T', 3}}, {"T1－1,T3－3"}}, // an empty slot between does not break the pair
        {{}, {}},
    };
    for (const auto& c : cases) {
        // Clears the region of the case before; otherwise its pages would be listed too.
        db->execute(QStringLiteral("DELETE FROM \"T_RUIJI\""));
        CaseDb::addSimilar(*db, first, QStringLiteral("R1"), 1, slotValues(c.filled));
        QStringList expected;
        for (const QString& page : c.pages)
            expected << QStringLiteral("類似地域(R1)に属する：") + page;
        EXPECT_EQ(describe(KobetsuPages::ListJireiPages(*db)), expected);
    }
    // The full list: subject-land pages first, numbering on.
    EXPECT_EQ(KobetsuPages::List(*db).size(), 3);
}

TEST_F(KobetsuPagesTest, LookupFindsTheRowOfTheEntrysPage)
{
    // Similar region "1" of neighbourhood 1 shares its first transaction case with the
    // neighbourhood's own slot: pages 1-3 subject lands, 4 (T1, T2), 5 (K1).
    CaseDb::addSimilar(*db, first, QStringLiteral("1"), 1, slotValues({{'T', 1}, {'T', 2}, {'K', 1}}));
    storeRows(5);
    auto caseRecord = [](int kind, const QString& no1, qint32 no2, qint32 no3) {
        auto rec = CaseDb::newCase(kind);
        rec->COLDATA(QStringLiteral("F_NUMBER1"), no1);
        rec->COLDATA(QStringLiteral("F_NUMBER2"), no2);
        rec->COLDATA(QStringLiteral("F_NUMBER3"), no3);
        rec->COLDATA(QStringLiteral("F_JITEN"), QStringLiteral("20240101"));
        return std::unique_ptr<RecordBase>(rec.release());
    };
    auto neighbourhood = [](qint32 fugou) {
        auto rec = std::make_unique<ClsTTRJyokyo>();
        rec->COLDATA(QStringLiteral("F_FUGOU"), fugou);
        return rec;
    };
    auto similar = [](const QString& fugou) {
        auto rec = std::make_unique<ClsTTRRuiji>();
        rec->COLDATA(QStringLiteral("F_FUGOU"), fugou);
        return rec;
    };
    auto land = [](const QString& fugou) {
        auto rec = std::make_unique<ClsTTRTaisho>();
        rec->COLDATA(QStringLiteral("F_FUGOU"), fugou);
        return rec;
    };
    // One lookup and the row it should copy. kinrinRuiji is 1 for a neighbourhood and 2 for a
    // similar region; kind is 6 for a land, 5 for a transaction and 3 for a published price. An
    // entry found on no page of its region gets the first row, hence 担当1 for land D under
    // neighbourhood 1.
    struct Case {
        const char* what;
        qint32 kinrinRuiji;
        std::unique_ptr<RecordBase> region;
        qint32 kind;
        std::unique_ptr<RecordBase> entry;
        const char* tantou;
    };
    Case cases[] = {
        {"land C of neighbourhood 1", 1, neighbourhood(1), 6, land(QStringLiteral("C")), "担当2"},
        {"land D of neighbourhood 2", 1, neighbourhood(2), 6, land(QStringLiteral("D")), "担当3"},
        {"land D under the wrong neighbourhood", 1, neighbourhood(1), 6, land(QStringLiteral("D")), "担当1"},
        {"second transaction of region 1", 2, similar(QStringLiteral("1")), 5, caseRecord(CaseDb::ToriJirei, "T2", 0, 2), "担当4"},
        {"published price of region 1", 2, similar(QStringLiteral("1")), 3, caseRecord(CaseDb::Kouji, "K1", 5, 1), "担当5"},
        {"published price with another use code", 2, similar(QStringLiteral("1")), 3, caseRecord(CaseDb::Kouji, "K1", 6, 1), "担当1"},
        {"the same transaction in the neighbourhood's own set", 1, neighbourhood(1), 5,
         caseRecord(CaseDb::ToriJirei, "T1", 0, 1), "担当1"},
    };
    KobetsuPages::Lookup lookup(db.get());
    for (Case& c : cases) {
        TableSet set(1, QStringLiteral("標準住宅地域"));
        set.add(c.kinrinRuiji, std::move(c.region));
        set.add(c.kind, std::move(c.entry));
        // A new row for each case, so a lookup that copies nothing cannot pass on the text of the
        // case before.
        ClsTKobetsuSettei row;
        lookup.GetKobetsuSettei(set, 2, c.kinrinRuiji, row);
        EXPECT_EQ(RecordAccess::Value(row, QStringLiteral("F_TANTOU")).toString(), QString::fromUtf8(c.tantou)) << c.what;
    }
}

TEST_F(KobetsuPagesTest, NoStoredRowOrNoRowForThePageLeavesTheTarget)
{
    auto landSet = [](const QString& fugou) {
        TableSet set(1, QStringLiteral("標準住宅地域"));
        auto region = std::make_unique<ClsTTRJyokyo>();
        region->COLDATA(QStringLiteral("F_FUGOU"), 2);
        set.add(1, std::move(region));
        auto land = std::make_unique<ClsTTRTaisho>();
        land->COLDATA(QStringLiteral("F_FUGOU"), fugou);
        set.add(6, std::move(land));
        return set;
    };
    KobetsuPages::Lookup lookup(db.get());
    ClsTKobetsuSettei row;
    row.COLDATA(QStringLiteral("F_TANTOU"), QStringLiteral("前のまま"));
    // D is on page 3, but no rows are stored yet, so even a page that is found leaves the target.
    lookup.GetKobetsuSettei(landSet(QStringLiteral("D")), 2, 1, row);
    EXPECT_EQ(RecordAccess::Value(row, QStringLiteral("F_TANTOU")).toString(), QStringLiteral("前のまま"));
    // Rows stored later are read at the next lookup; page 3 (D) beyond the two rows copies nothing.
    storeRows(2);
    lookup.GetKobetsuSettei(landSet(QStringLiteral("D")), 2, 1, row);
    EXPECT_EQ(RecordAccess::Value(row, QStringLiteral("F_TANTOU")).toString(), QStringLiteral("前のまま"));
    // Z is on no page, and then the first row is copied; a page that is found but has no row, as
    // above, leaves the target alone.
    lookup.GetKobetsuSettei(landSet(QStringLiteral("Z")), 2, 1, row);
    EXPECT_EQ(RecordAccess::Value(row, QStringLiteral("F_TANTOU")).toString(), QStringLiteral("担当1"));
}

} // namespace
