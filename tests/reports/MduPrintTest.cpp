/*
 * Checks the print settings and print jobs from the first page to the end: a page is opened from
 * an SVG template, filled by field name and printed, and EndPrintJob then writes a PDF, fills a
 * preview or offers a file instead of a printer. The fixture gives each test a temporary program
 * folder with one template in three paper sizes and a ReportRun that carries the job between
 * calls. Message boxes and file dialogs take scripted answers, which must be queued before the
 * call that asks. PDF files are read back with pdfinfo and pdftotext, previews through a recorder.
 */
#include "reports/kit/MduPrint.h"
#include "records/RecordAccess.h"

#include "platform/AppPaths.h"
#include "platform/VbError.h"
#include "platform/database/Dao.h"
#include "reports/kit/FieldWriter.h"
#include "reports/kit/PageContext.h"
#include "reports/kit/ReportRun.h"
#include "PrintTestSupport.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "UserDocuments.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <limits>

namespace {

// A program folder with VR_PRINT.Ini settings and the test templates in CorV8.
class MduPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the first template path or setting is used, since both live below this
        // folder. It is shared by the whole process, so TearDown resets it.
        AppPaths::setProgramFolder(m_dir.path());
        QDir(m_dir.path()).mkpath(QStringLiteral("CorV8"));
        QFile source(QStringLiteral(VALMORA_TEST_DATA "/reports/Engine_Test.svg"));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray svg = source.readAll();
        m_dir.write(QStringLiteral("CorV8/A4.svg"), svg);
        QByteArray b4 = svg;
        // replace needs this exact text in Engine_Test.svg; if the size is written otherwise
        // there, B4 and A3 silently stay A4. The viewBox changes with the paper, so one unit
        // remains one millimetre and the fields lie at the same place on every paper.
        m_dir.write(QStringLiteral("CorV8/B4.svg"), b4.replace("width=\"210mm\" height=\"297mm\" viewBox=\"0 0 210 297\"", "width=\"364mm\" height=\"257mm\" viewBox=\"0 0 364 257\""));
        QByteArray a3 = svg;
        m_dir.write(QStringLiteral("CorV8/A3.svg"), a3.replace("width=\"210mm\" height=\"297mm\" viewBox=\"0 0 210 297\"", "width=\"297mm\" height=\"420mm\" viewBox=\"0 0 297 420\""));
    }
    void TearDown() override
    {
        AppPaths::setProgramFolder(QString());
    }

    void setZoom(const QString& value) { MduPrint::SetPrintIni(QStringLiteral("印刷設定"), QStringLiteral("倍率"), value); }

    static QString run(const QString& program, const QStringList& args) { return runTool(program, args); }

    TempDir m_dir;
    // Built from m_dir, so it has to be declared after it.
    const QString m_pdf = m_dir.file(QStringLiteral("out.pdf")); // the file of the PDF jobs
    PreviewRecorder m_preview;
    ReportRun m_run; // the run of the jobs
};

// Words of a PDF page with their left and top edges in millimetres.
struct Word {
    QString text;
    double left;
    double top;
};

