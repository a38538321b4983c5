#pragma once
// Where the survey-sheet drivers put their pages: open a template as the next page, fill it
// through the page interface, output it. JobPages prints through the builder's print job; tests
// record the pages instead.
#include "widgets/report/ReportFields.h"

#include <cstdint>

class ClsRpt_CoRpt;

class SheetPages {
public:
    virtual ~SheetPages() = default;
    // The opened page; nullptr when its template could not be opened (the page is not printed).
    virtual ReportFields* open(const QString& templateName) = 0;
    virtual void output() = 0;
};

// Pages of the builder's job: each opened into its CurrentForm and output in the print mode.
class JobPages : public SheetPages {
public:
    JobPages(ClsRpt_CoRpt& rpt, std::int32_t mode) : m_rpt(rpt), m_mode(mode) {}
    ReportFields* open(const QString& templateName) override;
    void output() override;

private:
    ClsRpt_CoRpt& m_rpt;
    std::int32_t m_mode;
    bool m_open = false; // a page opened and not yet output
};
