// The land-price adjustment breakdown: the standard land and nineteen lands a page, the totals of
// the unified unit price, the region names and print titles, and the breakdown by land category.
#include "PriceCard.h"
#include "RecordingPage.h"
#include "records/ClsTTRTitle.h"
#include "reports/kit/PageContext.h"
#include "reports/pages/RptChosei.h"

namespace {

// Prints the land-price adjustment breakdown for neighbourhoods built in a test database and
// compares the text and visibility of named page fields. SetUp stores one neighbourhood whose key
// the tests share; a test adds lands or changes rows, prints, and reads the pages back. Most of
// them print through the report object's Print05, while the last calls the page's own Print with
// recorded pages and makes a neighbourhood for each case. Rows must be written before printing,
// since the figures are worked out from what is stored at that moment.
struct ChoseiReport : PriceCard {
    qint32 code = 0;

    void SetUp() override
    {
        // The base comes first because the insert below needs db, which this class does not set
        // itself.
        PriceCard::SetUp();
        // The two prices play different parts: 30,500 is the standard land's own unit price,
        // printed in slot 1, and 28,000 is the unified price that every land's price after
        // adjustment is multiplied from.
        code = CaseDb::addNeighbourhood(*db, 3, 1, u"標準住宅地域"_s,
                                        {{"F_HYOKA_KAKAKU", 30500}, {"F_HYOJUN_SHOZAI", u"甲市一丁目1番"_s},
                                         {"F_TOUITSU_TANKA", 28000}, {"F_CHOSEI_RIYU", u"均衡を図るため"_s},
                                         {"F_CHOSEI_BIKOU", u"備考一"_s}});
    }
    // Mode 0 prints all the lands and ignores the category, hence the empty default; mode 1 needs
    // the category to print. The neighbourhood is fetched again through jyokyo on each call, so a
    // test may update its row between two prints.
    QList<ReportPage> printReport(std::int32_t mode, const QString& chimoku = QString())
    {
        return print([&](ClsRpt_CoRpt& rpt) { rpt.Print05(*jyokyo(code), card.path(), mode, chimoku, MduPrint::ePreview); });
    }
};

TEST_F(ChoseiReport, TheStandardLandOnEveryPageThenNineteenLands)
{
    // Twenty is one land more than a page holds: slot 1 goes to the standard land and slots 2 to
    // 20 to nineteen lands, so land 20 opens page 2 in slot 2.
    for (int i = 1; i <= 20; ++i)
        addTaisho(code, i, {{"F_FUGOU", u"%1"_s.arg(i)}, {"F_CHISEKI", 100}, {"F_BAISHU_KAKAKU", 30000}});
    const QList<ReportPage> pages = printReport(0);
    // Stops the test on a wrong count, because the lines below index both pages.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].text(u"F_FUGOU_2"_s), u"1"_s);
    EXPECT_EQ(pages[0].text(u"F_FUGOU_20"_s), u"19"_s);
    EXPECT_EQ(pages[1].text(u"F_FUGOU_2"_s), u"20"_s);
    EXPECT_EQ(pages[1].text(u"F_FUGOU_3"_s), QString());
    // 100 m² at 30,000 before the adjustment, and at the unified 28,000 after it, which gives
    // 2,800,000.
    EXPECT_EQ(pages[1].text(u"F_MAE_KAKAKU_2"_s), u"3,000,000"_s);
    EXPECT_EQ(pages[1].text(u"F_ATO_KAKAKU_2"_s), u"2,800,000"_s);
    for (const ReportPage& page : pages) {
        EXPECT_EQ(page.text(u"F_SHOZAI_1"_s), u"甲市一丁目1番"_s);
        EXPECT_EQ(page.text(u"F_BAISHU_KAKAKU_1"_s), u"30,500"_s);
        EXPECT_EQ(page.text(u"F_TOTAL_MAE_KAKAKU"_s), u"60,000,000"_s); // of all the lands on every page
        // Twenty lands of 100 m² each; the standard land in slot 1 adds nothing to the totals.
        EXPECT_EQ(page.text(u"F_TOTAL_CHISEKI"_s), u"2,000.00"_s);
        // The field is filled from neighbourhood number 3 even though mode 0 hides it, so text and
        // visibility are checked separately.
        EXPECT_EQ(page.text(u"F_CHIIKI"_s), u"同一状況地域 III"_s);
        EXPECT_FALSE(page.visible(u"F_CHIIKI"_s));
        EXPECT_FALSE(page.visible(u"F_TITLE_HOJYO"_s));
    }
}

TEST_F(ChoseiReport, TotalsAverageAndRatio)
{
    // The trailing spaces of the address must be gone in print, and the half square metre shows
    // that areas keep their decimals.
    addTaisho(code, 1, {{"F_FUGOU", u"A"_s}, {"F_SHOZAI", u"乙町2番  "_s}, {"F_CHISEKI", 100.5}, {"F_BAISHU_KAKAKU", 30000}});
    addTaisho(code, 2, {{"F_FUGOU", u"B"_s}, {"F_CHISEKI", 200}, {"F_BAISHU_KAKAKU", 25000}});
    const QList<ReportPage> pages = printReport(0);
    ASSERT_EQ(pages.size(), 1);
    // Before: 100.5 × 30,000 + 200 × 25,000 = 8,015,000. After: 300.5 × 28,000 = 8,414,000. The
    // average is weighted by area, 8,015,000 / 300.5 = 26,672.2, printed as 26,672, and not the
    // plain mean 27,500 of the two unit prices. The ratio of 28,000 to that average is 104.97…%,
    // cut to 104.9; rounding would print 105.0.
    const struct {
        const char* field;
        const char* text;
    } expected[] = {{"F_SHOZAI_2", "乙町2番"},          {"F_CHISEKI_2", "100.50"},         {"F_BAISHU_KAKAKU_2", "30,000"},
                    {"F_MAE_KAKAKU_2", "3,015,000"},    {"F_ATO_KAKAKU_2", "2,814,000"},   {"F_TOTAL_CHISEKI", "300.50"},
                    {"F_TOTAL_MAE_KAKAKU", "8,015,000"}, {"F_TOTAL_ATO_KAKAKU", "8,414,000"}, {"F_AVE_KAKAKU", "26,672"},
                    {"F_TOUITSU_TANKA", "28,000"},      {"F_WARIAI", "104.9"},             {"F_CHOSEI_RIYU", "均衡を図るため"},
                    {"F_CHOSEI_BIKOU", "備考一"},       {"F_JITEN_ERA", "令和"},           {"F_JITEN_DAY", "15"}};
    for (const auto& e : expected)
        EXPECT_EQ(pages[0].text(QString::fromLatin1(e.field)), QString::fromUtf8(e.text)) << e.field;
}

TEST_F(ChoseiReport, RegionNamesAndThePrintTitlesOfTheFirstPage)
{
    // Kinds 7 and 8 share one region name. The full-width spaces inside the names are part of the
    // expected text.
    const struct {
        int kind;
        const char* region;
    } kinds[] = {{1, "住　宅　地　域"}, {3, "商　業　地　域"}, {5, "宅地見込地域"}, {7, "農　地　地　域"}, {8, "農　地　地　域"}};
    for (const auto& k : kinds) {
        update("T_JYOKYO", code, {{"F_CHIIKI_KBN", k.kind}});
        const QList<ReportPage> pages = printReport(0);
        ASSERT_EQ(pages.size(), 1); // a neighbourhood without lands still prints its page
        EXPECT_EQ(pages[0].text(u"F_CHIIKI_NAME"_s), QString::fromUtf8(k.region)) << k.kind;
        EXPECT_EQ(pages[0].text(u"F_YOUTO_NAME"_s), u"（標準住宅地域）"_s);
    }
    // The loop left kind 8 stored; page 2 below expects the name of kind 1.
    update("T_JYOKYO", code, {{"F_CHIIKI_KBN", 1}});
    // The entered titles replace the region and use names on the first page only, so twenty lands
    // are added to get a second page that shows the usual names again.
    setTitle({{"F_OPTION_PRINT02", 1}, {"F_PRINT02_TITLE1", u"墓地"_s}, {"F_PRINT02_TITLE2", u"霊園"_s}});
    for (int i = 1; i <= 20; ++i)
        addTaisho(code, i, {{"F_FUGOU", u"%1"_s.arg(i)}});
    const QList<ReportPage> pages = printReport(0);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].text(u"F_CHIIKI_NAME"_s), u"墓地"_s);
    EXPECT_EQ(pages[0].text(u"F_YOUTO_NAME"_s), u"　（霊園）"_s);
    EXPECT_EQ(pages[1].text(u"F_CHIIKI_NAME"_s), u"住　宅　地　域"_s);
    EXPECT_EQ(pages[1].text(u"F_YOUTO_NAME"_s), u"（標準住宅地域）"_s);
}

