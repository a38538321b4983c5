#pragma once
// Where the survey-sheet drivers put their pages: open a template as the next page, fill it
// through the page interface, output it. JobPages prints through the builder's print job; tests
// record the pages instead.
#include "reports/engine/PageFields.h"

#include <cstdint>
#include <memory>

class ClsRpt_CoRpt;

class SheetPages {
public:
    virtual ~SheetPages() = default;
    // The opened page; nullptr when its template could not be opened (the page is not printed).
    virtual PageFields* open(const QString& templateName) = 0;
    virtual void output() = 0;
};

// Pages of the builder's job: each opened into its CurrentForm and output in the print mode.
class JobPages : public SheetPages {
public:
    JobPages(ClsRpt_CoRpt& rpt, std::int32_t mode) : m_rpt(rpt), m_mode(mode) {}
    PageFields* open(const QString& templateName) override;
    void output() override;

private:
    ClsRpt_CoRpt& m_rpt;
    std::int32_t m_mode;
    std::unique_ptr<ReportPageFields> m_fields;
};
