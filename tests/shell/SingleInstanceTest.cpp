// One program per data folder: a second start on the same folder asks the first to come forward
// and ends; a start on another folder, or after the first crashed, runs on its own.
#include "OtherProcess.h"
#include "shell/MDIFormMain.h"
#include "shell/SingleInstance.h"
#include "TempDir.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A start of the program on the data folder VALMORA_OTHER: says "handed" when another start
// runs there, else it is the first and stays until its input ends.
TEST(SingleInstanceOther, DISABLED_StartsOnTheDataFolder)
{
    const QString folder = OtherProcess::value();
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the other process of the single-instance tests";
    SingleInstance instance(folder);
    if (instance.Claim())
        OtherProcess::sayReadyAndWait();
    else
        std::puts("handed");
}

const char kStart[] = "SingleInstanceOther.DISABLED_StartsOnTheDataFolder";

} // namespace

TEST(SingleInstance, ASecondStartOnTheSameFolderBringsTheFirstForward)
{
    TempDir data, other;
    SingleInstance first(data.path());
    ASSERT_TRUE(first.Claim());
    MDIFormMain main;
    main.showMinimized();
    QObject::connect(&first, &SingleInstance::activationRequested, &main, &MDIFormMain::BringForward);
    QSignalSpy asked(&first, &SingleInstance::activationRequested);

    OtherProcess second(kStart, data.path());
    EXPECT_EQ(second.end(), 0);
    EXPECT_TRUE(second.output().contains("handed\n"));
    QTRY_COMPARE(asked.size(), 1);
    EXPECT_FALSE(main.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(main.isVisible());

    OtherProcess elsewhere(kStart, other.path());
    EXPECT_TRUE(elsewhere.ready()) << "another data folder starts on its own";
    EXPECT_EQ(elsewhere.end(), 0);
    EXPECT_EQ(asked.size(), 1);
}

TEST(SingleInstance, AFirstStartThatCrashedLeavesNothingInTheWay)
{
    TempDir data;
    {
        OtherProcess crashed(kStart, data.path());
        ASSERT_TRUE(crashed.ready());
        crashed.kill();
    }
    QElapsedTimer clock;
    clock.start();
    SingleInstance next(data.path());
    EXPECT_TRUE(next.Claim());
    EXPECT_LT(clock.elapsed(), 2000) << "no wait for the crashed start";

    OtherProcess third(kStart, data.path());
    EXPECT_EQ(third.end(), 0);
    EXPECT_TRUE(third.output().contains("handed\n")) << "the new first start answers";
}
