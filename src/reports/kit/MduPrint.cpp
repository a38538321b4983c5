/*
 * Carries report pages from template to printer, preview or PDF file. StartPrintJob gives the run
 * a job with its destination, OpenRptPage opens a page in that job, SetFieldText fills it and
 * PrintRptPage outputs it, repeated page by page until EndPrintJob takes the job out of the run
 * and finishes it or shows its preview. PrintPreviewPages stands apart: it makes jobs of its own
 * from pages already filled. The job and notes live in the ReportRun passed in, while the dialog
 * title and the handlers are shared by all runs through module().
 */
#include "reports/kit/MduPrint.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/FileDialogService.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/Val.h"
#include "platform/VbError.h"
#include "reports/kit/FieldLabels.h"
#include "reports/kit/ReportRun.h"
#include "reports/kit/RunProgress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace MduPrint {

namespace {

const QString PrintSection = QStringLiteral("印刷設定");

// The card's title the PDF file dialog proposes and the handlers.
struct Module {
    QString proposalTitle;
    PreviewHandler previewWindow;
    PreviewHandler previewHandler;
    PageRecorder pageRecorder;
};

// Built at the first call, so a setter may run at any moment; until it does, the title is empty
// and no handler is set.
Module& module()
{
    static Module m;
    return m;
}

std::int32_t roundHalfEven(double value)
{
    return static_cast<std::int32_t>(std::nearbyint(value));
}

// The file asked for, on a name made of the card's title and the page.
QString askPdfPath(const QString& firstPage)
{
    QStringList parts{module().proposalTitle, firstPage};
    // An empty title or page name is dropped before joining, so that a title alone gives
    // "title.pdf" with no stray underscore.
    parts.removeAll(QString());
    QString name = parts.join(QLatin1Char('_'));
    // These characters cannot stand in a Windows file name, and a slash would be taken for a
    // folder: "1/2:3" is proposed as "1_2_3".
    static const QRegularExpression unfit(QStringLiteral(R"([/\\:*?"<>|])"));
    name.replace(unfit, QStringLiteral("_"));
    return FileDialogService::chooseSaveFileOfKind(nullptr, QStringLiteral("PDFファイル (*.pdf)"), QStringLiteral("pdf"),
                                                   name + QStringLiteral(".pdf"), QStringLiteral("PDFファイルの保存"));
}

// The default printer, or with none configured a PDF file when the user accepts one.
PrintJob::Output printerOrPdf()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        return {true, QString()};
    const MessageAnswer answer = MessageService::show(
        QStringLiteral("プリンタが設定されていません。\r\nPDFファイルに出力しますか？"), QCoreApplication::applicationName(),
        MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes);
    // A refusal answers with neither printer nor file, which PrintPreviewPages takes as the sign
    // to stop.
    if (answer != MessageAnswer::Yes)
        return {};
    return {false, askPdfPath(QString())};
}

} // namespace

void SetPdfProposal(const QString& title)
{
    module().proposalTitle = title;
}

QString TemplatePath(const QString& name)
{
    return QDir(AppPaths::programFolder()).filePath(QStringLiteral("CorV8/") + name + QStringLiteral(".svg"));
}

bool TemplateExists(const QString& name)
{
    return MduMain::IsFile(TemplatePath(name));
}

QString GetPrintIni(const QString& section, const QString& key)
{
    return IniFile::readString(QDir(AppPaths::programFolder()).filePath(QStringLiteral("VR_PRINT.Ini")), section, key);
}

void SetPrintIni(const QString& section, const QString& key, const QString& value)
{
    IniFile::writeString(QDir(AppPaths::programFolder()).filePath(QStringLiteral("VR_PRINT.Ini")), section, key, value);
}

double PrintSetting(const QString& key) { return ValLeading(GetPrintIni(PrintSection, key)); }

double PaperFactor(const QString& paperName)
{
    if (paperName == QLatin1String("B4"))
        return 1.22;
    if (paperName == QLatin1String("A3"))
        return 1.41;
    return 1.0;
}

std::int32_t PrintZoom(const QString& paperName)
{
    std::int32_t zoom = roundHalfEven(PrintSetting(QStringLiteral("倍率")));
    // A missing or unreadable setting was read as 0, so it ends here at 100 too.
    if (zoom < 50 || zoom > 400)
        zoom = 100;
    const double factor = PaperFactor(paperName);
    // The range applies to the setting, not to the product: 400 on A3 gives 564. A setting of 90
    // on B4 gives 109.8, rounded to 110.
    return factor == 1.0 ? zoom : roundHalfEven(zoom * factor);
}

void StartPrintJob(ReportRun& run, std::int32_t mode, const QString& pdfPath, const QString& firstPage)
{
    // OpenRptPage calls this for every page, so only the first call decides the destination; the
    // mode and path of later calls change nothing in the job.
    if (run.Job())
        return;
    // Stays as constructed for a preview, which therefore asks the user nothing here.
    PrintJob::Output output;
    if (mode == ePdf)
        output.pdfPath = pdfPath.isEmpty() ? askPdfPath(firstPage) : pdfPath;
    else if (mode == ePrinter)
        output = printerOrPdf();
    run.StartJob(mode, output);
}