// Mode 1 takes the lands and the adjustment data of the category's own row; without that row
// nothing was adjusted: the unified price, the prices after and the ratio are blank, and reason
// and remarks empty.
TEST_F(ChoseiReport, ByLandCategoryWithItsOwnRow)
{
    // The apostrophe in the category must survive the lookup of both the lands and the category's
    // row; pasted unescaped into a quoted SQL text it would end that text early.
    addTaisho(code, 1, {{"F_FUGOU", u"A"_s}, {"F_CHIMOKU", u"畑'地"_s}, {"F_CHISEKI", 100}, {"F_BAISHU_KAKAKU", 9000}});
    addTaisho(code, 2, {{"F_FUGOU", u"B"_s}, {"F_CHIMOKU", u"宅地"_s}, {"F_CHISEKI", 100}, {"F_BAISHU_KAKAKU", 30000}});
    // Its 9,500 differs from the neighbourhood's 28,000, so the prints show which row was used:
    // 100 m² gives 950,000, not 2,800,000. The ratio 9,500 / 9,000 is 105.55…%, again cut, to
    // 105.5. The other category gets no such row, and the neighbourhood's 28,000 must not step in
    // for it.
    addRow(*db, u"T_OPTION02"_s, {{"F_CODE", 1}, {"F_JYOKYO_CODE", code}, {"F_CHIMOKU", u"畑'地"_s}, {"F_TOUITSU_TANKA", 9500},
                                  {"F_CHOSEI_RIYU", u"畑の理由"_s}, {"F_CHOSEI_BIKOU", u"畑の備考"_s}});
    const struct {
        QString chimoku;
        const char* land;
        const char* ato;
        const char* tanka;
        const char* wariai;
        const char* riyu;
    } cases[] = {{u"畑'地"_s, "A", "950,000", "9,500", "105.5", "畑の理由"}, {u"宅地"_s, "B", "", "", "", ""}};
    for (const auto& c : cases) {
        const QList<ReportPage> pages = printReport(1, c.chimoku);
        ASSERT_EQ(pages.size(), 1);
        const ReportPage& page = pages[0];
        EXPECT_EQ(page.text(u"F_FUGOU_2"_s), QString::fromLatin1(c.land));
        // The other category's land must not follow in the next slot.
        EXPECT_EQ(page.text(u"F_FUGOU_3"_s), QString());
        EXPECT_EQ(page.text(u"F_ATO_KAKAKU_2"_s), QString::fromLatin1(c.ato));
        EXPECT_EQ(page.text(u"F_TOUITSU_TANKA"_s), QString::fromLatin1(c.tanka));
        EXPECT_EQ(page.text(u"F_WARIAI"_s), QString::fromLatin1(c.wariai));
        EXPECT_EQ(page.text(u"F_CHOSEI_RIYU"_s), QString::fromUtf8(c.riyu));
        EXPECT_EQ(page.text(u"F_CHIMOKU"_s), c.chimoku);
        EXPECT_EQ(page.text(u"F_TITLE_HOJYO"_s), u"（分類明細）"_s);
        EXPECT_TRUE(page.visible(u"F_TITLE_HOJYO"_s));
        EXPECT_TRUE(page.visible(u"F_CHIMOKU"_s));
    }
}