// pageIndex counts from 0. The split leaves the text before the first page at index 0, so page i
// is piece i + 1; past the last page the result is empty.
QVector<Word> wordsOf(const QString& bboxHtml, int pageIndex)
{
    QVector<Word> words;
    const QStringList pages = bboxHtml.split(QStringLiteral("<page "));
    if (pageIndex + 1 >= pages.size())
        return words;
    static const QRegularExpression word(QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re"));
    for (auto it = word.globalMatch(pages[pageIndex + 1]); it.hasNext();) {
        const auto m = it.next();
        // pdftotext gives points, 72 to the inch: 141.7 becomes 141.7 × 25.4 / 72, about 50 mm.
        words.append({m.captured(3), m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72});
    }
    return words;
}

// Takes the first word that matches exactly. The pointer leads into the given vector and holds
// only as long as that does; null means the text is not on the page as a single word.
const Word* find(const QVector<Word>& words, const QString& text)
{
    for (const Word& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

} // namespace

TEST_F(MduPrintTest, ZoomOfThePaperRoundsHalvesToEven)
{
    // The user's value is rounded first and used only from 50 to 400, otherwise 100 counts; then
    // it scales the base of the paper: 122 for B4, 141 for A3, 100 for the rest here. So 75 on B4
    // is 91.5, giving 92, but 125 is 152.5, giving 152. 49.5 rounds to 50 and is kept; 49.4 rounds
    // to 49 and falls back to 100.
    const struct {
        const char* setting; // nullptr: no key
        const char* paper;
        int zoom;
    } cases[] = {
        {nullptr, "A4", 100}, {nullptr, "B4", 122}, {nullptr, "A3", 141}, {nullptr, "A5", 100},
        {"30", "A4", 100},    {"500", "B4", 122},   {"abc", "A3", 141},   {"75", "B4", 92},
        {"75", "A3", 106},    {"125", "B4", 152},   {"50", "A3", 70},     {"400", "A3", 564},
        {"400", "B5", 400},   {"74.5", "A4", 74},   {"75.5", "A4", 76},   {"49.5", "A4", 50},   {"49.4", "A4", 100}, {"400.5", "A3", 564},
    };
    for (const auto& c : cases) {
        // The cases without a key come first because nothing removes the setting once it is
        // written.
        if (c.setting)
            setZoom(QString::fromUtf8(c.setting));
        EXPECT_EQ(MduPrint::PrintZoom(QLatin1String(c.paper)), c.zoom) << (c.setting ? c.setting : "none") << " " << c.paper;
    }
}

TEST_F(MduPrintTest, PagesTakeOffsetAndTheUsersScale)
{
    // Offsets are in hundredths of a millimetre: -2.5 gives -250, a unit after the number is
    // ignored and plain text counts as 0. The scale is the rounded zoom over the base of the
    // paper, so 75 on B4 gives 92 / 122 and not 0.75.
    const struct {
        const char* zoom;
        const char* x;
        const char* y;
        const char* paper;
        int offsetX;
        int offsetY;
        double scale;
    } cases[] = {
        {"", "", "", "B4", 0, 0, 1.0},
        {"75", "-2.5", "3", "B4", -250, 300, 92 / 122.0},
        {"50", "1.25mm", "x", "A3", 125, 0, 70 / 141.0},
        {"125", "0", "-0.5", "A4", 0, -50, 1.25},
    };
    for (const auto& c : cases) {
        setZoom(QLatin1String(c.zoom));
        MduPrint::SetPrintIni(QStringLiteral("印刷設定"), QStringLiteral("X座標"), QLatin1String(c.x));
        MduPrint::SetPrintIni(QStringLiteral("印刷設定"), QStringLiteral("Y座標"), QLatin1String(c.y));
        std::unique_ptr<ReportPage> page;
        MduPrint::OpenRptPage(m_run, page, MduPrint::TemplatePath(QLatin1String(c.paper)), MduPrint::ePreview);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->offsetX, c.offsetX) << c.x;
        EXPECT_EQ(page->offsetY, c.offsetY) << c.y;
        EXPECT_DOUBLE_EQ(page->scale, c.scale) << c.zoom;
        // Without ending the job the next case would still get the settings read here.
        MduPrint::EndPrintJob(m_run, MduPrint::ePreview, 1);
    }
}

// A job reads a template and the print settings at its first page of them: its pages stay alike
// when either changes meanwhile; the next job reads them again.
TEST_F(MduPrintTest, AJobsPagesKeepTheTemplateAndSettingsItsFirstPageRead)
{
    const QString a4 = MduPrint::TemplatePath(QStringLiteral("A4"));
    const auto setX = [](const char* x) {
        MduPrint::SetPrintIni(QStringLiteral("印刷設定"), QStringLiteral("X座標"), QLatin1String(x));
    };
    const auto open = [&] {
        std::unique_ptr<ReportPage> page;
        MduPrint::OpenRptPage(m_run, page, a4, MduPrint::ePreview);
        return page;
    };
    setX("1");
    const auto first = open();
    ASSERT_TRUE(first);
    setX("2");
    // A4.svg now holds the B4 template, so reading it again would show as another form and paper.
    m_dir.write(QStringLiteral("CorV8/A4.svg"), TempDir::read(MduPrint::TemplatePath(QStringLiteral("B4"))));
    const auto second = open();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->offsetX, 100);
    // The same object, not an equal one: pages of one template share the form within a job.
    EXPECT_EQ(&second->form(), &first->form());
    MduPrint::EndPrintJob(m_run, MduPrint::ePreview, 1);

    // The first page after EndPrintJob starts a new job, so both changes take effect: 2 mm as 200
    // and the B4 paper.
    const auto next = open();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->offsetX, 200);
    EXPECT_EQ(next->form().paperName(), QStringLiteral("B4"));
    MduPrint::EndPrintJob(m_run, MduPrint::ePreview, 1);
}

