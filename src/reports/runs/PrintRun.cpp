#include "reports/runs/PrintRun.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/MessageService.h"
#include "platform/VbError.h"
#include "records/UnreadableNumbers.h"
#include "reports/kit/FieldLabels.h"
#include "reports/kit/FieldWriter.h"
#include "reports/kit/MduPrint.h"
#include "reports/kit/ReportRun.h"
#include "reports/kit/RunProgress.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "screens/MainFrame.h"

#include <QDir>

#include <algorithm>

namespace {

// The card's stored numbers a conversion refuses, when a conversion ended the run in the folder.
QStringList unreadableNumbers(const VbError* error, const QString& folder)
{
    QStringList lines;
    if (!error || folder.isEmpty() || !RefusedConversion(*error))
        return lines;
    constexpr qsizetype kShown = 20;
    for (const char* file : {"Terrion.MDB", "Hikaku.MDB"}) {
        const QString path = QDir(folder).filePath(QLatin1String(file));
        if (!MduMain::IsFile(path))
            continue;
        try {
            const dao::DatabasePtr db = dao::Database::open(path, false, true);
            for (const UnreadableNumber& value : UnreadableNumbers(*db, kShown - lines.size()))
                lines << FieldLabels::OfUnreadable(value);
            db->close();
        } catch (const std::exception&) {
            // a database that cannot be read names nothing
        }
    }
    return lines;
}

// Drops the run's job and tells the user where the run stopped and why: the page and region,
// the error and the values of the card in the folder that no conversion takes.
void failed(ReportRun& run, const std::exception& error, const QString& folder = QString())
{
    const QString place = run.Place();
    MduPrint::AbandonPrintJob(run);
    const auto* vb = dynamic_cast<const VbError*>(&error);
    QStringList lines{vb ? vb->description() : QString::fromUtf8(error.what())};
    if (!place.isEmpty())
        lines.prepend(place);
    if (const QStringList values = unreadableNumbers(vb, folder); !values.isEmpty())
        lines << QString() << QStringLiteral("次の値は数値として読めません。") << values;
    MessageService::show(QStringLiteral("印刷中にエラーが発生しました。処理を中断します。\r\n\r\n") + lines.join(QStringLiteral("\r\n")),
                         AppPaths::programName(), MessageIcon::Warning);
}

// The watcher of the run for its lifetime.
class Watching {
public:
    Watching(ReportRun& run, RunProgress* progress) : m_run(run), m_progress(progress) { run.SetProgress(progress); }
    ~Watching()
    {
        m_run.SetProgress(nullptr);
        if (m_progress)
            m_progress->built();
    }
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;

private:
    ReportRun& m_run;
    RunProgress* m_progress;
};

} // namespace

bool PrintRun(std::int32_t mode, const std::function<void(ClsRpt_CoRpt&)>& build)
{
    ClsRpt_CoRpt rpt;
    ReportRun& run = rpt.Context().Run();
    try {
        MainFrame::StatusMessage status(QStringLiteral("只今印刷データを作成中です・・・"));
        build(rpt);
        status.set(QString());   // the boxes of the end wait with the bar clear
        if (!MduPrint::EndPrintJob(run, mode, 1))
            return false;
        status.set(QStringLiteral("印刷処理が終了しました。"));
        return true;
    } catch (const std::exception& error) {
        failed(run, error);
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
    ClsRpt_CoRpt rpt;
    ReportRun& run = rpt.Context().Run();
    try {
        MainFrame::StatusMessage status(QStringLiteral("只今印刷データを作成中です・・・"));
        if (!pdfPath.isEmpty())
            MduPrint::StartPrintJob(run, mode, pdfPath);
        for (std::int32_t page = 1; page <= std::int32_t(pages.size()); ++page)
            rpt.PrintEnable(page, pages[size_t(page - 1)]);
        {
            const Watching watching(run, progress);
            rpt.DBPath(folder);
            if (binding)
                rpt.CreateRptObj_Jyunban(mode);
            else
                rpt.CreateRptObj(mode);
        }
        status.set(QString());   // the boxes of the end wait with the bar clear
        if (run.PageCount() <= 0) {
            run.TellNotes(); // what the run left out, which may be all it had
            MduPrint::AbandonPrintJob(run);
            MessageService::show(QStringLiteral("印刷物はありません。"), AppPaths::programName(), MessageIcon::Information);
            return WholeReportResult::NothingPrinted;
        }
        if (!MduPrint::EndPrintJob(run, mode, 1))
            return WholeReportResult::Failed;
        status.set(QStringLiteral("印刷処理が終了しました。"));
        return WholeReportResult::Printed;
    } catch (const PrintCancelled&) {
        MduPrint::AbandonPrintJob(run);
        return WholeReportResult::Cancelled;
    } catch (const std::exception& error) {
        failed(run, error, folder);
        return WholeReportResult::Failed;
    }
}
