// The preview window at the end of a preview job: page buttons and label for one and three pages,
// the zoom lists and the whole-page fit, the copies and printing from the window.
#include "platform/AppPaths.h"
#include "PrintTestSupport.h"
#include "reports/kit/ReportRun.h"
#include "reports/screens/ReportForms.h"
#include "reports/screens/VR_PREV.h"
#include "ScriptedMessages.h"
#include "SmallDisk.h"
#include "TempDir.h"
#include "widgets/NumberInput.h"
#include "widgets/report/ReportPage.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct PreviewWindow : ::testing::Test {
    TempDir program;
    ReportRun run; // the run of the preview jobs

    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        ReportForms::Register(); // as the program does at start: a preview job ends in the window
        stageTemplates(program.path());
    }
    void TearDown() override { AppPaths::setProgramFolder(QString()); }

    // A preview job of the cover, pages times, each page naming its number.
    void buildPages(int pages)
    {
        for (int i = 1; i <= pages; ++i) {
            std::unique_ptr<ReportPage> page;
            MduPrint::OpenRptPage(run, page, MduPrint::TemplatePath(QStringLiteral("Rpt_01-00_Hyoshi")), MduPrint::ePreview);
            MduPrint::SetFieldText(run, page.get(), QStringLiteral("F_JIMUSHO_NAME"), QStringLiteral("関東地方整備局 横浜国道事務所"));
            MduPrint::SetFieldText(run, page.get(), QStringLiteral("F_ROSEN_NAME"), QStringLiteral("一般国道１号"));
            MduPrint::SetFieldText(run, page.get(), QStringLiteral("F_KOUJI_KASHO"), QStringLiteral("神奈川県横浜市戸塚区"));
            MduPrint::SetFieldText(run, page.get(), QStringLiteral("F_KOUJI_BANGO"), QStringLiteral("第%1号").arg(i));
            MduPrint::SetFieldText(run, page.get(), QStringLiteral("F_JITEN_ERA"), QStringLiteral("令和"));
            MduPrint::SetFieldText(run, page.get(), QStringLiteral("F_JITEN_YEAR"), QStringLiteral("6"));
            MduPrint::SetFieldText(run, page.get(), QStringLiteral("F_JITEN_MONTH"), QStringLiteral("4"));
            MduPrint::SetFieldText(run, page.get(), QStringLiteral("F_JITEN_DAY"), QStringLiteral("1"));
            MduPrint::SetFieldText(run, page.get(), QStringLiteral("F_TENPU01"), QStringLiteral("１　標準地価格調書（別記様式及び付表）"));
            MduPrint::SetFieldText(run, page.get(), QStringLiteral("F_SAKUSEI"), QStringLiteral("株式会社バルモラ鑑定"));
            MduPrint::SetFieldText(run, page.get(), QStringLiteral("F_ADDRESS"), QStringLiteral("東京都千代田区丸の内一丁目"));
            MduPrint::PrintRptPage(run, page.get(), MduPrint::ePreview);
        }
    }
    // Ends the job with the copies; check runs while the window shows, then the window closes.
    void endJobShowing(std::int32_t copies, const std::function<void(VR_PREV&)>& check)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<VR_PREV*>(QApplication::activeModalWidget());
            if (window) {
                seen = true;
                check(*window);
                window->close();
            }
        });
        MduPrint::EndPrintJob(run, MduPrint::ePreview, copies);
        EXPECT_TRUE(seen) << "the preview window did not show";
        EXPECT_EQ(run.PageCount(), 0);
    }
};

QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

TEST_F(PreviewWindow, OnePageShowsWholeWithPageButtonsOff)
{
    buildPages(1);
    endJobShowing(1, [](VR_PREV& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("印刷イメージ"));
        EXPECT_EQ(w.lblPage()->text(), QStringLiteral("1"));
        EXPECT_EQ(w.lblMaxPage()->text(), QStringLiteral("1"));
        for (int i = 1; i <= 4; ++i)
            EXPECT_FALSE(w.Command(i)->isEnabled()) << i;
        EXPECT_EQ(items(w.cmbZoomMode()), (QStringList{QStringLiteral("表示倍率"), QStringLiteral("ページ全体")}));
        EXPECT_EQ(w.cmbZoomMode()->currentIndex(), 1);
        const QStringList zooms = items(w.cmbZoom());
        ASSERT_EQ(zooms.size(), 16);
        EXPECT_EQ(zooms.first(), QStringLiteral("25"));
        EXPECT_EQ(zooms.last(), QStringLiteral("400"));
        EXPECT_EQ(w.LblPaperInfo()->text(), QStringLiteral("縦 A4"));
        EXPECT_FALSE(w.LblPaperInfo()->isVisible());
        // The whole page fits the view and fills it in one direction.
        const QSize room = w.findChild<QScrollArea*>(QStringLiteral("VsP"))->viewport()->size();
        const QSize page = w.PageSize();
        EXPECT_LE(page.width(), room.width());
        EXPECT_LE(page.height(), room.height());
        EXPECT_GT(page.height(), room.height() - 40);
        EXPECT_NEAR(double(page.height()) / page.width(), 297.0 / 210, 0.01);
        EXPECT_EQ(w.ImNumber1()->value().toDouble(), 1);
    });
}