void OpenRptPage(ReportRun& run, std::unique_ptr<ReportPage>& page, const QString& templatePath, std::int32_t mode)
{
    const QString name = QFileInfo(templatePath).completeBaseName();
    StartPrintJob(run, mode, QString(), name);
    run.Opened(name);
    // Dropped before the open: if that throws, the caller must not be left holding the previous
    // page and fill it again.
    page.reset();
    page = run.Job()->open(templatePath);
}

void SetFieldText(ReportRun& run, ReportFields* page, const QString& name, const QString& text)
{
    if (!page)
        throw VbError(kNoPage, QStringLiteral("帳票が開かれていません。"));
    // A template page names its missing fields in the job's warning, and its fields to the user by
    // their labels; a recording page has neither.
    const auto* form = dynamic_cast<const ReportPage*>(page);
    if (form && !form->hasField(name) && run.Job())
        run.Job()->noteMissingField(form->form().name(), name);
    // Told before setText, which throws for a field the template lacks. In the other order the
    // waiting blanks would outlive a skipped field and be blamed on the next one written.
    NoteFieldWritten(run, page, name, text);
    page->setText(name, text);
}

void NoteFieldWritten(ReportRun& run, const ReportFields* page, const QString& name, const QString& text)
{
    const auto* form = dynamic_cast<const ReportPage*>(page);
    run.FieldWritten(form ? FieldLabels::Of(form->form(), name) : name, text);
}

void PrintRptPage(ReportRun& run, const ReportPage* page, std::int32_t mode)
{
    Module& m = module();
    PrintJob* const j = run.Job();
    if (!page || !j)
        throw VbError(kNoPage, QStringLiteral("帳票が開かれていません。"));
    // Called ahead of the output, so a page is recorded even when writing it then fails.
    if (m.pageRecorder)
        m.pageRecorder(*page);
    if (mode == ePreview) {
        j->keepPreview(*page);
    } else {
        j->drawNext(*page);
        j->checkOutput(); // a failed write ends the run at this page
        // Handles events that queued up while drawing, so the window stays alive during a long
        // run; other code can therefore run between two pages.
        QCoreApplication::processEvents();
    }
    if (RunProgress* progress = run.Progress())
        progress->pageOutput(j->pageCount());
}

bool EndPrintJob(ReportRun& run, std::int32_t mode, std::int32_t copies)
{
    Module& m = module();
    // Taken out first because the run is cleared below while the job is still needed; held here,
    // it is destroyed on every way out.
    const std::unique_ptr<PrintJob> job = run.TakeJob();
    if (!job) {
        run.TellNotes(); // what it left out, which may be all it had
        run.Clear();
        return true;
    }
    job->tellTemplateProblems();
    // The notes must be told before Clear, which drops them. Clearing before the preview or the
    // finish leaves nothing of this run behind while a window is open.
    run.TellNotes();
    run.Clear();
    if (mode == ePreview) {
        const QVector<PreviewPage> pages = job->takePreview();
        if (m.previewHandler)
            m.previewHandler(pages, copies);
        else if (m.previewWindow)
            m.previewWindow(pages, copies);
        // With neither handler registered the pages are dropped, and the answer is still true.
        return true;
    }
    return job->finish();
}

void AbandonPrintJob(ReportRun& run)
{
    run.Clear(); // the job goes with its pages: they are never shown
}

void PrintPreviewPages(const QVector<PreviewPage>& pages, std::int32_t first, std::int32_t last, std::int32_t copies)
{
    // Clamped to the pages there are: of 5 pages, 0 to 9 prints 1 to 5, while 6 to 9 prints
    // nothing. An empty list also ends here, before any dialog.
    first = qMax(1, first);
    last = qMin(std::int32_t(pages.size()), last);
    if (first > last)
        return;
    std::unique_ptr<PrintJob> job;
    // Each copy is a print run of its own; without a printer all of them go to one PDF file.
    for (std::int32_t copy = 0; copy < copies; ++copy) {
        // A job is still there in a later round only when it writes a PDF, so the user is asked
        // for the file once and not per copy.
        if (!job) {
            const PrintJob::Output output = printerOrPdf();
            if (!output.printer && output.pdfPath.isEmpty())
                return;
            job = std::make_unique<PrintJob>(ePrinter, output);
        }
        // A failed output ends the page loop but not the function, so the job still reaches
        // finish.
        for (std::int32_t i = first; i <= last && !job->outputFailed(); ++i) {
            const PreviewPage& page = pages[i - 1];
            // The page is drawn landscape when its paper is wider than high, so one range may mix
            // both orientations.
            if (page.page)
                job->draw(*page.page, page.paper, page.paper.width() > page.paper.height());
        }
        // Finishing here makes each printed copy a separate run; the reset makes the next round
        // look up the default printer again.
        if (!job->writesPdf()) {
            job->finish();
            job.reset();
        }
    }
    // Only a PDF job is left by now, holding all copies in a row: two copies of pages 3 to 5 make
    // six pages.
    if (job)
        job->finish();
}

// An empty function given to any of these three setters switches that handler off, as each is
// tested before it is called.
void SetPreviewWindow(PreviewHandler window) { module().previewWindow = std::move(window); }
void SetPreviewHandler(PreviewHandler handler) { module().previewHandler = std::move(handler); }
void SetPageRecorder(PageRecorder recorder) { module().pageRecorder = std::move(recorder); }

} // namespace MduPrint
