#include "reports/engine/MduPrint.h"

#include "platform/AppPaths.h"
#include "platform/DesktopOpen.h"
#include "platform/FileDialogService.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/Val.h"
#include "platform/VbError.h"
#include "reports/engine/VR_PREV.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <cmath>

namespace MduPrint {

namespace {

const QString PrintSection = QStringLiteral("印刷設定");

// The device of the job and its painter; absent while no job is open.
struct Job {
    std::unique_ptr<QPagedPaintDevice> device; // nothing when the user declined every output
    QPainter painter;
    QPageLayout nextLayout;
    bool pdf = false;
};

struct State {
    std::int32_t pageCount = 0;
    // What this job could not print, per template name: the reason it was refused, or the
    // fields the page wrote that the template lacks. Told to the user when the job ends.
    QMap<QString, QString> refused;
    QMap<QString, QStringList> missingFields;
    bool jobStarted = false;
    QString pdfPath;
    QString jobPdfPath; // the file this job writes
    // What the PDF file dialog proposes: the card's folder and title, the job's first page and
    // the folder the user chose last.
    QString proposalFolder;
    QString proposalTitle;
    QString firstPage;
    QString lastPdfFolder;
    std::unique_ptr<Job> job;
    QVector<PreviewPage> preview;
};

State& state()
{
    static State s;
    return s;
}

std::int32_t roundHalfEven(double value)
{
    return static_cast<std::int32_t>(std::nearbyint(value));
}

QPageLayout layoutOf(const ReportTemplate& form)
{
    const QSizeF paper = form.paperSize();
    const QSizeF portrait(qMin(paper.width(), paper.height()), qMax(paper.width(), paper.height()));
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), form.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

// The file asked for: the dialog starts in the folder chosen last (else the card's folder, else
// the home folder) on a name made of the card's title and the page.
QString askPdfPath()
{
    State& s = state();
    QString folder = s.lastPdfFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QFileInfo(s.proposalFolder).isDir() ? s.proposalFolder : QDir::homePath();
    QStringList parts{s.proposalTitle, s.firstPage};
    parts.removeAll(QString());
    QString name = parts.join(QLatin1Char('_'));
    static const QRegularExpression unfit(QStringLiteral(R"([/\\:*?"<>|])"));
    name.replace(unfit, QStringLiteral("_"));
    const QString path = FileDialogService::chooseSaveFile(nullptr, QStringLiteral("PDFファイル (*.pdf)"),
                                                           QDir(folder).filePath(name + QStringLiteral(".pdf")),
                                                           QStringLiteral("PDFファイルの保存"));
    if (!path.isEmpty())
        s.lastPdfFolder = QFileInfo(path).absolutePath();
    return path;
}

std::unique_ptr<QPagedPaintDevice> pdfWriter(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    auto writer = std::make_unique<QPdfWriter>(path);
    writer->setResolution(1200);
    writer->setCreator(AppPaths::programName());
    return writer;
}

// The default printer, or with none configured a PDF file when the user accepts one.
std::unique_ptr<QPagedPaintDevice> printerOrPdf(Job& job)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const MessageAnswer answer = MessageService::show(
            QStringLiteral("プリンタが設定されていません。\r\nPDFファイルに出力しますか？"), QCoreApplication::applicationName(),
            MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes);
        if (answer != MessageAnswer::Yes)
            return nullptr;
        job.pdf = true;
        state().jobPdfPath = askPdfPath();
        return pdfWriter(state().jobPdfPath);
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(QStringLiteral("CoReports Document"));
    printer->setFullPage(true);
    printer->setDuplex(QPrinter::DuplexNone);
    return printer;
}

// Starts the next page of the output at the layout: the first begins the painter.
void beginPage(Job& job, const QPageLayout& layout)
{
    job.device->setPageLayout(layout);
    if (!job.painter.isActive())
        job.painter.begin(job.device.get());
    else
        job.device->newPage();
}

// Ends the output; a written PDF file is offered for opening.
void finishOutput(Job& job)
{
    const bool wrotePdf = job.pdf && job.painter.isActive();
    if (job.painter.isActive())
        job.painter.end();
    job.device.reset();
    if (!wrotePdf)
        return;
    const QString path = QDir::toNativeSeparators(state().jobPdfPath);
    const QString text = QStringLiteral("「") + path + QStringLiteral("」\r\n\r\nＰＤＦファイルを作成しました。\r\n\r\n"
                                                                      "このまま、PDFファイルを開きますか？\r\n\r\n");
    if (MessageService::show(text, QCoreApplication::applicationName(), MessageIcon::None, MessageButtons::YesNo,
                             MessageAnswer::No)
        == MessageAnswer::Yes)
        openWithDesktop(state().jobPdfPath);
}

QString templateName(const QString& path) { return QFileInfo(path).completeBaseName(); }

// One warning for the templates that kept parts of this job from printing; cleared with it.
void tellTemplateProblems()
{
    State& s = state();
    QStringList lines;
    for (auto it = s.refused.cbegin(); it != s.refused.cend(); ++it)
        lines << QStringLiteral("%1：開けません（%2）").arg(it.key(), it.value());
    for (auto it = s.missingFields.cbegin(); it != s.missingFields.cend(); ++it)
        lines << QStringLiteral("%1：項目がありません（%2）").arg(it.key(), it.value().join(QStringLiteral("、")));
    s.refused.clear();
    s.missingFields.clear();
    if (lines.isEmpty())
        return;
    MessageService::show(QStringLiteral("次の帳票に問題があるため、印刷されない部分があります。\r\n\r\n") + lines.join(QStringLiteral("\r\n")),
                         QCoreApplication::applicationName(), MessageIcon::Warning);
}

PreviewHandler& previewHandler()
{
    static PreviewHandler handler;
    return handler;
}

PageRecorder& pageRecorder()
{
    static PageRecorder recorder;
    return recorder;
}

RunProgress*& runProgress()
{
    static RunProgress* progress = nullptr;
    return progress;
}

} // namespace

