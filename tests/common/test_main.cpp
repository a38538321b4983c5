#include "ScriptedMessages.h"

#include <QApplication>
#include <gtest/gtest.h>

// One application object for every test: message boxes, dialogs and grids need it. A box or
// chooser that a test did not script fails that test instead of waiting for a click.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ScriptedMessages noMessages;
    ScriptedFileDialogs noChoosers;
    return RUN_ALL_TESTS();
}
