#pragma once
// The print job around report pages: each page is opened from its template as the next page of
// the job, filled by field name and output; the job ends once after its last page. Pages go to
// the printer, the preview's page store or a PDF file by the print mode. These functions work on
// the print run they are handed (a ReportRun: its job, step and notes), whose job is started at
// the first page or before it by the caller that chose its PDF file; the job ends with the run's
// notes told, and a preview job hands its pages to the preview window. What stays here is not a
// run's: settings (VR_PRINT.Ini, the card's title the PDF file name starts with) and the preview
// and recorder handlers.
#include "reports/kit/PrintJob.h"
#include "widgets/report/ReportPage.h"

#include <cstdint>
#include <functional>
#include <memory>

class ReportRun;

namespace MduPrint {

enum ePrintMode : std::int32_t { ePrinter = 0, ePreview = 1, ePdf = 2 };

// The error of a page whose template cannot be used.
inline constexpr int kNoPage = 91;

// The card's title, which with the first page's name makes the file name the PDF dialog proposes.
void SetPdfProposal(const QString& title);

// The path of a template by its name ("Rpt_01-00_Hyoshi"): CorV8 in the program folder.
QString TemplatePath(const QString& name);
bool TemplateExists(const QString& name);

// Opens the template as the next page of the run's job (starting the job at its first page) and
// stores it in page. A missing template leaves page empty and throws VbError 91 after the job
// has begun: the page is neither counted nor output.
void OpenRptPage(ReportRun& run, std::unique_ptr<ReportPage>& page, const QString& templatePath, std::int32_t mode);
// Sets a field's text; throws VbError for a field the template lacks or an unopened page. The
// field takes the blanks the run noted before it; a text read from stored bytes that are not
// UTF-8 prints U+FFFD for them and is named at the job's end.
void SetFieldText(ReportRun& run, ReportFields* page, const QString& name, const QString& text);
// What SetFieldText tells the run of a field, for a page that writes the field itself (a field its
// template may lack): the field, by its label, takes the blanks noted before it.
void NoteFieldWritten(ReportRun& run, const ReportFields* page, const QString& name, const QString& text);
// Outputs the filled page to the destination of the run's job.
void PrintRptPage(ReportRun& run, const ReportPage* page, std::int32_t mode);
// Ends the run's job, and the run begins afresh (no job, no step, no notes): tells the user of
// templates that were refused or lack fields the pages wrote and of the run's notes, closes the
// printer or PDF output (asking whether to open a written PDF), or shows the preview window
// modally with the job's pages and the copies. False when the PDF could not be written (the user is told; an
// existing file is left as it was).
bool EndPrintJob(ReportRun& run, std::int32_t mode, std::int32_t copies);
// Drops a run that failed on the way with its job, its preview pages and its notes: nothing more
// is printed, an existing PDF is left as it was, and no preview shows its pages.
void AbandonPrintJob(ReportRun& run);

// Steps of the page opening. A job is started at its first page, or before it with the PDF file
// its caller chose; a PDF job started without a file asks the user for one, proposing the card's
// title and the first page's name. A job the run has already started is kept.
void StartPrintJob(ReportRun& run, std::int32_t mode, const QString& pdfPath = QString(), const QString& firstPage = QString());

// VR_PRINT.Ini in the program folder.
QString GetPrintIni(const QString& section, const QString& key);
void SetPrintIni(const QString& section, const QString& key, const QString& value);
// A number of its section "印刷設定" ("倍率", "X座標", "Y座標") read by its leading number, 0 without one.
double PrintSetting(const QString& key);

// The printer zoom of a page of this paper ("A4", "B4", "A3", ...): "倍率" of VR_PRINT.Ini,
// 100 outside 50 to 400, times the paper's factor for B4 and A3, halves rounded to even.
std::int32_t PrintZoom(const QString& paperName);
// The factor of the paper in the zoom: 1.22 for B4, 1.41 for A3, else 1.
double PaperFactor(const QString& paperName);

// A preview job's page (PrintJob).
using PreviewPage = ::PreviewPage;
// Prints preview pages first to last (from 1) to the default printer, one print run per copy;
// with no printer the user is offered a PDF file of all of them.
void PrintPreviewPages(const QVector<PreviewPage>& pages, std::int32_t first, std::int32_t last, std::int32_t copies);

// What the end of a preview job shows, handed the job's pages: the preview window the screens
// register, unless a handler is set (tests set one).
using PreviewHandler = std::function<void(const QVector<PreviewPage>& pages, std::int32_t copies)>;
void SetPreviewWindow(PreviewHandler window);
void SetPreviewHandler(PreviewHandler handler);

// Sees every page as it is output, filled (tests record the pages of a job); none by default.
using PageRecorder = std::function<void(const ReportPage& page)>;
void SetPageRecorder(PageRecorder recorder);

} // namespace MduPrint
