#include "platform/DesktopOpen.h"

#include "platform/AppPaths.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

void openWithDesktop(const QString& path)
{
    auto* process = new QProcess(QCoreApplication::instance());
    const auto failed = [path] {
        MessageService::show(QStringLiteral("ファイルを開くことができませんでした。\r\n") + QDir::toNativeSeparators(path),
                             AppPaths::programName(), MessageIcon::Warning);
    };
    QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            failed();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        failed();
    });
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(QStringLiteral("xdg-open"), {path});
}
