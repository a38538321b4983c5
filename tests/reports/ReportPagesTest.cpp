// The cover and the standard-land price report built from a card: what each field prints, how
// the neighbourhoods fill the pages, and what a card without a title row or neighbourhoods gives.
#include "../regions/CaseDbFixture.h"
#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "PrintTestSupport.h"
#include "ReportedNames.h"
#include "reports/kit/ReportRun.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "reports/runs/PrintRun.h"
#include "ScriptedMessages.h"
#include "TempDir.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using CaseDb::Values;

struct ReportPages : ::testing::Test {
    TempDir program, card;
    dao::DatabasePtr db;
    PreviewRecorder preview;

    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        stageTemplates(program.path());
        db = CaseDb::createCard(card.path());
        CaseDb::loadEras(card.path()); // the cover's dates print in the era of their day
    }
    void TearDown() override
    {
        rpt.reset();
        db->close();
        AppPaths::setProgramFolder(QString());
    }
    void setTitle(const Values& values)
    {
        for (const auto& [field, value] : values)
            db->execute(QStringLiteral("UPDATE \"T_TITLE\" SET %1 = ? WHERE \"F_CODE\" = 1").arg(dao::quoteIdent(field)), {value});
    }
    // Neighbourhood n (symbol n) of a residential region with its standard land 10 + n, the
    // appraisers "鑑定n" and a valuation price of n * 1000.
    void addNeighbourhoods(int count)
    {
        for (int n = 1; n <= count; ++n)
            CaseDb::addNeighbourhood(*db, n, 1, QStringLiteral("標準住宅地域"),
                                     {{"F_HYOJUN_FUGOU", 10 + n}, {"F_KANTEI_A", QStringLiteral("鑑定%1Ａ").arg(n)},
                                      {"F_KANTEI_B", QStringLiteral("鑑定%1Ｂ").arg(n)}, {"F_HYOKA_KAKAKU", n * 1000}});
    }
    // Prints through a new builder handed the card database, as the screens do, into a PDF job
    // on pdf when one is given; the last page stays open in the builder for inspection. The
    // builder and its run stay until the next print.
    template <typename F>
    void print(F&& member, std::unique_ptr<ReportPage>* last = nullptr, const QString& pdf = QString())
    {
        rpt = std::make_unique<ClsRpt_CoRpt>();
        if (!pdf.isEmpty())
            MduPrint::StartPrintJob(run(), MduPrint::ePdf, pdf);
        rpt->DBTerrion(db);
        member(*rpt);
        if (last)
            *last = std::move(rpt->CurrentForm());
    }
    ReportRun& run() { return rpt->Context().Run(); }

    std::unique_ptr<ClsRpt_CoRpt> rpt;
};

TEST_F(ReportPages, CoverPrintsTheTitleRowWithItsPriceDate)
{
    setTitle({{"F_JIMUSHO_NAME", QStringLiteral("関東地方整備局")}, {"F_ROSEN_NAME", QStringLiteral("国道１号")},
              {"F_KOUJI_KASHO", QStringLiteral("横浜市")}, {"F_KOUJI_BANGO", QStringLiteral("第７号")},
              {"F_JITEN_ERA", QStringLiteral("令和")}, {"F_JITEN_YEAR", 1}, {"F_JITEN_MONTH", 4}, {"F_JITEN_DAY", 12},
              {"F_SAKUSEI", QStringLiteral("株式会社評価")}, {"F_ADDRESS", QStringLiteral("東京都千代田区")},
              {"F_TENPU01", QStringLiteral("１　標準地価格調書")}, {"F_TENPU10", QStringLiteral("１０　写真")}});
    std::unique_ptr<ReportPage> page;
    print([](ClsRpt_CoRpt& rpt) { rpt.Print01(MduPrint::ePreview); }, &page);
    ASSERT_TRUE(page);
    const struct {
        const char* field;
        const char* text;
    } expected[] = {{"F_JIMUSHO_NAME", "関東地方整備局"}, {"F_KOUJI_BANGO", "第７号"}, {"F_JITEN_ERA", "令和"},
                    {"F_JITEN_YEAR", "元"},               {"F_JITEN_MONTH", "4"},     {"F_JITEN_DAY", "12"},
                    {"F_ADDRESS", "東京都千代田区"},      {"F_TENPU10", "１０　写真"}, {"F_TENPU05", ""}};
    for (const auto& e : expected)
        EXPECT_EQ(page->text(QLatin1String(e.field)), QString::fromUtf8(e.text)) << e.field;
    ASSERT_EQ(run().Job()->previewPages().size(), 1);
    EXPECT_TRUE(run().Job()->previewPages()[0].page);
    MduPrint::EndPrintJob(run(), MduPrint::ePreview, 1);
}

