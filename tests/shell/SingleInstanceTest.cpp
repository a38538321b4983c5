// One program per program folder: a second start on the same folder asks the first to come forward
// and ends, whatever data folder its settings name meanwhile; a start on another folder, or after the
// first crashed, runs on its own; a start that a hung first does not answer says so and ends; no
// other process or user can switch the rule off.
#include "OtherProcess.h"
#include "ScriptedMessages.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "platform/NativeName.h"
#include "shell/MDIFormMain.h"
#include "shell/SingleInstance.h"
#include "TempDir.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The boxes of a start played in another process, written to its output.
class PrintedMessages : public MessageService {
protected:
    MessageAnswer present(const MessageRequest& request) override
    {
        std::printf("told: %s\n", request.text.toUtf8().constData());
        std::fflush(stdout);
        return MessageAnswer::Ok;
    }

private:
    Override m_override{*this};
};

// A start of the program in the program folder VALMORA_OTHER, as the program starts: says "handed"
// when another start runs there, else it is the first and stays until its input ends.
TEST(SingleInstanceOther, DISABLED_StartsInTheProgramFolder)
{
    const QString folder = OtherProcess::value();
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the other process of the single-instance tests";
    PrintedMessages boxes;
    AppPaths::setProgramFolder(folder);
    SingleInstance instance;
    if (instance.Claim())
        OtherProcess::sayReadyAndWait();
    else
        std::puts("handed");
}

// The name the program once listened on for a start on the folder, in Linux's abstract namespace,
// where any user's process can take it.
QByteArray abstractName(const QString& programFolder)
{
    const QByteArray folder = NativeName::encode(NativeName::realPath(programFolder));
    return AppPaths::programName().toUtf8() + '-' + QByteArray::number(::getuid()) + '-'
           + QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16);
}

// A process that listens on the abstract name of a start on VALMORA_OTHER: another user's (nobody)
// when the tests run as root.
TEST(SingleInstanceOther, DISABLED_TakesTheAbstractName)
{
    const QString folder = OtherProcess::value();
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the other process of the single-instance tests";
    const QByteArray name = abstractName(folder);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()))), 0);
    ASSERT_EQ(::listen(fd, 8), 0);
    if (::getuid() == 0)
        ASSERT_EQ(::setuid(65534), 0);
    OtherProcess::sayReadyAndWait();
}

// A start of another user (nobody) on VALMORA_OTHER: says "handed" when the start it met took its call.
TEST(SingleInstanceOther, DISABLED_StartsAsAnotherUser)
{
    const QString folder = OtherProcess::value();
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the other process of the single-instance tests";
    ASSERT_EQ(::setuid(65534), 0);
    SingleInstance instance(folder);
    if (instance.Claim())
        OtherProcess::sayReadyAndWait();
    else
        std::puts("handed");
}

const char kStart[] = "SingleInstanceOther.DISABLED_StartsInTheProgramFolder";
const char kSquatter[] = "SingleInstanceOther.DISABLED_TakesTheAbstractName";
const char kStranger[] = "SingleInstanceOther.DISABLED_StartsAsAnotherUser";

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
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked.size() == 1; }));   // the first answers from its event loop
    EXPECT_EQ(second.end(), 0);
    EXPECT_TRUE(second.output().contains("handed\n"));
    EXPECT_FALSE(main.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(main.isVisible());

    OtherProcess elsewhere(kStart, other.path());
    EXPECT_TRUE(elsewhere.ready()) << "another program folder starts on its own";
    EXPECT_EQ(elsewhere.end(), 0);
    EXPECT_EQ(asked.size(), 1);
}

TEST(SingleInstance, AStartAfterTheDataFolderChangedBringsTheFirstForward)
{
    TempDir program, before, after;
    AppPaths::setProgramFolder(program.path());
    MduValmora::SetRootPath(before.path());
    SingleInstance first;
    ASSERT_TRUE(first.Claim());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);

    MduValmora::SetRootPath(after.path());   // ﾙｰﾄﾌｫﾙﾀﾞの変更 in the running program
    OtherProcess second(kStart, program.path());
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked.size() == 1; }));
    EXPECT_EQ(second.end(), 0);
    EXPECT_TRUE(second.output().contains("handed\n")) << "no second program on the new data folder";
    AppPaths::setProgramFolder(QString());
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

    QSignalSpy asked(&next, &SingleInstance::activationRequested);
    OtherProcess third(kStart, data.path());
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked.size() == 1; }));
    EXPECT_EQ(third.end(), 0);
    EXPECT_TRUE(third.output().contains("handed\n")) << "the new first start answers";
}

// A first start that hangs answers nobody: every later start, more than its queue of calls takes,
// ends without becoming a second one, and tells its user why.
TEST(SingleInstance, AStartThatCannotReachAHungFirstSaysSoAndNeverRunsBesideIt)
{
    TempDir data;
    OtherProcess first(kStart, data.path());
    ASSERT_TRUE(first.ready());
    first.freeze();
    std::vector<std::unique_ptr<OtherProcess>> starts;
    for (int i = 0; i < 12; ++i)
        starts.push_back(std::make_unique<OtherProcess>(kStart, data.path()));
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        SingleInstance start(data.path());
        EXPECT_FALSE(start.Claim());
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.contains(u"応答しません"_s)) << boxes.shown()[0].text.toStdString();
    }
    for (auto& start : starts) {
        EXPECT_EQ(start->end(), 0);
        EXPECT_FALSE(start->output().contains("ready\n")) << "a second program on the folder";
        EXPECT_TRUE(start->output().contains("told: ")) << start->output().toStdString();
    }
    first.thaw();
}

// A process on the abstract name the program once listened on switches nothing off: the first start
// neither waits on it nor lets a second run beside it.
TEST(SingleInstance, AProcessOnTheOldAbstractNameSwitchesNothingOff)
{
    TempDir data;
    OtherProcess squatter(kSquatter, data.path());
    ASSERT_TRUE(squatter.ready());
    QElapsedTimer clock;
    clock.start();
    SingleInstance first(data.path());
    EXPECT_TRUE(first.Claim());
    EXPECT_LT(clock.elapsed(), 2000);
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    OtherProcess second(kStart, data.path());
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked.size() == 1; }));
    EXPECT_EQ(second.end(), 0);
    EXPECT_TRUE(second.output().contains("handed\n")) << "no second program beside the first";
    EXPECT_EQ(squatter.end(), 0);
}

// Another user's start on the same program folder is neither stopped by this user's first start nor
// heard by it: each user's names lie in a folder of their own.
TEST(SingleInstance, AnotherUsersStartNeitherStopsNorCallsTheFirst)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "playing another user needs root";
    TempDir data;
    SingleInstance first(data.path());
    ASSERT_TRUE(first.Claim());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    OtherProcess caller(kStranger, data.path());
    EXPECT_TRUE(caller.ready()) << "another user's start runs on its own";
    QTest::qWait(200);
    EXPECT_EQ(asked.size(), 0) << "another user's start brings nothing forward";
}
