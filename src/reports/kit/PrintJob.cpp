/*
 * Turns templates into pages and sends the filled pages to a printer, a PDF or a preview list. The
 * constructor picks the device, and a job without one still opens and counts pages but draws
 * nothing. open() hands out a page and remembers its paper, which drawNext() uses, so a page has
 * to be output before the next is opened. The painter starts at the first drawn page and stays
 * active until finish() or abandon(); both end it before the device goes, and the device before
 * the PDF file it writes into.
 */
#include "reports/kit/PrintJob.h"

#include "platform/AppPaths.h"
#include "platform/DesktopOpen.h"
#include "platform/MessageService.h"
#include "platform/VbError.h"
#include "reports/kit/MduPrint.h"
#include "reports/kit/PdfFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <utility>

PrintJob::PrintJob(std::int32_t mode, const Output& output) : m_mode(mode), m_pdfPath(output.pdfPath)
{
    if (output.printer) {
        auto printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        printer->setDocName(QStringLiteral("CoReports Document"));
        // Full page puts the painter's origin at the paper's corner instead of the printable
        // area's, which matches the zero margins of LayoutOf().
        printer->setFullPage(true);
        printer->setDuplex(QPrinter::DuplexNone);
        m_device = std::move(printer);
    } else if (!m_pdfPath.isEmpty()) {
        m_pdf = std::make_unique<PdfFile>(m_pdfPath);
        if (!m_pdf->start()) {
            m_pdfError = m_pdf->error();
            // No device is made, so draw() skips the pages; the stored error makes outputFailed()
            // true at once and finish() report it.
            return;
        }
        // The writer keeps a bare pointer to the PDF file, so m_pdf has to outlive m_device.
        auto writer = std::make_unique<QPdfWriter>(m_pdf.get());
        writer->setResolution(1200);
        writer->setCreator(AppPaths::programName());
        m_device = std::move(writer);
    }
}

PrintJob::~PrintJob() { abandon(); }

