#include "reports/sheets/SheetPages.h"

#include "platform/VbError.h"
#include "reports/engine/ClsRpt_CoRpt.h"
#include "reports/engine/MduPrint.h"

namespace {
// The error of a page whose template did not open.
constexpr int kNoPage = 91;
} // namespace

ReportFields* JobPages::open(const QString& templateName)
{
    m_open = false;
    try {
        MduPrint::OpenRptPage(m_rpt.CurrentForm, MduPrint::TemplatePath(templateName), m_mode);
    } catch (const VbError& e) {
        // A template that cannot be opened: the page is left out and the run goes on.
        if (e.number() != kNoPage)
            throw;
        return nullptr;
    }
    m_open = true;
    return m_rpt.CurrentForm.get();
}

void JobPages::output()
{
    if (m_open)
        MduPrint::PrintRptPage(m_rpt.CurrentForm.get(), m_mode);
    m_open = false;
}
