// The time-correction rate sheet: the period tables of the memos, aligned by Shift-JIS bytes and
// shown aligned in the PDF, the start of the correction, and the sections struck out.
#include "PriceCard.h"
#include "pricing/ClsJitenShusei.h"
#include "RecordingPage.h"
#include "records/ClsTTRTitle.h"
#include "reports/kit/PageContext.h"
#include "reports/kit/PageSink.h"
#include "reports/kit/ReportRun.h"
#include "reports/pages/RptJitenShusei.h"
#include "ScriptedMessages.h"

#include <QRegularExpression>

namespace {

// A neighbourhood whose oldest case is of 10 May 2017, priced on 15 September 2023: seven
// published periods, 2017 to 2023, with the prices below (rates 0, 0, -18.99 as -18.9999… is
// truncated toward zero, 0, 1.5, 2, 0).
struct JitenSheet : PriceCard {
    qint32 code = 0;

    void SetUp() override
    {
        PriceCard::SetUp();
        code = CaseDb::addNeighbourhood(*db, 2, 1, u"標準住宅地域"_s,
                                        {{"F_SAIYO", 1}, {"F_MEMOCALC_KOUJI", u"(1+0.0150) X (1+0.0200)  "_s},
                                         {"F_MEMO_KOUJI", u"公示地の変動率による。  "_s}, {"F_HENDO_KOUJI", 103.53},
                                         {"F_MEMOCALC_KANTEISHI", u"算式"_s}, {"F_MEMO_KANTEISHI", u"意見"_s}});
        for (int s = 1; s <= 8; ++s)
            update("T_JYOKYO", code, {{u"F_JITENSHUSEI_PRINT0%1"_s.arg(s), 1}});
        addJirei("T_JYOKYO", code, CaseDb::ToriJirei, 1, 1, u"1"_s,
                 {{"F_JIREI_JITEN_ERA", u"平成"_s}, {"F_JIREI_JITEN_YY", 29}, {"F_JIREI_JITEN_MM", 5}, {"F_JIREI_JITEN_DD", 10}});
        // Each period's price and the rate stored with it, the one entered by hand when the rates
        // are not derived from the prices.
        const struct {
            const char* from;
            int price;
            double rate;
        } periods[] = {{"20170101", 1234567, 0},    {"20180101", 1234567, 0}, {"20190101", 1000000, -18.99},
                       {"20200101", 1000000, 0},    {"20210101", 1015000, 1.5}, {"20220101", 1035300, 2},
                       {"20230101", 1035300, 0}};
        int row = 0;
        for (const auto& p : periods)
            addRow(*db, u"T_JITENSHUSEICALC"_s, {{"F_CODE", ++row}, {"F_JYOKYO_CODE", code}, {"F_KBN", 0},
                                                 {"F_FROM", QString::fromLatin1(p.from)}, {"F_HENDO", p.price},
                                                 {"F_HENDO2", p.rate}});
    }
    std::unique_ptr<ClsJitenShusei> model() const
    {
        auto m = std::make_unique<ClsJitenShusei>();
        m->DBPath(card.path());
        m->LoadData();
        return m;
    }
    QList<ReportPage> printSheet(std::int32_t mode = MduPrint::ePreview)
    {
        auto m = model();
        return print([&](ClsRpt_CoRpt& rpt) { rpt.Print07(*m, *jyokyo(code), mode); });
    }
};

const QString kIndent = u"　　　　　　　"_s;

TEST_F(JitenSheet, PublishedTableInGroupsOfThreeWithAndWithoutPrices)
{
    ReportRun run; // the memo's figures that cannot print are noted here
    // Dates without leading zeros, as wide as with them.
    const QStringList dates = {u"対前年変動率　 平成29年 1月 1日  平成30年 1月 1日  平成31年 1月 1日 "_s,
                               kIndent + u" 令和 2年 1月 1日  令和 3年 1月 1日  令和 4年 1月 1日 "_s,
                               kIndent + u" 令和 5年 1月 1日 "_s};
    const QStringList prices = {kIndent + u"        1,234,567         1,234,567         1,000,000 "_s,
                                kIndent + u"        1,000,000         1,015,000         1,035,300 "_s,
                                kIndent + u"        1,035,300 "_s};
    // A rate of 0 is blank in the first column of a group only.
    const QStringList rates = {kIndent + u"                               0.00            -18.99 "_s,
                               kIndent + u"                               1.50              2.00 "_s,
                               kIndent + u"                  "_s};
    const QStringList tail = {u"期間対応変動率"_s, u"(1+0.0150) X (1+0.0200)"_s, u"公示地の変動率による。"_s};
    // typed by hand (any value but 0): no prices; a value other than 0 and 1 is named at the
    // page's foot
    const struct {
        Variant chk;
        bool byHand;
        const char* named;
    } switches[] = {{0, false, ""},
                    {1, true, ""},
                    {7, true, "7：範囲外の値です"},
                    {-1, true, "-1：範囲外の値です"},
                    {u"abc"_s, true, "abc：数値ではありません"},
                    {u"1e999"_s, true, "範囲外の数値です"},
                    {Variant(), true, "値がありません"}};
    for (const auto& [chk, byHand, named] : switches) {
        SCOPED_TRACE(chk.toString().toStdString());
        update("T_JYOKYO", code, {{"F_HENDO_CHK_KOUJI", chk}});
        QStringList expected;
        for (int g = 0; g < 3; ++g) {
            expected << dates[g];
            if (!byHand)
                expected << prices[g];
            expected << rates[g];
        }
        expected << tail;
        const QList<ReportPage> pages = printSheet();
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].text(u"F_MEMO_KOUJI"_s).split(u'\n'), expected);
        const QString note = *named ? u"近隣地域又は類似地域内の公示価格（変動率を手入力する）が読めません（%1）。手入力ありで計算しています。"_s.arg(QString::fromUtf8(named))
                                    : QString();
        EXPECT_EQ(pages[0].text(kPageNotesField).contains(u"変動率を手入力する"_s), !note.isEmpty());
        EXPECT_TRUE(pages[0].text(kPageNotesField).contains(note)) << pages[0].text(kPageNotesField).toStdString();
        EXPECT_EQ(RptJitenShusei::KoujiMemo(run, *model(), *jyokyo(code), false), expected.join(u"\r\n"_s));
        EXPECT_EQ(pages[0].text(u"F_HENDO_KOUJI"_s), u"103.53"_s);
    }
}

