#include "reports/runs/PrintRun.h"

#include "platform/AppPaths.h"
#include "platform/MessageService.h"
#include "platform/VbError.h"
#include "reports/kit/MduPrint.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "screens/MainFrame.h"

#include <algorithm>

namespace {

// Drops the job and tells the user where the run stopped and why.
void failed(const std::exception& error)
{
    const QString place = MduPrint::CurrentPlace();
    MduPrint::AbandonPrintJob();
    const auto* vb = dynamic_cast<const VbError*>(&error);
    QStringList lines{vb ? vb->description() : QString::fromUtf8(error.what())};
    if (!place.isEmpty())
        lines.prepend(place);
    MessageService::show(QStringLiteral("印刷中にエラーが発生しました。処理を中断します。\r\n\r\n") + lines.join(QStringLiteral("\r\n")),
                         AppPaths::programName(), MessageIcon::Warning);
}

// The watcher of the run for its lifetime.
class Watching {
public:
    explicit Watching(RunProgress* progress) : m_progress(progress) { MduPrint::SetRunProgress(progress); }
    ~Watching()
    {
        MduPrint::SetRunProgress(nullptr);
        if (m_progress)
            m_progress->built();
    }
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;

private:
    RunProgress* m_progress;
};

} // namespace

bool PrintRun(std::int32_t mode, const std::function<void(ClsRpt_CoRpt&)>& build)
{
    try {
        MainFrame::StatusMessage status(QStringLiteral("只今印刷データを作成中です・・・"));
        ClsRpt_CoRpt rpt;
        build(rpt);
        if (!MduPrint::EndPrintJob(mode, 1))
            return false;
        status.set(QStringLiteral("印刷処理が終了しました。"));
        return true;
    } catch (const std::exception& error) {
        failed(error);
        return false;
    }
}

WholeReportResult PrintWholeReport(std::int32_t mode, const QString& folder, const std::array<bool, 14>& pages, bool binding,
                                   RunProgress* progress, const QString& pdfPath)
{
    if (std::none_of(pages.begin(), pages.end(), [](bool on) { return on; })) {
        MessageService::show(QStringLiteral("印刷物が選択されていません。印刷対象にチェックを入れてください。"),
                             AppPaths::programName(), MessageIcon::Warning);
        return WholeReportResult::NothingChosen;
    }
    try {
        MainFrame::StatusMessage status(QStringLiteral("只今印刷データを作成中です・・・"));
        if (!pdfPath.isEmpty())
            MduPrint::StartPrintJob(mode, pdfPath);
        ClsRpt_CoRpt rpt;
        for (std::int32_t page = 1; page <= std::int32_t(pages.size()); ++page)
            rpt.PrintEnable(page, pages[size_t(page - 1)]);
        {
            const Watching watching(progress);
            rpt.DBPath(folder);
            if (binding)
                rpt.CreateRptObj_Jyunban(mode);
            else
                rpt.CreateRptObj(mode);
        }
        if (MduPrint::PrintPageCount() <= 0) {
            MduPrint::AbandonPrintJob();
            MessageService::show(QStringLiteral("印刷物はありません。"), AppPaths::programName(), MessageIcon::Information);
            return WholeReportResult::NothingPrinted;
        }
        if (!MduPrint::EndPrintJob(mode, 1))
            return WholeReportResult::Failed;
        status.set(QStringLiteral("印刷処理が終了しました。"));
        return WholeReportResult::Printed;
    } catch (const PrintCancelled&) {
        MduPrint::AbandonPrintJob();
        return WholeReportResult::Cancelled;
    } catch (const std::exception& error) {
        failed(error);
        return WholeReportResult::Failed;
    }
}