// A figure nobody entered prints blank, never a 0 a reader takes for a price or a ratio: no
// unified price leaves the prices after it, their total and the ratio blank; no valuation price
// leaves the standard land's unit price blank; no lands or no purchase prices leave the average
// and the ratio blank.
TEST_F(ChoseiReport, FiguresNobodyEnteredPrintBlank)
{
    // Each case takes away one input and also lists figures that must still print, so blanking too
    // much fails as well. With no purchase price the price after stays 2,800,000, since it needs
    // only the area and the unified price; with no lands the total area is still 0.00. The ratio
    // 93.3 is 28,000 / 30,000.
    const struct {
        const char* name;
        // Holds only what differs from the defaults given in the loop; empty leaves them as they
        // are.
        CaseDb::Values region;
        QList<int> prices; // purchase unit prices of the lands, 100 m² each
        QList<std::pair<const char*, const char*>> fields;
    } cases[] = {
        {"no unified price", {{"F_TOUITSU_TANKA", 0}}, {30000},
         {{"F_TOUITSU_TANKA", ""}, {"F_ATO_KAKAKU_2", ""}, {"F_TOTAL_ATO_KAKAKU", ""}, {"F_WARIAI", ""},
          {"F_MAE_KAKAKU_2", "3,000,000"}, {"F_AVE_KAKAKU", "30,000"}, {"F_BAISHU_KAKAKU_1", "30,500"}}},
        {"no valuation price", {{"F_HYOKA_KAKAKU", 0}}, {30000},
         {{"F_BAISHU_KAKAKU_1", ""}, {"F_TOUITSU_TANKA", "28,000"}, {"F_ATO_KAKAKU_2", "2,800,000"}, {"F_WARIAI", "93.3"}}},
        {"no lands", {}, {}, {{"F_AVE_KAKAKU", ""}, {"F_WARIAI", ""}, {"F_TOTAL_CHISEKI", "0.00"}, {"F_TOUITSU_TANKA", "28,000"}}},
        {"no purchase price", {}, {0},
         {{"F_BAISHU_KAKAKU_2", ""}, {"F_AVE_KAKAKU", ""}, {"F_WARIAI", ""}, {"F_ATO_KAKAKU_2", "2,800,000"}}},
    };
    ClsTTRTitle title;
    title.COLDATA(u"F_CODE"_s, Variant(qint32(1)));
    ASSERT_TRUE(title.ReadPrimary(*db));
    // Counted up before use, so the cases take numbers 11 to 14, apart from the 3 that SetUp used.
    qint32 fugou = 10;
    for (const auto& c : cases) {
        // The case's values are appended to the defaults and have to win over them, or a 0 meant
        // to blank a figure would not take effect.
        const qint32 n = CaseDb::addNeighbourhood(*db, ++fugou, 1, u"標準住宅地域"_s,
                                                  CaseDb::Values{{"F_HYOKA_KAKAKU", 30500}, {"F_TOUITSU_TANKA", 28000}} + c.region);
        // Land rows are numbered from 1 but the list from 0; an empty list adds no lands at all.
        for (int gyo = 1; gyo <= c.prices.size(); ++gyo)
            addTaisho(n, gyo, {{"F_FUGOU", u"L%1"_s.arg(gyo)}, {"F_CHISEKI", 100}, {"F_BAISHU_KAKAKU", c.prices[gyo - 1]}});
        PageContext ctx;
        ctx.Database(PageContext::Card) = db;
        ctx.KeepCallersDatabases();
        // A fresh recorder for each case keeps the count below to that case's pages. The context
        // is handed its address, so it has to live until Print returns.
        RecordingPages pages(RptChosei::Contract());
        ctx.SetPages(&pages);
        RptChosei::Print(ctx, *jyokyo(n), title, 0, QString(), MduPrint::ePreview);
        ASSERT_EQ(pages.pages.size(), 1u) << c.name;
        for (const auto& [field, text] : c.fields)
            EXPECT_EQ(pages.pages[0]->text(QString::fromLatin1(field)), QString::fromUtf8(text)) << c.name << ": " << field;
    }
}

} // namespace
