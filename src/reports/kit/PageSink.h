#pragma once
// Where page code puts its pages: open a template as the next page, fill it through the page
// interface, output it. JobPages prints through the job of a print run; tests record the pages.
#include "widgets/report/ReportFields.h"

#include <cstdint>
#include <memory>

class ReportPage;
class ReportRun;

// The field at the foot of a page that prints the page's notes (ReportRun::NoteOnPage).
inline const QString kPageNotesField = QStringLiteral("F_CHUKI");

class PageSink {
public:
    virtual ~PageSink() = default;
    // The opened page; nullptr when its template could not be used (the page is not printed,
    // the job's end names the template).
    virtual ReportFields* open(const QString& templateName) = 0;
    virtual void output() = 0;
    // Why the template opened last could not be used; "" when nothing is known.
    virtual QString refusal() const { return {}; }
    // The opened page; VbError 91 naming the template and the reason when it cannot be used.
    ReportFields& require(const QString& templateName);
};

// Pages of the run's print job, each output in the print mode.
class JobPages : public PageSink {
public:
    explicit JobPages(ReportRun& run);
    ~JobPages() override;
    void setMode(std::int32_t mode) { m_mode = mode; }
    ReportFields* open(const QString& templateName) override;
    void output() override;
    QString refusal() const override { return m_refusal; }
    // The page opened last.
    std::unique_ptr<ReportPage>& page() { return m_page; }

private:
    ReportRun& m_run;
    std::int32_t m_mode = 0;
    std::unique_ptr<ReportPage> m_page;
    bool m_open = false; // a page opened and not yet output
    QString m_refusal;
};