std::int32_t PrintPageCount() { return state().pageCount; }
void SetPdfProposal(const QString& folder, const QString& title)
{
    state().proposalFolder = folder;
    state().proposalTitle = title;
}

QString PdfFilePath() { return state().pdfPath; }
void SetPdfFilePath(const QString& path) { state().pdfPath = path; }

QString TemplatePath(const QString& name)
{
    return QDir(AppPaths::programFolder()).filePath(QStringLiteral("CorV8/") + name + QStringLiteral(".svg"));
}

bool TemplateExists(const QString& name)
{
    return QFileInfo(TemplatePath(name)).isFile();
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

std::int32_t PrintZoom(const QString& paperName)
{
    std::int32_t zoom = roundHalfEven(PrintSetting(QStringLiteral("倍率")));
    if (zoom < 50 || zoom > 400)
        zoom = 100;
    if (paperName == QLatin1String("B4"))
        return roundHalfEven(zoom * 1.22);
    if (paperName == QLatin1String("A3"))
        return roundHalfEven(zoom * 1.41);
    return zoom;
}

void StartPrintJob(std::int32_t mode)
{
    State& s = state();
    if (s.job)
        return;
    s.jobStarted = true;
    s.job = std::make_unique<Job>();
    s.preview.clear();
    s.refused.clear();
    s.missingFields.clear();
    if (mode == ePdf) {
        s.job->pdf = true;
        s.jobPdfPath = s.pdfPath.isEmpty() ? askPdfPath() : s.pdfPath;
        s.job->device = pdfWriter(s.jobPdfPath);
    } else if (mode == ePrinter) {
        s.job->device = printerOrPdf(*s.job);
    }
}

std::unique_ptr<ReportPage> LoadRptForm(const QString& templatePath, QString* error)
{
    if (templatePath.isEmpty())
        return nullptr;
    auto tpl = ReportTemplate::load(templatePath, error);
    return tpl ? std::make_unique<ReportPage>(std::move(tpl)) : nullptr;
}

void OpenRptPage(std::unique_ptr<ReportPage>& page, const QString& templatePath, std::int32_t mode)
{
    if (!state().job)
        state().firstPage = QFileInfo(templatePath).completeBaseName();
    StartPrintJob(mode);
    QString error;
    page = LoadRptForm(templatePath, &error);
    State& s = state();
    if (!page) {
        s.refused.insert(templateName(templatePath), error);
        throw VbError(91, QStringLiteral("帳票「%1」を開けません。%2").arg(templatePath, error));
    }
    const ReportTemplate& form = page->form();
    // The printer zoom of the paper with the paper's factor divided out again: every paper
    // keeps the user's scale.
    const double paperFactor = form.paperName() == QLatin1String("B4") ? 1.22 : form.paperName() == QLatin1String("A3") ? 1.41 : 1.0;
    page->scale = PrintZoom(form.paperName()) / (100.0 * paperFactor);
    ++s.pageCount;
    page->offsetX = qRound(PrintSetting(QStringLiteral("X座標")) * 100);
    page->offsetY = qRound(PrintSetting(QStringLiteral("Y座標")) * 100);
    s.job->nextLayout = layoutOf(form);
    // The preview holds the page from its opening: one opened but not output stays empty.
    if (mode == ePreview)
        s.preview.append({nullptr, form.paperSize()});
    s.jobStarted = false;
}

void SetFieldText(ReportFields* page, const QString& name, const QString& text)
{
    if (!page)
        throw VbError(91, QStringLiteral("帳票が開かれていません。"));
    // A template page names its missing fields in the job's warning; a recording page has none.
    if (const auto* form = dynamic_cast<const ReportPage*>(page); form && !form->hasField(name)) {
        QStringList& missing = state().missingFields[form->form().name()];
        if (!missing.contains(name))
            missing << name;
    }
    page->setText(name, text);
}

void PrintRptPage(const ReportPage* page, std::int32_t mode)
{
    State& s = state();
    if (!page || !s.job)
        throw VbError(91, QStringLiteral("帳票が開かれていません。"));
    if (pageRecorder())
        pageRecorder()(*page);
    if (mode == ePreview) {
        if (s.preview.isEmpty())
            throw VbError(91, QStringLiteral("帳票が開かれていません。"));
        s.preview.last().page = std::make_shared<const ReportPage>(*page);
    } else {
        Job& job = *s.job;
        if (job.device) {
            beginPage(job, job.nextLayout);
            page->draw(job.painter);
        }
        QCoreApplication::processEvents();
    }
    if (runProgress())
        runProgress()->pageOutput(s.pageCount);
}

void EndPrintJob(std::int32_t mode, std::int32_t copies)
{
    State& s = state();
    std::unique_ptr<Job> job = std::move(s.job);
    s.pageCount = 0;
    s.jobStarted = false;
    if (!job) {
        s.preview.clear(); // a run that printed nothing leaves no earlier pages to show
        return;
    }
    tellTemplateProblems();
    if (mode == ePreview) {
        if (previewHandler())
            previewHandler()(copies);
        else
            VR_PREV::Show(copies);
        return;
    }
    finishOutput(*job);
}

void AbandonPrintJob()
{
    State& s = state();
    std::unique_ptr<Job> job = std::move(s.job);
    s.pageCount = 0;
    s.jobStarted = false;
    s.preview.clear(); // the pages of an abandoned run are never shown
    if (!job || !job->painter.isActive())
        return;
    if (auto* printer = dynamic_cast<QPrinter*>(job->device.get()))
        printer->abort();
    job->painter.end();
    if (job->pdf)
        QFile::remove(s.jobPdfPath);
}

void PrintPreviewPages(std::int32_t first, std::int32_t last, std::int32_t copies)
{
    const QVector<PreviewPage>& pages = state().preview;
    first = qMax(1, first);
    last = qMin(std::int32_t(pages.size()), last);
    if (first > last)
        return;
    Job job;
    // Each copy is a print run of its own; without a printer all of them go to one PDF file.
    for (std::int32_t copy = 0; copy < copies; ++copy) {
        if (!job.device)
            job.device = printerOrPdf(job);
        if (!job.device)
            return;
        for (std::int32_t i = first; i <= last; ++i) {
            const PreviewPage& page = pages[i - 1];
            const bool landscape = page.paper.width() > page.paper.height();
            const QSizeF portrait(qMin(page.paper.width(), page.paper.height()), qMax(page.paper.width(), page.paper.height()));
            beginPage(job, QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
            page.draw(job.painter);
        }
        if (!job.pdf)
            finishOutput(job);
    }
    finishOutput(job);
}

void SetPreviewHandler(PreviewHandler handler) { previewHandler() = std::move(handler); }
void SetPageRecorder(PageRecorder recorder) { pageRecorder() = std::move(recorder); }
void SetRunProgress(RunProgress* progress) { runProgress() = progress; }

void ReportStep(const QString& page, const QString& region)
{
    if (runProgress())
        runProgress()->step(page, region);
}

const QVector<PreviewPage>& PreviewPages() { return state().preview; }

void PreviewPage::draw(QPainter& painter) const
{
    if (page)
        page->draw(painter);
}

} // namespace MduPrint
