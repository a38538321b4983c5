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
#include <QTemporaryDir>
#include <QTest>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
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
    PrintedMessages boxes;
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

// Every start of the user on the folder meets the first, whatever its login gives it: no runtime
// folder (su -, ssh, cron), another one, or one that is not private.
TEST(SingleInstance, EveryLoginOfTheUserMeetsTheFirst)
{
    TempDir data, runtime, otherRuntime, openRuntime;
    ::chmod(QFile::encodeName(openRuntime.path()).constData(), 0755);
    const QByteArray ownRuntime = qgetenv("XDG_RUNTIME_DIR");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    SingleInstance first(data.path());
    ASSERT_TRUE(first.Claim());
    hadRuntime ? qputenv("XDG_RUNTIME_DIR", ownRuntime) : qunsetenv("XDG_RUNTIME_DIR");
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    const struct {
        const char* what;
        std::function<void(QProcessEnvironment&)> login;
    } rows[] = {
        {"no runtime folder", [](QProcessEnvironment& env) { env.remove(u"XDG_RUNTIME_DIR"_s); }},
        {"another runtime folder", [&](QProcessEnvironment& env) { env.insert(u"XDG_RUNTIME_DIR"_s, otherRuntime.path()); }},
        {"a runtime folder others can read", [&](QProcessEnvironment& env) { env.insert(u"XDG_RUNTIME_DIR"_s, openRuntime.path()); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const qsizetype before = asked.size();
        OtherProcess second(kStart, data.path(), row.login);
        EXPECT_TRUE(QTest::qWaitFor([&] { return asked.size() == before + 1; }));
        EXPECT_EQ(second.end(), 0);
        EXPECT_TRUE(second.output().contains("handed\n")) << second.output().toStdString();
    }
}

// A start that cannot take or test the lock in the program folder never starts unchecked: it says
// why and ends, and leaves what lies there alone.
TEST(SingleInstance, AStartThatCannotCheckSaysWhyAndEnds)
{
    TempDir data;
    const QString lock = data.file(u"."_s + AppPaths::programName() + u"-%1.lock"_s.arg(::getuid()));
    const QByteArray at = QFile::encodeName(lock);
    const QString first = u"「"_s + data.path() + u"」の "_s + AppPaths::programName()
                        + u" が既に起動しているかどうかを確かめられないため、起動できません。\r\n"_s;
    const QString file = u"確認に使うﾌｧｲﾙ「"_s + lock + u"」"_s;
    const struct {
        const char* what;
        std::function<bool()> plant;   // false: it cannot be played here
        QString why;
    } rows[] = {
        {"a folder", [&] { return ::mkdir(at.constData(), 0700) == 0; }, file + u"の名前で、ﾌｧｲﾙではないもの（ﾌｫﾙﾀﾞなど）があります。"_s},
        {"a FIFO", [&] { return ::mkfifo(at.constData(), 0600) == 0; }, file + u"の名前で、ﾌｧｲﾙではないもの（ﾌｫﾙﾀﾞなど）があります。"_s},
        {"a link", [&] { return ::symlink("elsewhere", at.constData()) == 0; }, file + u"がﾘﾝｸになっています。"_s},
        {"a second name of another file",
         [&] { return ::link(QFile::encodeName(data.write(u"other"_s, "")).constData(), at.constData()) == 0; },
         file + u"がﾘﾝｸになっています。"_s},
        {"another user's file",
         [&] { return ::chown(QFile::encodeName(data.write(QFileInfo(lock).fileName(), "")).constData(), 65534, 65534) == 0; },
         file + u"は別のﾕｰｻﾞｰのものです。"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.plant()) {
            EXPECT_NE(::getuid(), 0u) << "only another user's file needs root";
            continue;
        }
        struct stat planted {};
        ASSERT_EQ(::lstat(at.constData(), &planted), 0);
        {
            ScriptedMessages boxes;
            boxes.answer(MessageAnswer::Ok);
            SingleInstance start(data.path());
            EXPECT_FALSE(start.Claim());
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text, first + row.why);
        }
        struct stat after {};
        EXPECT_EQ(::lstat(at.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, planted.st_ino) << "left as it lies";
        QDir(data.path()).removeRecursively();
        QDir().mkpath(data.path());
    }
}

// Another user's start on the same program folder is neither stopped by this user's first start nor
// heard by it: each user's lock and socket are their own. On a folder it cannot write it says why.
TEST(SingleInstance, AnotherUsersStartNeitherStopsNorCallsTheFirst)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "playing another user needs root";
    {
        TempDir closed;
        OtherProcess caller(kStranger, closed.path());
        EXPECT_EQ(caller.end(), 0);
        EXPECT_TRUE(caller.output().contains("このﾌｫﾙﾀﾞに書き込む権限がありません。")) << caller.output().toStdString();
        EXPECT_FALSE(caller.output().contains("ready\n"));
    }
    QTemporaryDir shared(u"/tmp/SingleInstanceTest-XXXXXX"_s);   // a folder every user may write, as /tmp
    ASSERT_TRUE(shared.isValid());
    ::chmod(QFile::encodeName(shared.path()).constData(), 01777);
    SingleInstance first(shared.path());
    ASSERT_TRUE(first.Claim());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    OtherProcess caller(kStranger, shared.path());
    EXPECT_TRUE(caller.ready()) << "another user's start runs on its own";
    QTest::qWait(200);
    EXPECT_EQ(asked.size(), 0) << "another user's start brings nothing forward";
}