// The appraiser lines end in the annual-rate note on the last line only, and only when asked.
TEST_F(JitenSheet, AppraiserLinesAndTheAnnualRateNote)
{
    ReportRun run; // the memo's figures that cannot print are noted here
    for (int on : {1, 0}) {
        update("T_JYOKYO", code, {{"F_JITENSHUSEI_PRINT07-1", on}});
        const QStringList lines = RptJitenShusei::KanteishiMemo(run, *model(), *jyokyo(code)).split(u"\r\n"_s);
        const int blank = lines.indexOf(QString());
        ASSERT_GT(blank, 1) << on;
        EXPECT_TRUE(lines[0].startsWith(u"平成29年 5月10日 ～ "_s)) << lines[0].toStdString();
        EXPECT_EQ(lines.join(QString()).count(u"（年間変動率）"_s), on);
        EXPECT_EQ(lines[blank - 1].endsWith(u"（年間変動率）"_s), on == 1);
        EXPECT_EQ(lines.mid(blank + 1), (QStringList{u"期間対応変動率"_s, u"算式"_s, u"意見"_s}));
    }
}

TEST_F(JitenSheet, AStruckSectionShowsItsLineAndNothingElse)
{
    update("T_JYOKYO", code, {{"F_JITENSHUSEI_PRINT03", 0}, {"F_JITENSHUSEI_PRINT08", 0}, {"F_HENDO_SHI", 101.2},
                              {"F_MEMO_SHI", u"市の資料"_s}, {"F_HENDO_KENKYU", 100.5}, {"F_MEMO_KENKYU", u"指数  "_s},
                              {"F_HENDO_NINTEI", 102}, {"F_KOUJI_NO", u"甲-1"_s}});
    const QList<ReportPage> pages = printSheet();
    ASSERT_EQ(pages.size(), 1);
    const ReportPage& page = pages[0];
    for (int s = 1; s <= 8; ++s)
        EXPECT_EQ(page.visible(u"F_LINE0%1"_s.arg(s)), s == 3 || s == 8) << s;
    const struct {
        const char* field;
        const char* text;
    } expected[] = {{"F_HENDO_SHI", ""},        {"F_MEMO_SHI", ""},     {"F_HENDO_KENKYU", "100.50"},
                    {"F_MEMO_KENKYU", "指数"},  {"F_HENDO_NINTEI", ""}, {"F_KOUJI_NO", "甲-1"},
                    {"F_CHIIKI", "同一状況地域 II"}, {"F_JITEN_ERA", "令和"}, {"F_JITEN_YEAR", "5"}};
    for (const auto& e : expected)
        EXPECT_EQ(page.text(QString::fromLatin1(e.field)), QString::fromUtf8(e.text)) << e.field;
}

