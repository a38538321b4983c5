/*
 * Runs a caller's report builder as one print job and turns a standard exception from any step
 * into a warning and a false result.
 */
#include "reports/engine/PrintRun.h"

#include "platform/AppPaths.h"
#include "platform/MessageService.h"
#include "reports/engine/ClsRpt_CoRpt.h"
#include "reports/engine/MduPrint.h"
#include "screens/MainFrame.h"

bool PrintRun(std::int32_t mode, const std::function<void(ClsRpt_CoRpt&)>& build)
{
    try {
        MainFrame::StatusMessage status(QStringLiteral("只今印刷データを作成中です・・・"));
        ClsRpt_CoRpt rpt;
        build(rpt);
        MduPrint::EndPrintJob(mode, 1);
        status.set(QStringLiteral("印刷処理が終了しました。"));
        return true;
    } catch (const std::exception&) {
        // Dropped before the box appears, so a started PDF is already removed while the message
        // waits.
        MduPrint::AbandonPrintJob();
        MessageService::show(QStringLiteral("印刷中にエラーが発生しました。処理を中断します。"), AppPaths::programName(),
                             MessageIcon::Warning);
        return false;
    }
}