TEST_F(PreviewWindow, ThreePagesStepThroughAndZoom)
{
    buildPages(3);
    endJobShowing(1, [](VR_PREV& w) {
        EXPECT_EQ(w.lblMaxPage()->text(), QStringLiteral("3"));
        for (int i = 1; i <= 4; ++i)
            EXPECT_TRUE(w.Command(i)->isEnabled()) << i;
        const struct {
            int button;
            int page;
            bool next;
            bool previous;
        } steps[] = {
            {2, 2, true, true},  {2, 3, false, true}, {2, 3, false, true}, // next on the last page stays
            {3, 2, true, true},  {3, 1, true, false}, {3, 1, true, false},
            {1, 3, true, false}, {4, 1, true, false}, // first and last change no enabling
        };
        for (const auto& s : steps) {
            w.Command(s.button)->click();
            EXPECT_EQ(w.ShownPage(), s.page) << s.button;
            EXPECT_EQ(w.lblPage()->text(), QString::number(s.page));
            EXPECT_EQ(w.Command(2)->isEnabled(), s.next) << s.button << " to " << s.page;
            EXPECT_EQ(w.Command(3)->isEnabled(), s.previous) << s.button << " to " << s.page;
        }
        // A chosen zoom draws the page at that scale; the whole page again after.
        const QSize whole = w.PageSize();
        for (const char* zoom : {"100", "200"}) {
            const int index = w.cmbZoom()->findText(QLatin1String(zoom));
            w.cmbZoom()->setCurrentIndex(index);
            emit w.cmbZoom()->activated(index);
            EXPECT_EQ(w.Zoom(), QByteArray(zoom).toDouble());
            EXPECT_NEAR(w.PageSize().width(), 210 / 25.4 * w.logicalDpiX() * w.Zoom() / 100, 2) << zoom;
        }
        EXPECT_EQ(w.cmbZoomMode()->currentIndex(), 0);
        w.cmbZoomMode()->setCurrentIndex(1);
        emit w.cmbZoomMode()->activated(1);
        EXPECT_EQ(w.PageSize(), whole);
    });
}

// The drawn content scales with the page: its ink lies at the same place of the page at every
// zoom and in the whole-page fit, never cut off at the page's edge.
TEST_F(PreviewWindow, ContentScalesWithThePageAtEveryZoom)
{
    buildPages(1);
    endJobShowing(1, [](VR_PREV& w) {
        const auto inkOfPage = [&w] {
            const QImage sheet = qobject_cast<QLabel*>(w.findChild<QScrollArea*>(QStringLiteral("VsP"))->widget())
                                     ->pixmap()
                                     .toImage();
            QRect ink;
            for (int y = 0; y < sheet.height(); ++y)
                for (int x = 0; x < sheet.width(); ++x)
                    if (qGray(sheet.pixel(x, y)) < 128)
                        ink |= QRect(x, y, 1, 1);
            return QRectF(double(ink.left()) / sheet.width(), double(ink.top()) / sheet.height(),
                          double(ink.width()) / sheet.width(), double(ink.height()) / sheet.height());
        };
        const auto zoomTo = [&w](const char* zoom) {
            const int index = w.cmbZoom()->findText(QLatin1String(zoom));
            w.cmbZoom()->setCurrentIndex(index);
            emit w.cmbZoom()->activated(index);
        };
        zoomTo("100");
        const QRectF full = inkOfPage();
        ASSERT_GT(full.width(), 0.5) << "the cover's frame";
        for (const char* zoom : {"50", "75", "200", "ページ全体"}) {
            if (QByteArray(zoom) == "ページ全体") {
                w.cmbZoomMode()->setCurrentIndex(1);
                emit w.cmbZoomMode()->activated(1);
            } else {
                zoomTo(zoom);
            }
            const QRectF ink = inkOfPage();
            EXPECT_NEAR(ink.left(), full.left(), 0.01) << zoom;
            EXPECT_NEAR(ink.top(), full.top(), 0.01) << zoom;
            EXPECT_NEAR(ink.width(), full.width(), 0.015) << zoom;
            EXPECT_NEAR(ink.height(), full.height(), 0.015) << zoom;
        }
    });
}

