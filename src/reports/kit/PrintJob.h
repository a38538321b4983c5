#pragma once
// One print job: its destination (the printer, a PDF file or the preview's page store) with the
// painter and the fonts its pages are set in, the paper of the page being filled, the pages
// opened, the templates and print settings read for them once, and the templates it could not use. A PDF is written beside its target and takes its
// name only when complete; a preview job keeps its own pages until its end hands them over.
#include "widgets/report/ReportPage.h"

#include <QHash>
#include <QMap>
#include <QPageLayout>
#include <QPainter>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>

#include <QVector>

class PdfFile;
class QPagedPaintDevice;

// A page of a preview job with its paper in millimetres: the filled page, drawn whenever it is
// shown or printed. Its template is shared with every page of that template, so a page holds
// its fields' state, not its drawing. Empty for a page opened but never output.
struct PreviewPage {
    std::shared_ptr<const ReportPage> page;
    QSizeF paper;
    // Draws the page at the painter's device resolution; nothing for an empty page.
    void draw(QPainter& painter) const;
};

class PrintJob {
public:
    // Where the pages go: the default printer, or a PDF file; neither for a preview or when the
    // user declined every output.
    struct Output {
        bool printer = false;
        QString pdfPath;
    };
    PrintJob(std::int32_t mode, const Output& output);
    // An unfinished job is abandoned.
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    std::int32_t mode() const { return m_mode; }
    std::int32_t pageCount() const { return m_pageCount; }
    bool writesPdf() const { return m_pdf != nullptr; }
    const QString& pdfPath() const { return m_pdfPath; }

    // The template as the next page at the user's scale and offset; VbError 91 naming the
    // template and the reason when it cannot be used (the job's end names it too). Each template
    // and the settings are read at their first page: the job's pages stay alike.
    std::unique_ptr<ReportPage> open(const QString& templatePath);
    // A field a page wrote that its template lacks, named at the job's end.
    void noteMissingField(const QString& templateName, const QString& field);
    // Draws the page on the device at its paper (the preview keeps nothing here).
    void draw(const ReportPage& page, const QSizeF& paper, bool landscape);
    void drawNext(const ReportPage& page) { draw(page, m_nextPaper, m_nextLandscape); }
    // A preview job's pages: each held from its opening (empty until output), kept filled as it
    // is output (VbError 91 when none is open), and handed over at the job's end.
    void keepPreview(const ReportPage& page);
    const QVector<PreviewPage>& previewPages() const { return m_preview; }
    QVector<PreviewPage> takePreview() { return std::exchange(m_preview, {}); }
    // A PDF write has failed: the pages after it are lost.
    bool outputFailed() const;
    // VbError 61 naming the file and the reason when a PDF write has failed.
    void checkOutput() const;
    // Tells the user of templates that kept parts from printing; closes the output. A PDF is
    // checked and renamed onto its target; false (and the user told why) when it could not be
    // written, the target left as it was.
    void tellTemplateProblems();
    bool finish();
    // Drops the output: the printer's job is aborted, a PDF's target is left as it was.
    void abandon();

    // The portrait paper of a size in millimetres, turned for a landscape page.
    static QPageLayout LayoutOf(const QSizeF& paper, bool landscape);

private:
    // A page's scale and offset by the user's print settings for its paper.
    struct Placement {
        double scale = 1;
        int offsetX = 0;
        int offsetY = 0;
    };
    const Placement& placementOf(const QString& paperName);
    QString pdfFailure(const QString& reason) const;

    std::int32_t m_mode;
    std::unique_ptr<PdfFile> m_pdf;
    std::unique_ptr<QPagedPaintDevice> m_device; // nothing when the user declined every output
    QPainter m_painter;
    ReportFontCache m_fonts;
    QString m_pdfPath;
    QString m_pdfError;
    std::int32_t m_pageCount = 0;
    QSizeF m_nextPaper;
    bool m_nextLandscape = false;
    // What this job could not print, per template name: the reason it was refused, or the
    // fields the page wrote that the template lacks.
    QMap<QString, QString> m_refused;
    QMap<QString, QStringList> m_missingFields;
    QVector<PreviewPage> m_preview;
    QHash<QString, std::shared_ptr<const ReportTemplate>> m_templates; // by path
    QHash<QString, Placement> m_placements;                           // by paper name
};
