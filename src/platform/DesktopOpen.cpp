/*
 * Runs xdg-open as a child process without waiting for it and warns the user when it cannot start,
 * crashes or returns a code other than 0.
 */
#include "platform/DesktopOpen.h"

#include "platform/AppPaths.h"
#include "platform/MessageService.h"
#include "platform/NativeName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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
        // A process that never started emits no finished(), so that case ends here; a crash is
        // also followed by finished(), and handling it here would warn twice.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        failed();
    });
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // A name that is not UTF-8 cannot pass as an argument by its bytes: it goes as a file URL.
    const QByteArray bytes = NativeName::encode(QFileInfo(path).absoluteFilePath());
    const bool utf8 = NativeName::shown(path) == path;
    // Slashes stay unencoded so the URL keeps its folders, while a byte such as 0x83 becomes %83.
    process->start(QStringLiteral("xdg-open"),
                   {utf8 ? path : QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/"))});
}