// A price date never set prints as the empty form (the era as stored), not as 0年0月0日, on every
// page that prints it (of a card with a neighbourhood and its subject land).
TEST_F(ReportPages, AnUnsetPriceDatePrintsEmpty)
{
    CaseDb::createHikaku(card.path())->close();
    CaseDb::createHijun(card.path())->close();
    const qint32 n = CaseDb::addNeighbourhood(*db, 1, 1, QStringLiteral("標準住宅地域"), {{"F_HYOJUN_FUGOU", 11}});
    addRow(*db, QStringLiteral("T_TAISHO"), {{"F_CODE", 1}, {"F_JYOKYO_CODE", n}, {"F_GYO", 1}, {"F_FUGOU", QStringLiteral("a1")},
                                             {"F_CHISEKI", 100.0}, {"F_BAISHU_KAKAKU", 50000}});
    const struct {
        int year, month, day;
        const char *y, *m, *d;
    } rows[] = {{0, 0, 0, "", "", ""}, {6, 4, 1, "6", "4", "1"}};
    for (const auto& r : rows) {
        setTitle({{"F_JITEN_ERA", QStringLiteral("令和")}, {"F_JITEN_YEAR", r.year}, {"F_JITEN_MONTH", r.month},
                  {"F_JITEN_DAY", r.day}});
        for (const int number : {1, 2, 3, 4, 5, 7}) {
            SCOPED_TRACE(std::to_string(r.year) + " on page " + std::to_string(number));
            std::array<bool, 14> pages{};
            pages[size_t(number - 1)] = true;
            ScriptedMessages boxes;
            PageRecorder recorder;
            ASSERT_EQ(PrintWholeReport(MduPrint::ePreview, card.path(), pages, false), WholeReportResult::Printed);
            ASSERT_FALSE(recorder.pages.isEmpty());
            for (const ReportPage& page : recorder.pages) {
                EXPECT_EQ(page.text(QStringLiteral("F_JITEN_ERA")), QStringLiteral("令和"));
                EXPECT_EQ(page.text(QStringLiteral("F_JITEN_YEAR")), QString::fromUtf8(r.y));
                EXPECT_EQ(page.text(QStringLiteral("F_JITEN_MONTH")), QString::fromUtf8(r.m));
                EXPECT_EQ(page.text(QStringLiteral("F_JITEN_DAY")), QString::fromUtf8(r.d));
            }
        }
    }
}

// The page of a card without a title row is opened and counted but never output: the preview
// keeps an empty page; a PDF job of only that page writes no file and asks nothing.
TEST_F(ReportPages, CoverWithoutATitleRowIsCountedButNotOutput)
{
    db->execute(QStringLiteral("DELETE FROM \"T_TITLE\""));
    {
        print([](ClsRpt_CoRpt& rpt) { rpt.Print01(MduPrint::ePreview); });
        EXPECT_EQ(run().PageCount(), 1);
        ASSERT_EQ(run().Job()->previewPages().size(), 1);
        EXPECT_FALSE(run().Job()->previewPages()[0].page);
        MduPrint::EndPrintJob(run(), MduPrint::ePreview, 1);
        EXPECT_EQ(preview.shown, QList<std::int32_t>{1});
    }
    const QString pdf = card.file(QStringLiteral("out.pdf"));
    print([](ClsRpt_CoRpt& rpt) { rpt.Print01(MduPrint::ePdf); }, nullptr, pdf);
    EXPECT_EQ(run().PageCount(), 1);
    MduPrint::EndPrintJob(run(), MduPrint::ePdf, 1); // no question scripted: none may come
    EXPECT_EQ(run().PageCount(), 0);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ReportPages, SevenNeighbourhoodsFillThreePagesThreeThreeOne)
{
    setTitle({{"F_JITEN_ERA", QStringLiteral("令和")}, {"F_JITEN_YEAR", 6}, {"F_JITEN_MONTH", 4}, {"F_JITEN_DAY", 1}});
    addNeighbourhoods(7);
    ScriptedMessages messages;
    messages.answer(MessageAnswer::No);
    const QString pdf = card.file(QStringLiteral("out.pdf"));
    print([](ClsRpt_CoRpt& rpt) { rpt.Print02(MduPrint::ePdf); }, nullptr, pdf);
    EXPECT_EQ(run().PageCount(), 3);
    MduPrint::EndPrintJob(run(), MduPrint::ePdf, 1);

    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 3);
    const int filled[] = {3, 3, 1};
    const int last[] = {3, 6, 7};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(pages[p].count(QStringLiteral("標－")), filled[p]) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("鑑定%1Ａ").arg(last[p]))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("鑑定%1Ｂ").arg(last[p]))) << p;
        EXPECT_EQ(pages[p].count(QRegularExpression(QStringLiteral("鑑定\\d"))), 2) << p; // one appraiser pair per page
        EXPECT_TRUE(pages[p].contains(QRegularExpression(QStringLiteral("令和\\s*6\\s*年\\s*4\\s*月\\s*1\\s*日")))) << p;
    }
    // Columns in symbol order: the third page holds the seventh neighbourhood alone.
    EXPECT_TRUE(pages[2].contains(Cp932::toFullWidth(QStringLiteral("VII"))));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("7,000")));
    EXPECT_FALSE(pages[2].contains(QStringLiteral("6,000")));
}