TEST_F(MduPrintTest, AJobOfThreePapersGivesThreePdfPagesWithTheirTexts)
{
    ScriptedMessages messages;
    // Two answers in the order of the questions: Ok for the list of missing fields, No for opening
    // the finished PDF.
    messages.answer(MessageAnswer::Ok);
    messages.answer(MessageAnswer::No);
    const struct {
        const char* name;
        const char* size; // as pdfinfo shows it
        const char* text;
    } pages[] = {
        {"A4", "595 x 842", "東京都千代田区"},
        {"B4", "1032 x 729", "大阪府大阪市"},
        {"A3", "842 x 1191", "愛知県名古屋市"},
    };
    // With the file named here, the job asks for no target; no file dialog is scripted in this
    // test.
    MduPrint::StartPrintJob(m_run, MduPrint::ePdf, m_pdf);
    std::int32_t count = 0;
    for (const auto& p : pages) {
        std::unique_ptr<ReportPage> page;
        MduPrint::OpenRptPage(m_run, page, MduPrint::TemplatePath(QLatin1String(p.name)), MduPrint::ePdf);
        // A page counts from the moment it is opened, before it is printed.
        EXPECT_EQ(m_run.PageCount(), ++count);
        MduPrint::SetFieldText(m_run, page.get(), QStringLiteral("F_NAME"), QString::fromUtf8(p.text));
        MduPrint::SetFieldText(m_run, page.get(), QStringLiteral("F_PRICE"), QStringLiteral("1,234,000"));
        // Only the second page shows this mark, which the search for MARKB below relies on.
        if (count == 2)
            page->setVisible(QStringLiteral("F_MARK2"), true);
        // The throw does not end the job: the page still prints, and the run keeps the field for
        // the list at the end.
        EXPECT_THROW(MduPrint::SetFieldText(m_run, page.get(), QStringLiteral("F_UNKNOWN"), QStringLiteral("x")), VbError);
        MduPrint::PrintRptPage(m_run, page.get(), MduPrint::ePdf);
    }
    MduPrint::EndPrintJob(m_run, MduPrint::ePdf, 1);
    EXPECT_EQ(m_run.PageCount(), 0);

    // The templates that lacked a field are named once, then the question after a written PDF
    // names the file.
    ASSERT_EQ(messages.shown().size(), 2);
    // Listed as A3, A4, B4, although the pages were opened as A4, B4, A3.
    EXPECT_TRUE(messages.shown()[0].text.endsWith(
        QStringLiteral("A3：項目がありません（F_UNKNOWN）\r\nA4：項目がありません（F_UNKNOWN）\r\nB4：項目がありません（F_UNKNOWN）")));
    EXPECT_TRUE(messages.shown()[1].text.startsWith(QStringLiteral("「") + QDir::toNativeSeparators(m_pdf)
                                                   + QStringLiteral("」\r\n\r\nＰＤＦファイルを作成しました。")));
    EXPECT_FALSE(messages.shown()[1].text.contains(QStringLiteral("ＡＤＯＢＥ"))) << "any PDF viewer opens it";
    EXPECT_EQ(messages.shown()[1].defaultButton, MessageAnswer::No);

    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("9"), m_pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s+%2 pts").arg(i + 1).arg(QLatin1String(pages[i].size)))))
            << info.toStdString();

    const QString layout = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_pdf, QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so three pages give four pieces, the last one
    // empty.
    const QStringList sheets = layout.split(QLatin1Char('\f'));
    ASSERT_GE(sheets.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(sheets[i].contains(QString::fromUtf8(pages[i].text))) << i;
        EXPECT_TRUE(sheets[i].contains(QStringLiteral("試験帳票"))) << i;
        EXPECT_FALSE(sheets[i].contains(QStringLiteral("MARKA"))) << i;
        EXPECT_EQ(sheets[i].contains(QStringLiteral("MARKB")), i == 1) << i;
    }

    // In place: the name starts at its box, the price ends at the right of its box, on every
    // paper at the user's scale (100 here).
    const QString bbox = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), m_pdf, QStringLiteral("-")});
    for (int i = 0; i < 3; ++i) {
        const QVector<Word> words = wordsOf(bbox, i);
        const Word* name = find(words, QString::fromUtf8(pages[i].text));
        const Word* price = find(words, QStringLiteral("1,234,000"));
        ASSERT_TRUE(name && price) << i;
        EXPECT_NEAR(name->left, 50, 0.5) << i;
        EXPECT_NEAR(name->top, 46, 1.5) << i; // centred in its box of 42 to 54
        // The price is aligned right, so its left edge depends on the width of the digits; hence a
        // range instead of one position.
        EXPECT_GT(price->left, 150) << i;
        EXPECT_LT(price->left, 160) << i;
        EXPECT_NEAR(price->top, 72.5, 1.5) << i;
    }
}