// A source that was never used (switched on, no rate, no memo, no period) prints a blank block,
// not a rate of 0.00 and a formula of zeros; one with a memo or a rate is used, a rate of 0 too.
// A negative term of a formula reads "1-0.0200".
TEST_F(JitenSheet, UnusedSourcesPrintBlankAndFormulasReadTheirSigns)
{
    update("T_JYOKYO", code, {{"F_MEMO_KENKYU", u"指数に変動なし"_s}, {"F_HENDO_RUIJI", 99.5},
                              {"F_MEMOCALC_KOUJI", u"( 1 + -0.0200 ) = 0.9800\r\n(1+-0.0200)X(1+0.0150)-1 = -0.0053"_s}});
    ClsTTRTitle title;
    title.COLDATA(u"F_CODE"_s, Variant(qint32(1)));
    ASSERT_TRUE(title.ReadPrimary(*db));
    PageContext ctx;
    RecordingPages pages(RptJitenShusei::Contract());
    ctx.SetPages(&pages);
    RptJitenShusei::Print(ctx, *model(), *jyokyo(code), title, MduPrint::ePreview);
    ASSERT_EQ(pages.pages.size(), 1u);
    const RecordingPage& page = *pages.pages[0];
    const struct {
        const char* rate;
        const char* memo;
        const char* rateText;
        bool memoBlank;
    } sections[] = {{"F_HENDO_KOUJI", "F_MEMO_KOUJI", "103.53", false}, // periods and a rate
                    {"F_HENDO_KIJUN", "F_MEMO_KIJUN", "", true},         // nothing of the base table
                    {"F_HENDO_SHI", "F_MEMO_SHI", "", true},
                    {"F_HENDO_KENKYU", "F_MEMO_KENKYU", "0.00", false}, // a memo: a rate of 0 stands
                    {"F_HENDO_NOUGYO", "F_MEMO_NOUGYO", "", true},
                    {"F_HENDO_RUIJI", "F_MEMO_RUIJI", "99.50", true}, // a rate without a memo
                    {"F_HENDO_KANTEISHI", "F_MEMO_KANTEISHI", "0.00", false}, // its periods and memo
                    {"F_HENDO_NINTEI", "F_MEMO_NINTEI", "", true}};
    for (const auto& s : sections) {
        EXPECT_EQ(page.text(QString::fromLatin1(s.rate)), QString::fromLatin1(s.rateText)) << s.rate;
        EXPECT_EQ(page.text(QString::fromLatin1(s.memo)).isEmpty(), s.memoBlank) << s.memo;
    }
    for (int s = 1; s <= 8; ++s)
        EXPECT_FALSE(page.shown(u"F_LINE0%1"_s.arg(s))) << "an unused source is not struck out: " << s;
    const QString memo = page.text(u"F_MEMO_KOUJI"_s);
    EXPECT_TRUE(memo.contains(u"期間対応変動率\r\n( 1 - 0.0200 ) = 0.9800\r\n(1-0.0200)X(1+0.0150)-1 = -0.0053\r\n"_s))
        << memo.toStdString();
}

// A method outside its set is none adopted, named at the page's foot.
TEST_F(JitenSheet, StartOfTheCorrectionByTheAdoptedMethod)
{
    const QStringList none{u""_s, u""_s, u""_s, u""_s};
    const QString named = u"採用する変動率が読めません（%1）。採用なしで計算しています。"_s;
    const struct {
        Variant saiyo;
        QStringList start; // era, year, month, day
        QString note;
    } cases[] = {{1, {u"平成"_s, u"29"_s, u"1"_s, u"1"_s}, {}},
                 {2, {u"平成"_s, u"29"_s, u"1"_s, u"1"_s}, {}}, // the new year after the base period of 1 July 2016
                 {3, {u"平成"_s, u"29"_s, u"5"_s, u"10"_s}, {}},
                 {0, none, {}},
                 {4, none, named.arg(u"4：範囲外の値です"_s)},
                 {u"abc"_s, none, named.arg(u"abc：数値ではありません"_s)},
                 {Variant(), none, named.arg(u"値がありません"_s)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saiyo.toString().toStdString());
        update("T_JYOKYO", code, {{"F_SAIYO", c.saiyo}});
        const QList<ReportPage> pages = printSheet();
        ASSERT_EQ(pages.size(), 1);
        QStringList start;
        for (const char* field : {"F_ERA_FROM", "F_YY_FROM", "F_MM_FROM", "F_DD_FROM"})
            start << pages[0].text(QString::fromLatin1(field));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(pages[0].text(kPageNotesField).contains(u"採用する変動率"_s), !c.note.isEmpty());
        if (!c.note.isEmpty()) {
            EXPECT_TRUE(pages[0].text(kPageNotesField).contains(c.note)) << pages[0].text(kPageNotesField).toStdString();
        }
    }
}

