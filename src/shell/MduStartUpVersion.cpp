#include "shell/MduStartUpVersion.h"

#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "shell/FrmVerCheck.h"
#include "shell/MduFtpVer.h"

#include <QApplication>
#include <QDir>

namespace MduStartUp {

void CheckNewVersion(int mode)
{
    const bool bOnRequest = mode == 0;
    const QString program = QDir(AppPaths::programFolder()).filePath(AppPaths::programName());
    switch (MduFtpVer::CheckVersion(MduFtpVer::EditionKey(), program, bOnRequest)) {
    case MduFtpVer::CheckResult::Newer:
        if (!bOnRequest && FrmVerCheck::ExeOpen())
            return;
        {
            FrmVerCheck notice(QApplication::activeWindow());
            notice.Disp(bOnRequest ? 1 : 0);
        }
        return;
    case MduFtpVer::CheckResult::NotNewer:
        if (bOnRequest)
            MessageService::show(QStringLiteral("現在のバージョンは最新です。"), AppPaths::programName(),
                                 MessageIcon::Information);
        return;
    case MduFtpVer::CheckResult::FetchFailed:
        if (bOnRequest)
            MessageService::show(QStringLiteral("最新バージョン情報を取得できませんでした。") + Conventions::CrLf
                                     + QStringLiteral("しばらくしてからもう一度実行してください。"),
                                 AppPaths::programName(), MessageIcon::Warning);
        return;
    }
}

} // namespace MduStartUp
