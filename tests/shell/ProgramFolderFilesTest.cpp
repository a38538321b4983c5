// The program folder's own files in a folder named by another system in Shift_JIS: each is found,
// read and written by the bytes of its path.
#include "ProbeOption.h"
#include "ShellAppSupport.h"
#include "ShiftJisFolder.h"
#include "platform/Cp932.h"
#include "reports/kit/MduPrint.h"
#include "reports/kit/ReportRun.h"
#include "shell/MduStartUpMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cerrno>
#include <functional>

namespace {

struct ProgramFolderFiles : ProgramTest {
    // The text of the PDF file; empty when it has none.
    static QString pdfText(const QString& pdf)
    {
        QProcess tool;
        tool.start(u"pdftotext"_s, {pdf, u"-"_s});
        return tool.waitForFinished(20000) ? QString::fromUtf8(tool.readAllStandardOutput()) : QString();
    }
    // A page of the template printed into a PDF file with the text in its field F_NAME.
    static bool printPage(const QString& templateName, const QString& pdf, const QString& text)
    {
        if (!MduPrint::TemplateExists(templateName))
            return false;
        ReportRun run;
        MduPrint::StartPrintJob(run, MduPrint::ePdf, pdf);
        std::unique_ptr<ReportPage> page;
        MduPrint::OpenRptPage(run, page, MduPrint::TemplatePath(templateName), MduPrint::ePdf);
        MduPrint::SetFieldText(run, page.get(), u"F_NAME"_s, text);
        MduPrint::PrintRptPage(run, page.get(), MduPrint::ePdf);
        MduPrint::EndPrintJob(run, MduPrint::ePdf, 1);
        return pdfText(pdf).contains(text);
    }
    // The databases of a card-storage folder as Kihon ships them, Mst.MDB marked by a table of its
    // own; made by the program in its present folder.
    static QList<std::pair<QByteArray, QByteArray>> shippedDatabases()
    {
        TempDir made;
        MduValmora::SetCardFolder(made.path());
        if (!MduStartUp::CreateRootDB(made.path()))
            return {};
        dao::FieldDef mark;
        mark.name = u"F_CODE"_s;
        mark.type = dao::FieldType::Long;
        dao::Database::open(made.file(u"Mst.MDB"_s))->createTable(u"T_MARK"_s, {mark});
        return {{"Kihon/Mst.MDB", TempDir::read(made.file(u"Mst.MDB"_s))},
                {"Kihon/Hijun.MDB", TempDir::read(made.file(u"Hijun.MDB"_s))}};
    }
};

} // namespace

