// One program per data folder: a second start on the same folder asks the first to come forward
// and ends; a start on another folder, or after the first crashed, runs on its own.
#include "OtherProcess.h"
#include "shell/MDIFormMain.h"
#include "shell/SingleInstance.h"
#include "TempDir.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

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

// Another user's process that took the name of a start on VALMORA_OTHER: the name is made
// before it drops to the user nobody. Says "handed" when the start it met took its call.
TEST(SingleInstanceOther, DISABLED_TakesTheNameAsAnotherUser)
{
    const QString folder = OtherProcess::value();
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the other process of the single-instance tests";
    SingleInstance instance(folder);
    ASSERT_EQ(::setuid(65534), 0);
    if (instance.Claim())
        OtherProcess::sayReadyAndWait();
    else
        std::puts("handed");
}

const char kStart[] = "SingleInstanceOther.DISABLED_StartsOnTheDataFolder";
const char kStranger[] = "SingleInstanceOther.DISABLED_TakesTheNameAsAnotherUser";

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

TEST(SingleInstance, AnotherUsersProcessOnTheNameNeitherStopsAStartNorCallsIt)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "playing another user needs root";
    TempDir data, held;
    {
        OtherProcess stranger(kStranger, held.path());
        ASSERT_TRUE(stranger.ready());
        QElapsedTimer clock;
        clock.start();
        SingleInstance start(held.path());
        EXPECT_TRUE(start.Claim()) << "the start goes on beside the squatter";
        EXPECT_LT(clock.elapsed(), 2000);
    }

    SingleInstance first(data.path());
    ASSERT_TRUE(first.Claim());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    OtherProcess caller(kStranger, data.path());
    EXPECT_TRUE(caller.ready()) << "another user's process is not told a start runs";
    QTest::qWait(200);
    EXPECT_EQ(asked.size(), 0) << "another user's call brings nothing forward";
}