// Copies 0 print once; printing all pages prints each copy as its own run. Without a printer the
// runs go to the PDF file the user accepts.
TEST_F(PreviewWindow, PrintingFromThePreview)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is configured here";
    buildPages(3);
    const QString single = program.file(QStringLiteral("single.pdf"));
    const QString all = program.file(QStringLiteral("all.pdf"));
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    messages.answer(MessageAnswer::Yes).answer(MessageAnswer::Yes).answer(MessageAnswer::No); // shown page
    messages.answer(MessageAnswer::No);                                                      // all: declined
    messages.answer(MessageAnswer::Yes).answer(MessageAnswer::Yes).answer(MessageAnswer::No); // all, 2 copies
    files.answer(single).answer(all);
    endJobShowing(0, [&](VR_PREV& w) {
        w.Command(2)->click();
        w.findChild<QPushButton*>(QStringLiteral("CsCmdPrintSingle"))->click();
        auto* printAll = w.findChild<QPushButton*>(QStringLiteral("CsCmdPrintAll"));
        printAll->click();
        w.ImNumber1()->setValue(2);
        printAll->click();
    });
    const QList<MessageRequest>& shown = messages.shown();
    ASSERT_EQ(shown.size(), 7);
    EXPECT_EQ(shown[0].text, QStringLiteral("表示しているページを［1部］印刷します。　よろしいですか？"));
    EXPECT_EQ(shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(shown[1].text, QStringLiteral("プリンタが設定されていません。\r\nPDFファイルに出力しますか？"));
    EXPECT_EQ(shown[3].text, QStringLiteral("全ページを［1部］印刷します。　よろしいですか？"));
    EXPECT_EQ(shown[4].text, QStringLiteral("全ページを［2部］印刷します。　よろしいですか？"));
    const QString singleText = pdfPages(single).join(QLatin1Char('\f'));
    EXPECT_EQ(pdfPages(single).size(), 1);
    EXPECT_TRUE(singleText.contains(QStringLiteral("第2号"))) << singleText.toStdString();
    const QStringList allPages = pdfPages(all);
    ASSERT_EQ(allPages.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(allPages[i].contains(QStringLiteral("第%1号").arg(i % 3 + 1))) << i;
}

// Printing the preview to a PDF on a disk too small for it: the user is told the file and that
// the disk is full, and nothing is left on the disk.
TEST_F(PreviewWindow, PrintingFromThePreviewOnAFullDiskSaysSo)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is configured here";
    const SmallDisk disk(16 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small disk can be mounted here (no user namespace, not root)";
    buildPages(40);
    const QString pdf = disk.file(QStringLiteral("all.pdf"));
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    messages.answer(MessageAnswer::Yes).answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
    files.answer(pdf);
    endJobShowing(0, [&](VR_PREV& w) { w.findChild<QPushButton*>(QStringLiteral("CsCmdPrintAll"))->click(); });
    const QList<MessageRequest>& shown = messages.shown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[2].text, QStringLiteral("「") + pdf + QStringLiteral("」\r\n\r\nＰＤＦファイルを作成できませんでした。\r\n")
                                 + QStringLiteral("ディスクの空き容量が不足しています。"));
    EXPECT_EQ(shown[2].icon, MessageIcon::Warning);
    EXPECT_TRUE(QDir(QFileInfo(pdf).path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The cover in the window, as the user sees it (written for looking at).
TEST_F(PreviewWindow, ScreenshotOfTheCover)
{
    buildPages(1);
    const QTemporaryDir pictures;
    const QString path = pictures.filePath(QStringLiteral("valmora_preview_cover.png"));
    endJobShowing(1, [&](VR_PREV& w) {
        w.resize(900, 1000);
        QApplication::processEvents();
        emit w.cmbZoomMode()->activated(1);
        EXPECT_TRUE(w.grab().save(path));
    });
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace
