#include "TempDir.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The core libraries run in a program without widgets: a QCoreApplication, no platform plugin.
int main(int argc, char** argv)
{
    TemporaryRoot temporaryRoot;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