TEST_F(ReportPages, StandardLandColumnsPrintTheirTexts)
{
    setTitle({{"F_OPTION_PRINT02", 1}, {"F_PRINT02_TITLE1", QStringLiteral("墓　地")}});
    CaseDb::addNeighbourhood(*db, 4, 1, QStringLiteral("標準住宅地域"),
                             {{"F_HYOJUN_FUGOU", 12}, {"F_HYOKA_KAKAKU", 1234567}, {"F_SUITEI_KAKAKU", 0},
                              {"F_HIJUN_KAKAKU", -5}, {"F_SEKISAN_KAKAKU", 999}, {"F_TEKIYO", QStringLiteral("摘要一")}});
    CaseDb::addNeighbourhood(*db, 5, 3, QStringLiteral("普通商業地域"), {{"F_HYOJUN_FUGOU", 3}});
    CaseDb::addNeighbourhood(*db, 6, 5, QStringLiteral("大中規模開発地域"), {});
    std::unique_ptr<ReportPage> page;
    print([](ClsRpt_CoRpt& rpt) { rpt.Print02(MduPrint::ePreview); }, &page);
    ASSERT_TRUE(page);
    const int templateSize = page->form().items()[page->form().fields()[page->form().fieldIndex(QStringLiteral("F_YOUTO_NAME_2"))].textItem].style.size;
    const struct {
        const char* field;
        const char* text;
    } expected[] = {
        {"F_FUGOU_1", "ＩＶ"},              {"F_HYOJUN_FUGOU_1", "標－１２"},  {"F_HYOKA_KAKAKU_1", "1,234,567"},
        {"F_SUITEI_KAKAKU_1", ""},          {"F_HIJUN_KAKAKU_1", ""},          {"F_SEKISAN_KAKAKU_1", "999"},
        {"F_TEKIYO_1", "摘要一"},           {"F_YOUTO_NAME_1", "墓　地"},      {"F_FUGOU_2", "Ｖ"},
        {"F_YOUTO_NAME_2", "商業地(普通商業地域)"}, {"F_YOUTO_NAME_3", "宅地見込地(大中規模開発地域)"},
        {"F_HYOJUN_FUGOU_3", "標－０"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(page->text(QLatin1String(e.field)), QString::fromUtf8(e.text)) << e.field;
    EXPECT_EQ(page->charSize(QStringLiteral("F_YOUTO_NAME_1")), templateSize);
    EXPECT_EQ(page->charSize(QStringLiteral("F_YOUTO_NAME_2")), templateSize); // 20 bytes
    EXPECT_EQ(page->charSize(QStringLiteral("F_YOUTO_NAME_3")), qRound(7 * 2540 / 72.0)); // 28 bytes: 7 points
    MduPrint::EndPrintJob(run(), MduPrint::ePreview, 1);
}

// The print titles replace a residential region's use name only while their switch is on.
TEST_F(ReportPages, PrintTitlesOfTheCard)
{
    CaseDb::addNeighbourhood(*db, 1, 1, QStringLiteral("標準住宅地域"), {});
    const struct {
        int option;
        const char* title1;
        const char* title2;
        const char* printed;
    } cases[] = {
        {1, "墓地", "", "墓地"},
        {1, "墓地", "霊園", "墓地 (霊園)"},
        {1, "", "霊園", "住宅地(標準住宅地域)"},
        {0, "墓地", "霊園", "住宅地(標準住宅地域)"},
    };
    for (const auto& c : cases) {
        setTitle({{"F_OPTION_PRINT02", c.option}, {"F_PRINT02_TITLE1", QString::fromUtf8(c.title1)},
                  {"F_PRINT02_TITLE2", QString::fromUtf8(c.title2)}});
        std::unique_ptr<ReportPage> page;
        print([](ClsRpt_CoRpt& rpt) { rpt.Print02(MduPrint::ePreview); }, &page);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->text(QStringLiteral("F_YOUTO_NAME_1")), QString::fromUtf8(c.printed)) << c.title1 << "/" << c.title2;
        MduPrint::EndPrintJob(run(), MduPrint::ePreview, 1);
    }
}

TEST_F(ReportPages, NoNeighbourhoodsNoStandardLandPage)
{
    print([](ClsRpt_CoRpt& rpt) { rpt.Print02(MduPrint::ePreview); });
    EXPECT_EQ(run().PageCount(), 0);
    MduPrint::EndPrintJob(run(), MduPrint::ePreview, 1);
    EXPECT_TRUE(preview.shown.isEmpty()); // a job without pages shows no window
}

// A template that lacks fields still prints the page with the fields it has.
TEST_F(ReportPages, MissingFieldsAreSkipped)
{
    addNeighbourhoods(1);
    QFile file(program.file(QStringLiteral("CorV8/Rpt_02-00_HyojunChosho.svg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray svg = file.readAll();
    file.close();
    svg.replace("id=\"F_FUGOU_1\"", "id=\"F_OTHER\"");
    program.write(QStringLiteral("CorV8/Rpt_02-00_HyojunChosho.svg"), svg);
    std::unique_ptr<ReportPage> page;
    const ReportedNames skipped;
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    print([](ClsRpt_CoRpt& rpt) { rpt.Print02(MduPrint::ePreview); }, &page);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->text(QStringLiteral("F_HYOKA_KAKAKU_1")), QStringLiteral("1,000"));
    EXPECT_TRUE(run().Job()->previewPages().value(0).page);
    MduPrint::EndPrintJob(run(), MduPrint::ePreview, 1);
    ASSERT_EQ(skipped.list().size(), 1); // the one write, reported
    EXPECT_TRUE(skipped.list()[0].contains(QStringLiteral("skipped field write"))) << skipped.list()[0].toStdString();
    // and the user told which template lacks which field
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(QStringLiteral("Rpt_02-00_HyojunChosho：項目がありません（F_FUGOU_1）")));
}

// A read that fails half way (a damaged page of the table) ends the run with the print-error
// box: no shortened report is sent, and no page of it stays for the preview.
TEST_F(ReportPages, AReadFailingMidRunShowsTheErrorBoxAndSendsNoJob)
{
    // Long texts spread the neighbourhoods over many pages of the database file.
    for (int n = 1; n <= 60; ++n)
        CaseDb::addNeighbourhood(*db, n, 1, QStringLiteral("標準住宅地域"),
                                 {{"F_TOKUCHO", QString(400, QChar(u'特'))}, {"F_HYOKA_KAKAKU", n * 1000}});
    const QString path = db->name();
    db->close();
    {
        // The table's last pages are overwritten; the first rows still read.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        ASSERT_GT(size, 64 * 1024);
        file.seek(size - 16 * 1024);
        file.write(QByteArray(8 * 1024, '\xA5'));
    }
    db = dao::Database::open(path);
    ScriptedMessages messages;
    messages.answer(MessageAnswer::Ok);
    int pagesBuilt = 0;
    const bool printed = PrintRun(MduPrint::ePreview, [&](ClsRpt_CoRpt& rpt) {
        rpt.DBTerrion(db);
        rpt.Print02(MduPrint::ePreview);
        pagesBuilt = rpt.Context().Run().PageCount();
    });
    EXPECT_FALSE(printed);
    EXPECT_EQ(pagesBuilt, 0) << "the run went to its end";
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.startsWith(QStringLiteral("印刷中にエラーが発生しました。処理を中断します。"))) << messages.shown()[0].text.toStdString();
    EXPECT_TRUE(preview.shown.isEmpty());
    EXPECT_TRUE(preview.pages.isEmpty());
}

} // namespace
