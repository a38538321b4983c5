/*
 * Checks for a newer program version in the background and shows the outcome once the fetch has
 * finished. CheckNewVersion makes the fetch a child of its owner, and that child is also the mark
 * that a check is running. The finished signal leads to showAnswer, which chooses between the
 * notice, a message box and silence.
 */
#include "shell/MduStartUpVersion.h"

#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "shell/FrmVerCheck.h"
#include "shell/MduFtpVer.h"

#include <QApplication>
#include <QDir>

namespace MduStartUp {

namespace {

// At start-up (bOnRequest False) a failed fetch or a current version matches no branch and stays
// silent. FrmVerCheck::ExeOpen can hold back the notice only then; a request shows it regardless.
void showAnswer(bool fetched, bool bOnRequest)
{
    const QString program = QDir(AppPaths::programFolder()).filePath(AppPaths::programName());
    if (fetched && MduFtpVer::IsNewerVersion(program, bOnRequest)) {
        if (bOnRequest || !FrmVerCheck::ExeOpen()) {
            FrmVerCheck notice(QApplication::activeWindow());
            notice.Disp(bOnRequest ? 1 : 0);
        }
    } else if (bOnRequest && fetched) {
        MessageService::show(QStringLiteral("現在のバージョンは最新です。"), AppPaths::programName(),
                             MessageIcon::Information);
    } else if (bOnRequest && !MduFtpVer::HasServerAddress()) {
        MessageService::show(QStringLiteral("最新バージョン情報の確認先（http または https のアドレス）が設定されていないため、確認できません。"),
                             AppPaths::programName(), MessageIcon::Warning);
    } else if (bOnRequest) {
        MessageService::show(QStringLiteral("最新バージョン情報を取得できませんでした。") + Conventions::CrLf
                                 + QStringLiteral("しばらくしてからもう一度実行してください。"),
                             AppPaths::programName(), MessageIcon::Warning);
    }
}

} // namespace

MduFtpVer::VersionFetch* CheckNewVersion(int mode, QObject* owner)
{
    if (auto* running = owner->findChild<MduFtpVer::VersionFetch*>(QString(), Qt::FindDirectChildrenOnly))
        return running;
    const bool bOnRequest = mode == 0;
    auto* fetch = new MduFtpVer::VersionFetch(owner);
    // Queued: the answer shows from the event loop, never inside the network reply's signal.
    QObject::connect(
        fetch, &MduFtpVer::VersionFetch::finished, fetch,
        [fetch, bOnRequest](bool saved) {
            fetch->setParent(nullptr); // done: the owner may start another
            fetch->deleteLater();
            showAnswer(saved, bOnRequest);
        },
        Qt::QueuedConnection);
    // Started only after the connection is made, so the finished signal cannot be missed.
    fetch->start();
    return fetch;
}

} // namespace MduStartUp
