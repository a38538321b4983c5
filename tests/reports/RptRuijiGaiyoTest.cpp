// The similar-region outline: five regions a page as one list of distinct symbols, or a page per
// neighbourhood marked with it when the card's print option asks for that.
#include "foundation/MduMain.h"
#include "PriceCard.h"

namespace {

// Each test plants neighbourhoods with their similar regions in the card, sets the print option
// where it matters, and prints through Print06 as a preview. outline() then reduces every page to
// one string, so that a whole run compares with a plain list.
struct RuijiOutline : PriceCard {
    // The card's option: nullptr leaves Option.ini without the key.
    void option(const char* value)
    {
        // The cases of a test share one card, so the file goes first; otherwise the nullptr case
        // would still find the key written by the case before it.
        QFile::remove(card.file(u"Option.ini"_s));
        // An empty string is not nullptr: it writes the key with an empty value, a case apart from
        // a missing key.
        if (value)
            MduMain::WriteIniString(u"印刷設定"_s, u"類似地域概要説明書を近隣地域毎に印刷"_s, card.file(u"Option.ini"_s),
                                    QString::fromLatin1(value));
    }
    qint32 neighbourhood(qint32 fugou, int kind, const QString& use, const QStringList& similar)
    {
        const qint32 code = CaseDb::addNeighbourhood(*db, fugou, kind, use);
        // Both texts carry the symbol, so region A gets 特徴A and 摘要A and a column shows whose texts
        // it holds; the order numbers start at 1.
        for (int i = 0; i < similar.size(); ++i)
            CaseDb::addSimilar(*db, code, similar[i], i + 1,
                               {{"F_TOKUCHO", u"特徴%1"_s.arg(similar[i])}, {"F_TEKIYO", u"摘要%1"_s.arg(similar[i])}});
        return code;
    }
    // Per page its mark ("-" when LblChiiki stays hidden) and its column symbols.
    QStringList outline()
    {
        QStringList pages;
        for (const ReportPage& page : print([](ClsRpt_CoRpt& rpt) { rpt.Print06(MduPrint::ePreview); })) {
            QStringList columns{page.visible(u"LblChiiki"_s) ? page.text(u"F_CHIIKI"_s) : u"-"_s};
            for (int c = 1; c <= 5; ++c)
                columns << page.text(u"F_FUGOU_%1"_s.arg(c));
            // Unfilled columns at the end are dropped, so a page of two reads "-|b4|b5", while a
            // gap between symbols would stay as "||". The "-" in front ends the loop on an
            // unmarked page without symbols.
            while (columns.last().isEmpty())
                columns.removeLast();
            pages << columns.join(u'|');
        }
        return pages;
    }
};

TEST_F(RuijiOutline, OneListOrAPagePerNeighbourhood)
{
    neighbourhood(1, 1, u"標準住宅地域"_s, {u"A"_s, u"B"_s});
    neighbourhood(2, 1, u"標準住宅地域"_s, {u"B"_s, u"C"_s});
    // B belongs to both neighbourhoods: it prints on each one's page under "1", but once in the
    // shared list. Of the values tried, "1" alone gives a page per neighbourhood.
    const struct {
        const char* option;
        QStringList pages;
    } cases[] = {
        {"1", {u"同一状況地域 I|A|B"_s, u"同一状況地域 II|B|C"_s}},
        {"0", {u"-|A|B|C"_s}},
        {"", {u"-|A|B|C"_s}},
        {"yes", {u"-|A|B|C"_s}},
        {nullptr, {u"-|A|B|C"_s}},
    };
    for (const auto& c : cases) {
        option(c.option);
        EXPECT_EQ(outline(), c.pages) << (c.option ? c.option : "(none)");
    }
}

TEST_F(RuijiOutline, FiveColumnsAPage)
{
    neighbourhood(1, 1, u"標準住宅地域"_s, {u"a1"_s, u"a2"_s, u"a3"_s, u"a4"_s, u"a5"_s, u"a6"_s, u"a7"_s});
    neighbourhood(2, 1, u"標準住宅地域"_s, {u"b1"_s, u"b2"_s, u"b3"_s, u"b4"_s, u"b5"_s});
    option("1");
    // Seven regions fill 5 + 2 columns, and the next neighbourhood starts a new page instead of
    // taking the three left free. Exactly five leave no blank page behind them.
    EXPECT_EQ(outline(), (QStringList{u"同一状況地域 I|a1|a2|a3|a4|a5"_s, u"同一状況地域 I|a6|a7"_s,
                                      u"同一状況地域 II|b1|b2|b3|b4|b5"_s}));
    option(nullptr);
    // As one list the twelve symbols run on as 5 + 5 + 2, so the second page mixes both
    // neighbourhoods.
    EXPECT_EQ(outline(), (QStringList{u"-|a1|a2|a3|a4|a5"_s, u"-|a6|a7|b1|b2|b3"_s, u"-|b4|b5"_s}));
}

TEST_F(RuijiOutline, ColumnTextsAndTheRegionNames)
{
    neighbourhood(1, 1, u"標準住宅地域"_s, {u"A"_s});
    neighbourhood(2, 7, u"田地地域"_s, {u"B"_s});
    neighbourhood(3, 5, u"大中規模開発地域"_s, {u"C"_s});
    const QList<ReportPage> plain = print([](ClsRpt_CoRpt& rpt) { rpt.Print06(MduPrint::ePreview); });
    ASSERT_EQ(plain.size(), 1);
    const struct {
        const char* field;
        const char* text;
    } expected[] = {{"F_TOKUCHO_1", "特徴A"}, {"F_TEKIYO_1", "摘要A"}, {"F_YOUTO_NAME_1", "住宅地域(標準住宅地域)"},
                    {"F_YOUTO_NAME_2", "農地地域(田地地域)"}, {"F_YOUTO_NAME_3", "宅地見込地地域(大中規模開発地域)"},
                    {"F_CHIIKI", ""}};
    for (const auto& e : expected)
        EXPECT_EQ(plain[0].text(QString::fromLatin1(e.field)), QString::fromUtf8(e.text)) << e.field;

    // The print titles replace the names of residential regions only.
    setTitle({{"F_OPTION_PRINT02", 1}, {"F_PRINT02_TITLE1", u"墓地"_s}, {"F_PRINT02_TITLE2", u"霊園"_s}});
    // Printed again from the same card, so the titles alone account for the changed name.
    const QList<ReportPage> titled = print([](ClsRpt_CoRpt& rpt) { rpt.Print06(MduPrint::ePreview); });
    ASSERT_EQ(titled.size(), 1);
    EXPECT_EQ(titled[0].text(u"F_YOUTO_NAME_1"_s), u"墓地 (霊園)"_s);
    EXPECT_EQ(titled[0].text(u"F_YOUTO_NAME_2"_s), u"農地地域(田地地域)"_s);
}

TEST_F(RuijiOutline, NoSimilarRegionsNoPage)
{
    // The neighbourhood itself exists; only its list is empty.
    neighbourhood(1, 1, u"標準住宅地域"_s, {});
    EXPECT_TRUE(outline().isEmpty());
}

} // namespace