TEST_F(ProgramFolderFiles, EachIsFoundReadAndWrittenByItsBytesInAFolderNamedInShiftJis)
{
    const ShiftJisFolder named(program.path());
    ASSERT_TRUE(named.made());
    ASSERT_EQ(::mkdir(named.bytes("CorV8").constData(), 0755), 0);
    ASSERT_EQ(::mkdir(named.bytes("Kihon").constData(), 0755), 0);
    QFile engineTest(QStringLiteral(VALMORA_TEST_DATA "/reports/Engine_Test.svg"));
    ASSERT_TRUE(engineTest.open(QIODevice::ReadOnly));
    const QByteArray templateSvg = engineTest.readAll();
    const QList<std::pair<QByteArray, QByteArray>> kihon = shippedDatabases();
    ASSERT_EQ(kihon.size(), 2);
    AppPaths::setProgramFolder(named.path());
    const QString card = storage.file(u"Card"_s);
    ASSERT_TRUE(QDir().mkpath(card));
    const QString pdf = storage.file(u"page.pdf"_s);

    const struct {
        const char* what;
        QList<std::pair<QByteArray, QByteArray>> put;   // put into the folder by their bytes first ("x/": a folder)
        QList<MessageAnswer> answers;                   // one for each box the step shows
        std::function<bool()> step;                     // true when the program did what it was to do
        QByteArray entry;                               // an entry the step leaves in the folder, if any:
        QByteArray holds;                               // a file holding this text, or (null) no such entry
    } rows[] = {
        {"a report template found and a page printed to PDF with it", {{"CorV8/A4.svg", templateSvg}},
         {MessageAnswer::No},   // open the PDF?
         [&] { return printPage(u"A4"_s, pdf, u"東京都千代田区"_s); }, {}, {}},
        {"VR_PRINT.Ini read and written", {{"VR_PRINT.Ini", Cp932::encode(u"[印刷設定]\r\n倍率=75\r\n"_s)}}, {},
         [] {
             MduPrint::SetPrintIni(u"印刷設定"_s, u"横"_s, u"2.5"_s);
             return MduPrint::PrintZoom(u"A4"_s) == 75 && MduPrint::GetPrintIni(u"印刷設定"_s, u"横"_s) == u"2.5"_s;
         },
         "VR_PRINT.Ini", Cp932::encode(u"[印刷設定]\r\n倍率=75\r\n横=2.5\r\n"_s)},
        {"WindowPos.ini written on close and read on the next open", {}, {},
         [] {
             auto* main = new MDIFormMain;
             main->setAttribute(Qt::WA_DeleteOnClose);
             main->show();
             main->setWindowState(Qt::WindowNoState);
             main->resize(600, 400);
             MainFrame::UnloadMain();
             runDeferredDeletes();
             const MDIFormMain again;
             return !(again.windowState() & Qt::WindowMaximized) && again.size() == QSize(600, 400);
         },
         "WindowPos.ini", "[MDIFormMain]\r\n"},
        {"Kihon seeds a new storage folder", kihon,
         {MessageAnswer::Ok},   // create the databases
         [&] {
             ProbeOption::Register(card);
             MduStartUp::Main();
             return MDIFormMain::Instance() && dao::Database::open(card + u"/Mst.MDB"_s)->hasTable(u"T_MARK"_s);
         },
         {}, {}},
        {"the data root's folders listed in the browser", {{"Dat/", {}}, {"Dat/Case1/", {}}}, {},
         [&] {
             MduStartUp::Main();
             auto* tree = MDIFormMain::Instance() ? MDIFormMain::Instance()->findChild<QTreeWidget*>(u"Tvw"_s) : nullptr;
             bool listed = false, readable = true;   // each name shown as its text, never by escapes
             for (QTreeWidgetItemIterator it(tree); tree && *it; ++it) {
                 listed |= NativeName::encode((*it)->data(0, Qt::UserRole).toString()) == named.bytes("Dat/Case1");
                 readable &= (*it)->text(0) == NativeName::shown((*it)->text(0));
             }
             return listed && readable;
         },
         {}, {}},
        {"the templates an install kept named at the start", {{"CorV8.kept", "Rpt_01-00_Hyoshi.svg\n"}},
         {MessageAnswer::Ok},   // the notice
         [] {
             MduStartUp::Main();
             return MDIFormMain::Instance() != nullptr;
         },
         "CorV8.kept", QByteArray()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const auto& [entry, bytes] : row.put) {
            if (entry.endsWith('/')) {
                ASSERT_TRUE(::mkdir(named.bytes(entry).constData(), 0755) == 0 || errno == EEXIST);
            } else {
                ASSERT_TRUE(named.write(entry, bytes));
            }
        }
        ScriptedMessages boxes;
        for (const MessageAnswer answer : row.answers)
            boxes.answer(answer);
        EXPECT_TRUE(row.step());
        EXPECT_EQ(boxes.shown().size(), row.answers.size());
        if (row.entry.isEmpty()) {
            // nothing left to look at
        } else if (row.holds.isNull()) {
            EXPECT_TRUE(named.read(row.entry).isNull());
        } else {
            EXPECT_TRUE(named.read(row.entry).contains(row.holds)) << named.read(row.entry).toStdString();
        }
        unloadEverything();
    }
}