TEST_F(MduPrintTest, AMissingTemplateGivesNoPage)
{
    MduPrint::StartPrintJob(m_run, MduPrint::ePdf, m_pdf);
    std::unique_ptr<ReportPage> page;
    // A failed open leaves the page null and uncounted, and the calls below must throw on that
    // null page instead of reading it.
    EXPECT_THROW(MduPrint::OpenRptPage(m_run, page, MduPrint::TemplatePath(QStringLiteral("Rpt_None")), MduPrint::ePdf), VbError);
    EXPECT_FALSE(page);
    EXPECT_EQ(m_run.PageCount(), 0);
    EXPECT_THROW(MduPrint::SetFieldText(m_run, page.get(), QStringLiteral("F_NAME"), QStringLiteral("x")), VbError);
    EXPECT_THROW(MduPrint::PrintRptPage(m_run, page.get(), MduPrint::ePdf), VbError);
    ScriptedMessages messages;
    messages.answer(MessageAnswer::Ok);
    MduPrint::EndPrintJob(m_run, MduPrint::ePdf, 1); // no page written: no question, no file
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.contains(QStringLiteral("Rpt_None：開けません（帳票 "))) << messages.shown()[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(m_pdf));
    EXPECT_TRUE(MduPrint::TemplateExists(QStringLiteral("A4")));
    EXPECT_FALSE(MduPrint::TemplateExists(QStringLiteral("Rpt_None")));
}

TEST_F(MduPrintTest, TemplatesThatKeepPartsFromPrintingAreNamedOnceAtTheEnd)
{
    // A hundred nested groups, beyond the 64 levels that are accepted, so the template is there
    // but cannot be opened.
    m_dir.write(QStringLiteral("CorV8/Deep.svg"), "<svg xmlns='http://www.w3.org/2000/svg' width='210mm' height='297mm'>"
                                                      + QByteArray("<g>").repeated(100) + QByteArray("</g>").repeated(100) + "</svg>");
    std::unique_ptr<ReportPage> page;
    EXPECT_THROW(MduPrint::OpenRptPage(m_run, page, MduPrint::TemplatePath(QStringLiteral("Deep")), MduPrint::ePreview), VbError);
    // Two pages from one template with F_NONE written twice on each: its four failures still give
    // a single mention in the message.
    for (int i = 0; i < 2; ++i) {
        MduPrint::OpenRptPage(m_run, page, MduPrint::TemplatePath(QStringLiteral("A4")), MduPrint::ePreview);
        for (const char* field : {"F_NONE", "F_OTHER", "F_NONE"})
            EXPECT_THROW(MduPrint::SetFieldText(m_run, page.get(), QLatin1String(field), QStringLiteral("x")), VbError);
        MduPrint::SetFieldText(m_run, page.get(), QStringLiteral("F_NAME"), QStringLiteral("x"));
        MduPrint::PrintRptPage(m_run, page.get(), MduPrint::ePreview);
    }
    ScriptedMessages messages;
    messages.answer(MessageAnswer::Ok);
    MduPrint::EndPrintJob(m_run, MduPrint::ePreview, 1);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("次の帳票に問題があるため、印刷されない部分があります。\r\n\r\n"
                                                       "Deep：開けません（要素の入れ子が深すぎます（64 段まで） (1 行)）\r\n"
                                                       "A4：項目がありません（F_NONE、F_OTHER）"));
    // The 1 is the last argument of EndPrintJob, not the page count, which is 2.
    EXPECT_EQ(m_preview.shown, QList<std::int32_t>{1});
    EXPECT_EQ(m_preview.pages.size(), 2);
}

// Two runs alive at once keep their notes and their pages apart: a value one run prints blank is
// told by that run only, at its own step, even when the other writes a field in between; each
// run's preview shows its own page on its own paper.
TEST_F(MduPrintTest, TwoRunsAliveAtOnceTellOnlyTheirOwnNotesAndShowOnlyTheirOwnPages)
{
    PageContext first, second;
    const struct {
        PageContext& ctx;
        const char* step;
        const char* paper;
    } runs[] = {{first, "第一の帳票", "B4"}, {second, "第二の帳票", "A4"}};
    for (const auto& r : runs) {
        r.ctx.Step(QString::fromUtf8(r.step));
        r.ctx.ReportRegion(QStringLiteral("同一状況地域 I"));
        r.ctx.OpenPage(QLatin1String(r.paper), MduPrint::ePreview);
    }
    // PrintNumber is given the run but not the field, while the message names F_PRICE. The field
    // is known only when the blank is written, so the second run's write comes in between to see
    // whether it wrongly takes the note.
    const QString blank = PrintNumber(first.Run(), std::numeric_limits<double>::quiet_NaN(), QStringLiteral("#,##0"));
    WriteField(second.Run(), second.Page(), QStringLiteral("F_PRICE"), QStringLiteral("1,234"), OnFailure::Stop);
    WriteField(first.Run(), first.Page(), QStringLiteral("F_PRICE"), blank, OnFailure::Stop);
    // A text read from bytes that are not UTF-8 while both runs are alive, written by the first
    // after the second has ended.
    const dao::DatabasePtr db = dao::Database::create(m_dir.file(QStringLiteral("t.db")));
    db->execute(QStringLiteral("CREATE TABLE T (F_NAME TEXT)"));
    // The cast stores the bytes unchecked, and ff cannot occur in UTF-8, so reading the text has
    // to put in a replacement character.
    db->execute(QStringLiteral("INSERT INTO T VALUES (CAST(x'e69db1ff' AS TEXT))"));
    const QString unreadable = RecordAccess::Field(*(db->openSnapshot(QStringLiteral("SELECT F_NAME FROM T"))), QStringLiteral("F_NAME")).toString();
    db->close();
    EXPECT_EQ(first.Run().PageCount(), 1);
    EXPECT_EQ(second.Run().PageCount(), 1);
    second.OutputPage(MduPrint::ePreview);
    {
        // In a block of its own, so that this script is gone before the one for the first run is
        // set up.
        ScriptedMessages none; // the second run has nothing to tell
        EXPECT_TRUE(MduPrint::EndPrintJob(second.Run(), MduPrint::ePreview, 1));
        EXPECT_TRUE(none.shown().isEmpty());
    }
    ASSERT_EQ(m_preview.pages.size(), 1) << "the second run's page only";
    EXPECT_EQ(m_preview.pages[0].paper, QSizeF(210, 297));
    ASSERT_TRUE(m_preview.pages[0].page);
    EXPECT_EQ(m_preview.pages[0].page->text(QStringLiteral("F_PRICE")), QStringLiteral("1,234"));
    EXPECT_EQ(first.Run().PageCount(), 1) << "the first run's job goes on";
    // An opened page is already held by the job; OutputPage for the first run comes only below.
    ASSERT_EQ(first.Run().Job()->previewPages().size(), 1) << "with its page held";
    WriteField(first.Run(), first.Page(), QStringLiteral("F_NAME"), unreadable, OnFailure::Stop);
    first.OutputPage(MduPrint::ePreview);
    ScriptedMessages messages;
    messages.answer(MessageAnswer::Ok);
    EXPECT_TRUE(MduPrint::EndPrintJob(first.Run(), MduPrint::ePreview, 1));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("次の値は印刷できないため、空欄にしました。\r\n\r\n"
                                                       "第一の帳票 同一状況地域 I：F_PRICE（数値ではありません）\r\n\r\n"
                                                       "次の文字列には読めない文字があるため、「\uFFFD」で印刷しました。\r\n\r\n"
                                                       "第一の帳票 同一状況地域 I：F_NAME"));
    EXPECT_EQ(first.Run().PageCount(), 0);
    // The recorder holds the pages of the last preview only, so the count stays 1 after the second
    // job shown.
    ASSERT_EQ(m_preview.pages.size(), 1) << "the first run's page only";
    EXPECT_EQ(m_preview.pages[0].paper, QSizeF(364, 257));
    ASSERT_TRUE(m_preview.pages[0].page);
    EXPECT_EQ(m_preview.pages[0].page->text(QStringLiteral("F_PRICE")), QString());
}