QPageLayout PrintJob::LayoutOf(const QSizeF& paper, bool landscape)
{
    // The sides are sorted first because the orientation turns the paper itself: 420 x 297
    // landscape becomes 297 x 420 here and is turned back to 420 x 297. Unsorted, it would be
    // turned the wrong way.
    const QSizeF portrait(qMin(paper.width(), paper.height()), qMax(paper.width(), paper.height()));
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

std::unique_ptr<ReportPage> PrintJob::open(const QString& templatePath)
{
    // Only templates that loaded are kept, so a refused one is tried again at its next opening.
    std::shared_ptr<const ReportTemplate> form = m_templates.value(templatePath);
    if (!form) {
        QString error;
        form = templatePath.isEmpty() ? nullptr : ReportTemplate::load(templatePath, &error);
        if (!form) {
            const QString name = QFileInfo(templatePath).completeBaseName();
            // Keyed by the file's base name, so repeated refusals of one template give one line in
            // the final message, with the latest reason.
            m_refused.insert(name, error);
            throw VbError(MduPrint::kNoPage, QStringLiteral("帳票「%1」を開けません。%2").arg(templatePath, error));
        }
        m_templates.insert(templatePath, form);
    }
    auto page = std::make_unique<ReportPage>(form);
    const Placement& placement = placementOf(form->paperName());
    page->scale = placement.scale;
    page->offsetX = placement.offsetX;
    page->offsetY = placement.offsetY;
    // Counted only once the template has loaded; a refused page throws before this and changes
    // neither the count nor the next paper.
    ++m_pageCount;
    m_nextPaper = form->paperSize();
    m_nextLandscape = form->landscape();
    if (m_mode == MduPrint::ePreview)
        m_preview.append({nullptr, m_nextPaper});
    return page;
}

const PrintJob::Placement& PrintJob::placementOf(const QString& paperName)
{
    // Settings are read at the first page of each paper name. A zoom of 72 with a paper factor of
    // 0.8 gives 72 / (100 * 0.8) = 0.9, and an offset setting of 1.5 is stored as 150. The
    // returned reference lasts only until the next insertion, so callers copy from it at once.
    auto it = m_placements.find(paperName);
    if (it == m_placements.end()) {
        // The printer zoom of the paper with the paper's factor divided out again: every paper
        // keeps the user's scale.
        it = m_placements.insert(paperName, {MduPrint::PrintZoom(paperName) / (100.0 * MduPrint::PaperFactor(paperName)),
                                             qRound(MduPrint::PrintSetting(QStringLiteral("X座標")) * 100),
                                             qRound(MduPrint::PrintSetting(QStringLiteral("Y座標")) * 100)});
    }
    return *it;
}

void PrintJob::keepPreview(const ReportPage& page)
{
    if (m_preview.isEmpty())
        throw VbError(MduPrint::kNoPage, QStringLiteral("帳票が開かれていません。"));
    // Fills the slot that open() appended last, with a copy, so later changes to the caller's page
    // don't reach the preview.
    m_preview.last().page = std::make_shared<const ReportPage>(page);
}

void PreviewPage::draw(QPainter& painter) const
{
    if (page)
        page->draw(painter);
}

void PrintJob::noteMissingField(const QString& templateName, const QString& field)
{
    QStringList& missing = m_missingFields[templateName];
    if (!missing.contains(field))
        missing << field;
}

void PrintJob::draw(const ReportPage& page, const QSizeF& paper, bool landscape)
{
    if (!m_device)
        return;
    // The layout takes effect at the next page start, so it is set before begin() or newPage();
    // after them this page would keep the previous paper.
    m_device->setPageLayout(LayoutOf(paper, landscape));
    if (!m_painter.isActive())
        m_painter.begin(m_device.get());
    else
        m_device->newPage();
    page.draw(m_painter, m_fonts);
}

bool PrintJob::outputFailed() const { return !m_pdfError.isEmpty() || (m_pdf && m_pdf->failed()); }

void PrintJob::checkOutput() const
{
    // VB's "Disk full".
    constexpr int kWriteFailed = 61;
    // When m_pdfError is empty, a failure can only have come from m_pdf, so the pointer is not
    // null in that case.
    if (outputFailed())
        throw VbError(kWriteFailed, pdfFailure(m_pdfError.isEmpty() ? m_pdf->error() : m_pdfError));
}

QString PrintJob::pdfFailure(const QString& reason) const
{
    return QStringLiteral("「") + QDir::toNativeSeparators(m_pdfPath) + QStringLiteral("」\r\n\r\nＰＤＦファイルを作成できませんでした。\r\n")
           + reason;
}

void PrintJob::tellTemplateProblems()
{
    QStringList lines;
    for (auto it = m_refused.cbegin(); it != m_refused.cend(); ++it)
        lines << QStringLiteral("%1：開けません（%2）").arg(it.key(), it.value());
    for (auto it = m_missingFields.cbegin(); it != m_missingFields.cend(); ++it)
        lines << QStringLiteral("%1：項目がありません（%2）").arg(it.key(), it.value().join(QStringLiteral("、")));
    // The lists are emptied before the box is shown, so a second call reports only problems noted
    // since.
    m_refused.clear();
    m_missingFields.clear();
    if (!lines.isEmpty())
        MessageService::show(QStringLiteral("次の帳票に問題があるため、印刷されない部分があります。\r\n\r\n") + lines.join(QStringLiteral("\r\n")),
                             QCoreApplication::applicationName(), MessageIcon::Warning);
}

bool PrintJob::finish()
{
    // Taken before end(), which makes the painter inactive: it tells whether a page was ever
    // drawn.
    const bool drew = m_painter.isActive();
    // Ending the painter makes the PDF writer put out the rest of the document with its trailer,
    // which commit() looks for.
    if (drew)
        m_painter.end();
    m_device.reset();
    std::unique_ptr<PdfFile> pdf = std::move(m_pdf);
    // True for a printer or preview job, and for a PDF job that drew nothing, whose temporary file
    // is dropped without a message. A PDF that could not be started drew nothing either, but its
    // error carries it on to the warning below.
    if (!pdf || (!drew && m_pdfError.isEmpty()))
        return true;
    if (m_pdfError.isEmpty() && !pdf->commit())
        m_pdfError = pdf->error();
    if (!m_pdfError.isEmpty()) {
        MessageService::show(pdfFailure(m_pdfError), QCoreApplication::applicationName(), MessageIcon::Warning);
        return false;
    }
    const QString text = QStringLiteral("「") + QDir::toNativeSeparators(m_pdfPath) + QStringLiteral("」\r\n\r\nＰＤＦファイルを作成しました。\r\n\r\n"
                                                                      "このまま、PDFファイルを開きますか？\r\n\r\n");
    if (MessageService::show(text, QCoreApplication::applicationName(), MessageIcon::None, MessageButtons::YesNo,
                             MessageAnswer::No)
        == MessageAnswer::Yes)
        openWithDesktop(m_pdfPath);
    // The PDF exists by now, so the result is true whatever the user answered.
    return true;
}

void PrintJob::abandon()
{
    if (m_painter.isActive()) {
        // The abort has to come before end(), which would otherwise complete the print job. After
        // finish() no painter is active and the pointers are null, so the destructor's call does
        // nothing.
        if (auto* printer = dynamic_cast<QPrinter*>(m_device.get()))
            printer->abort();
        m_painter.end();
    }
    m_device.reset();
    m_pdf.reset(); // the temporary file goes; the target stays as it was
}
