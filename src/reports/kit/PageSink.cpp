#include "reports/kit/PageSink.h"

#include "platform/VbError.h"
#include "reports/kit/MduPrint.h"
#include "reports/kit/ReportRun.h"
#include "widgets/report/ReportPage.h"

JobPages::JobPages(ReportRun& run) : m_run(run) {}

// Out of line: the page type is only declared in the header.
JobPages::~JobPages() = default;

ReportFields* JobPages::open(const QString& templateName)
{
    m_open = false;
    m_refusal.clear();
    try {
        MduPrint::OpenRptPage(m_run, m_page, MduPrint::TemplatePath(templateName), m_mode);
    } catch (const VbError& e) {
        if (e.number() != MduPrint::kNoPage)
            throw;
        m_refusal = e.description();
        return nullptr;
    }
    m_open = true;
    return m_page.get();
}

void JobPages::output()
{
    // The page's own notes at its foot, where its template has room for them.
    const QStringList notes = m_run.TakePageNotes();
    if (m_open && m_page->hasField(kPageNotesField))
        m_page->setText(kPageNotesField, notes.join(QLatin1Char('\n')));
    if (m_open)
        MduPrint::PrintRptPage(m_run, m_page.get(), m_mode);
    m_open = false;
}

ReportFields& PageSink::require(const QString& templateName)
{
    if (ReportFields* page = open(templateName))
        return *page;
    const QString reason = refusal();
    throw VbError(MduPrint::kNoPage, reason.isEmpty() ? QStringLiteral("帳票「%1」を開けません。").arg(templateName) : reason);
}