TEST_F(MduPrintTest, PreviewKeepsEveryPageWithItsPaper)
{
    const char* papers[] = {"A4", "B4", "A3"};
    for (const char* paper : papers) {
        std::unique_ptr<ReportPage> page;
        MduPrint::OpenRptPage(m_run, page, MduPrint::TemplatePath(QLatin1String(paper)), MduPrint::ePreview);
        MduPrint::PrintRptPage(m_run, page.get(), MduPrint::ePreview);
    }
    // Taken before EndPrintJob, as the pages are needed afterwards to see that the window gets the
    // very same objects and not copies.
    const QVector<MduPrint::PreviewPage> preview = m_run.Job()->previewPages();
    ASSERT_EQ(preview.size(), 3);
    EXPECT_EQ(preview[1].paper, QSizeF(364, 257));
    EXPECT_TRUE(preview[2].page);
    MduPrint::EndPrintJob(m_run, MduPrint::ePreview, 3);
    EXPECT_EQ(m_run.PageCount(), 0);
    EXPECT_EQ(m_preview.shown, QList<std::int32_t>{3});
    ASSERT_EQ(m_preview.pages.size(), 3); // handed to the window
    EXPECT_EQ(m_preview.pages[1].page.get(), preview[1].page.get());
}

TEST_F(MduPrintTest, WithoutAPrinterTheUserIsOfferedAPdf)
{
    // With a printer set up, the job would go to it instead of asking.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is configured here";
    const struct {
        MessageAnswer answer;
        bool written;
    } cases[] = {{MessageAnswer::No, false}, {MessageAnswer::Yes, true}};
    for (const auto& c : cases) {
        const QString target = m_dir.file(c.written ? QStringLiteral("chosen.pdf") : QStringLiteral("none.pdf"));
        ScriptedMessages messages;
        // The offer is answered first. Only Yes leads on to the file dialog and then to the
        // question about opening the PDF, so only that case queues more answers.
        messages.answer(c.answer);
        ScriptedFileDialogs dialogs;
        if (c.written) {
            dialogs.answer(target);
            messages.answer(MessageAnswer::No);
        }
        std::unique_ptr<ReportPage> page;
        MduPrint::OpenRptPage(m_run, page, MduPrint::TemplatePath(QStringLiteral("A4")), MduPrint::ePrinter);
        MduPrint::PrintRptPage(m_run, page.get(), MduPrint::ePrinter);
        MduPrint::EndPrintJob(m_run, MduPrint::ePrinter, 1);
        EXPECT_EQ(messages.shown()[0].text, QStringLiteral("プリンタが設定されていません。\r\nPDFファイルに出力しますか？"));
        EXPECT_EQ(QFile::exists(target), c.written);
    }
}

TEST_F(MduPrintTest, ThePdfDialogProposesTheCardNameInTheDocumentsFolderThenTheLastFolder)
{
    const UserDocuments documents;
    const QString chosen = m_dir.file(QStringLiteral("PDF"));
    QDir().mkpath(chosen);
    ScriptedFileDialogs dialogs;
    dialogs.answer(chosen + QStringLiteral("/first.pdf")).answer(chosen + QStringLiteral("/second.pdf"));
    for (int run = 0; run < 2; ++run) {
        ScriptedMessages messages;
        messages.answer(MessageAnswer::No); // not opened
        MduPrint::SetPdfProposal(QStringLiteral("山田邸"));
        std::unique_ptr<ReportPage> page;
        MduPrint::OpenRptPage(m_run, page, MduPrint::TemplatePath(QStringLiteral("A4")), MduPrint::ePdf);
        MduPrint::PrintRptPage(m_run, page.get(), MduPrint::ePdf);
        MduPrint::EndPrintJob(m_run, MduPrint::ePdf, 1);
    }
    ASSERT_EQ(dialogs.requests().size(), 2);
    // The proposal is the card name, an underscore and the template name. folder holds the whole
    // path with the file name, despite its own name.
    EXPECT_EQ(dialogs.requests()[0].folder, documents.path() + QStringLiteral("/山田邸_A4.pdf"));
    // The second job starts where first.pdf went, so the chosen folder outlives the job.
    EXPECT_EQ(dialogs.requests()[1].folder, chosen + QStringLiteral("/山田邸_A4.pdf")) << "the folder chosen last";
    EXPECT_TRUE(QFile::exists(chosen + QStringLiteral("/second.pdf")));
}