// In the PDF the cells of a group end in one column whether a line ends in a full-width character
// (the dates) or a half-width one (prices and rates): the memo's font gives a half-width glyph
// exactly half the advance of a full-width one.
TEST_F(JitenSheet, MemoColumnsLineUpInThePdf)
{
    // The appraiser section, struck out, prints no dates of its own.
    update("T_JYOKYO", code, {{"F_JITENSHUSEI_PRINT07", 0}});
    const QString pdf = card.file(u"jiten.pdf"_s);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::No);
    {
        auto m = model();
        ClsRpt_CoRpt rpt;
        MduPrint::StartPrintJob(rpt.Context().Run(), MduPrint::ePdf, pdf);
        rpt.DBTerrion(db);
        rpt.Print07(*m, *jyokyo(code), MduPrint::ePdf);
        MduPrint::EndPrintJob(rpt.Context().Run(), MduPrint::ePdf, 1);
    }
    const QString html = runTool(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    // The right edge of each word, in points; a date's words from its year ("平成30年" or "令和"
    // "3年", then "1月" "1日") as one, keyed without the era.
    QMultiHash<QString, double> right;
    static const QRegularExpression word(uR"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"_s);
    QString date;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QString text = m.captured(3);
        date = text.endsWith(u'年') ? QString(text).remove(QRegularExpression(u"^\\D+"_s))
                                   : date.isEmpty() ? QString() : date + u' ' + text;
        right.insert(date.endsWith(u'日') ? std::exchange(date, QString()) : text, m.captured(2).toDouble());
    }
    const struct {
        const char* date;   // ends in a full-width character
        const char* values[2];
    } columns[] = {{"30年 1月 1日", {"0.00", "1,234,567"}}, {"31年 1月 1日", {"-18.99", "1,000,000"}},
                   {"3年 1月 1日", {"1.50", "1,015,000"}}};
    for (const auto& c : columns) {
        ASSERT_EQ(right.count(QString::fromUtf8(c.date)), 1) << c.date;
        const double edge = right.value(QString::fromUtf8(c.date));
        for (const char* value : c.values) {
            bool found = false;
            for (double r : right.values(QString::fromLatin1(value)))
                found = found || qAbs(r - edge) < 0.05;
            EXPECT_TRUE(found) << value << " does not end under " << c.date << " at " << edge;
        }
    }
    // The page itself reads as the table: the figures in their lines.
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QRegularExpression(u"1,234,567\\s+1,234,567\\s+1,000,000"_s)));
    EXPECT_TRUE(pages[0].contains(QRegularExpression(u"0\\.00\\s+-18\\.99"_s)));
}

// The page reads only what it is handed: a context without a card database, recording its
// pages, gets the page the job prints.
TEST_F(JitenSheet, ThePageNeedsNoCardDatabase)
{
    const QList<ReportPage> printed = printSheet();
    ASSERT_EQ(printed.size(), 1);

    ClsTTRTitle title;
    title.COLDATA(u"F_CODE"_s, Variant(qint32(1)));
    ASSERT_TRUE(title.ReadPrimary(*db));
    const auto js = model();
    PageContext noCard;
    RecordingPages pages(RptJitenShusei::Contract());
    noCard.SetPages(&pages);
    RptJitenShusei::Print(noCard, *js, *jyokyo(code), title, MduPrint::ePreview);
    ASSERT_EQ(pages.names, QStringList{QLatin1String(RptJitenShusei::kTemplate)});
    EXPECT_EQ(pages.outputs, 1);
    EXPECT_FALSE(pages.pages[0]->writtenFields().isEmpty());
    // The template page keeps lines broken by LF alone.
    for (const QString& field : RptJitenShusei::Contract().fields)
        EXPECT_EQ(QString(pages.pages[0]->text(field)).replace(u"\r\n"_s, u"\n"_s), printed[0].text(field)) << field.toStdString();
}

} // namespace
