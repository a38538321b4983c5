#include "platform/jet/JetReader.h"
#include "platform/VbError.h"
#include "ScriptedMessages.h"
#include "TempDir.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// One application object for every test: message boxes, dialogs and grids need it. A box or
// chooser that a test did not script fails that test instead of waiting for a click, and so
// does a name the program misspells (a column its table does not have).
int main(int argc, char** argv)
{
    // The Jet reader copies in a child: this program started again.
    if (const auto copied = jet::RunCopyRequest(argc, argv))
        return *copied;
    TemporaryRoot temporaryRoot;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test process keeps its own settings store: tests run side by side and must not
    // meet in (or touch) the user's.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ScriptedMessages noMessages;
    ScriptedFileDialogs noChoosers;
    MisspeltName::setHandler([](const QString& message) { ADD_FAILURE() << "misspelt name: " << message.toStdString(); });
    return RUN_ALL_TESTS();
}
