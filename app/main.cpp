#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/FolderLock.h"
#include "platform/database/FolderSnapshot.h"
#include "platform/jet/JetReader.h"
#include "shell/MDIFormMain.h"
#include "shell/MduStartUpMain.h"
#include "shell/ShellForms.h"
#include "shell/SingleInstance.h"
#include "widgets/DialogServices.h"
#include "widgets/QtTranslations.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    // A child started to copy an older edition's Jet file: no window, just the copy.
    if (const auto copied = jet::RunCopyRequest(argc, argv))
        return *copied;
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppPaths::programName());
    InstallQtTranslations(app); // without them Qt's own buttons and menus stay in English
    DialogMessages boxes;
    MessageService::Override showBoxes(boxes);
    // A second start of the program brings the first window forward and ends.
    SingleInstance instance;
    if (!instance.Claim())
        return 0;
    dao::FolderSnapshot::removeLeftovers();   // of a run that was killed
    FolderLock::raiseOpenFileLimit();
    QObject::connect(&instance, &SingleInstance::activationRequested, [] {
        if (MDIFormMain* main = MDIFormMain::Instance())
            main->BringForward();
    });
    FileDialogs choosers;
    FileDialogService::Override showChoosers(choosers);
    ShellForms::Register();
    try {
        MduStartUp::Main();
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
        return 1;
    }
    if (!MDIFormMain::Instance())
        return 0;
    // Start-up measurement: print the steady clock (ns) once the main window is up, and end.
    if (qEnvironmentVariableIsSet("VALMORA_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &app, [] {
            std::printf("%lld\n", static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
            QCoreApplication::exit(0);
        });
    return app.exec();
}
