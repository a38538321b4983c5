// The version check against a version server on this machine: newer, same and older versions,
// a missing file, a server that never answers; the notice, its choice and its addresses.
#include "ShellTestSupport.h"
#include "ShiftJisFolder.h"
#include "platform/Cp932.h"
#include "shell/FrmVer.h"
#include "shell/FrmVerCheck.h"
#include "shell/MduFtpVer.h"
#include "shell/MduStartUpAppSetting.h"
#include "shell/MduStartUpVersion.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// An HTTP server on 127.0.0.1 that answers every request alike.
class VersionServer : public QObject {
public:
    // Trickle: a 200 answer of 1000 bytes, one byte every 100 ms.
    enum class Mode { Serve, NotFound, Silent, Trickle };
    Mode mode = Mode::Serve;
    QByteArray body;
    // Requests whose blank line has arrived, in order of arrival. Tests read it to see that a
    // check reached the server and what it asked for.
    QList<QByteArray> requests;
    // Counts connections that have ended, whichever side closed them. With Trickle the server
    // never closes, so a count there means the client hung up.
    int disconnects = 0;

    VersionServer()
    {
        // Port 0 lets the system pick a free port, so no fixed one can already be taken; address()
        // reads the chosen port back.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied here.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this] { ++disconnects; });
            }
        });
    }
    QString address() const { return u"http://127.0.0.1:%1/"_s.arg(m_server.serverPort()); }

private:
    void answer(QTcpSocket* socket)
    {
        // A request can arrive in pieces. They are gathered per socket until the blank line that
        // ends the request head, so one request is recorded and answered once.
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        requests << pending;
        pending.clear();
        // The connection stays open with the request recorded, so the client gets neither data nor
        // a close and has to end by its own time-out.
        if (mode == Mode::Silent)
            return;
        if (mode == Mode::Trickle) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
            // At one byte every 100 ms the promised 1000 bytes would take about 100 seconds, far
            // longer than a test waits. The timer belongs to the socket and cannot outlive it.
            auto* drip = new QTimer(socket);
            connect(drip, &QTimer::timeout, socket, [socket] { socket->write("x"); });
            drip->start(100);
            return;
        }
        const QByteArray content = mode == Mode::Serve ? body : QByteArray("not here");
        socket->write(QByteArray(mode == Mode::Serve ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                      + "Content-Length: " + QByteArray::number(content.size()) + "\r\nConnection: close\r\n\r\n"
                      + content);
        // Closes after the written bytes have gone out, so the answer is not cut short.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

// Records the addresses handed to the user's browser.
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl& url) { opened << url.toString(); }
};

// Acts on the first modal dialog of the type that shows while the action runs.
template <typename Dialog>
void whenShown(const std::function<void(Dialog&)>& act, const std::function<void()>& action)
{
    // A modal dialog holds up the action in an event loop of its own. The timer keeps firing
    // inside that loop, which is how the dialog is reached before the action returns.
    QTimer poll;
    bool done = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()); dialog && !done) {
            // Set before acting, since the act may run events and let the timer fire again on the
            // same dialog. If no dialog shows, the act never runs and the caller's variables keep
            // their starting values.
            done = true;
            act(*dialog);
        }
    });
    poll.start(10);
    action();
}

struct VersionCheckTest : ShellTest {
    TempDir settings;
    VersionServer server;
    BrowserStandIn browser;

    void SetUp() override
    {
        ShellTest::SetUp();
        // Native user settings opened from here on live in this test's folder, so a stored choice
        // reaches neither the account running the tests nor the next test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        MduFtpVer::SetServerAddress(server.address());
        // Limits in milliseconds for connecting, for a pause in reading and for the whole fetch.
        // The last, 15000, stays below the 20000 that the helpers wait, so a fetch ends by itself
        // first.
        MduFtpVer::SetTimeouts(5000, 300, 15000);
        // The slot is found by its name at run time, so renaming open() breaks this without a
        // compile error.
        QDesktopServices::setUrlHandler(u"http"_s, &browser, "open");
        QDesktopServices::setUrlHandler(u"https"_s, &browser, "open");
    }
    void TearDown() override
    {
        // URL handlers hold for the whole process, so they are taken back before the next test.
        QDesktopServices::unsetUrlHandler(u"http"_s);
        QDesktopServices::unsetUrlHandler(u"https"_s);
        MduFtpVer::SetServerAddress(QString());
        ShellTest::TearDown();
    }

    // The version file offering one version at start-up and on request.
    void offer(const QString& version, const QString& downloadUrl = u"https://example.com/dl"_s)
    {
        // Key 1 and Msg serve the check at start-up, key 2 and Msg2 the one on request. The \\n in
        // Msg reaches the file as a backslash and an n, which the notice turns into a line break.
        // The body is CP932, and tests compare the saved copy with these very bytes.
        server.body = Cp932::encode(u"[Valmora_V7]\r\n1="_s + version + u"\r\n2="_s + version
                                    + u"\r\nMsg=新しいバージョンがあります。\\n更新してください。\r\n"
                                      u"Msg2=ご依頼の確認の結果です。\r\nDownloadUrl="_s
                                    + downloadUrl + u"\r\nDownloadUrl2=https://example.com/dl2\r\n"_s);
    }

    // Runs the check to its end; the text of the notice when one showed (closed at once).
    std::optional<QString> check(int mode)
    {
        // Stays empty when no notice shows, which callers tell apart from a notice without text.
        std::optional<QString> notice;
        whenShown<FrmVerCheck>(
            [&](FrmVerCheck& dialog) {
                notice = dialog.imTxt()->toPlainText();
                dialog.Cmd(1)->click();
            },
            [&] { checkToEnd(mode); });
        return notice;
    }

    // Starts the check for a window and waits until the answer has shown.
    void checkToEnd(int mode)
    {
        QWidget owner;
        // The check returns before its answer is there, so the spy is in place in time. The fetch
        // object is destroyed once the answer has been shown, which makes that signal the end of
        // the check. The owner has to live until then, because closing the window cancels the
        // check.
        QSignalSpy ended(MduStartUp::CheckNewVersion(mode, &owner), &QObject::destroyed);
        EXPECT_TRUE(ended.wait(20000));
    }

    // The fetch alone: whether it replaced the local copy.
    static bool fetch()
    {
        MduFtpVer::VersionFetch fetch;
        QSignalSpy finished(&fetch, &MduFtpVer::VersionFetch::finished);
        fetch.start();
        // The fetch may finish within start(); waiting for a second signal would then run into the
        // 20 seconds. The signal's argument tells whether the local copy was replaced.
        return (!finished.isEmpty() || finished.wait(20000)) && finished.first().first().toBool();
    }
};

// Texts of the message boxes that a check on request shows in place of the notice. They are
// compared whole, line breaks included.
const QString kNewest = u"現在のバージョンは最新です。"_s;
const QString kNoFetch = u"最新バージョン情報を取得できませんでした。\r\nしばらくしてからもう一度実行してください。"_s;
const QString kNoAddress = u"最新バージョン情報の確認先（http または https のアドレス）が設定されていないため、確認できません。"_s;

} // namespace

TEST_F(VersionCheckTest, TheRunningProgramIsVersion2025_01_01)
{
    EXPECT_EQ(MduFtpVer::GetFileVersionText(program.file(u"Valmora_V7"_s)), u"2025.01.01"_s);
    EXPECT_EQ(MduFtpVer::GetFileVersionText(program.file(u"Other"_s)), QString());
}

// In a program folder named by another system in Shift_JIS the version file is saved and read by
// its bytes, and the program file there is the running one.
TEST_F(VersionCheckTest, AProgramFolderNamedInShiftJisChecksItsVersion)
{
    const ShiftJisFolder named(program.path());
    ASSERT_TRUE(named.made());
    // The version file is saved in the program folder, so the folder has to be set before the
    // fetch.
    AppPaths::setProgramFolder(named.path());
    EXPECT_EQ(MduFtpVer::GetFileVersionText(named.path() + u"/Valmora_V7"_s), u"2025.01.01"_s);
    offer(u"2025.01.02"_s);
    ASSERT_TRUE(fetch());
    EXPECT_EQ(named.read("Valmora_V7Ver.Ini"), server.body);
    ScriptedMessages boxes;
    EXPECT_TRUE(check(1).has_value()) << "the newer version offered";
}

TEST_F(VersionCheckTest, NewerSameOlderAndMissing)
{
    struct Case {
        const char* what;
        VersionServer::Mode mode;
        QString offered;
        bool notice;           // at start-up and on request
        QString requestMessage; // on request, when no notice shows
        // Three states: no value takes the test server, an empty string stands for a build without
        // an address, and other text is used as it is.
        std::optional<QString> address = {};   // the server's when none
    };
    // Versions are ordered as text: 2025.01.1 and 2025.01.01 first differ at the ninth character,
    // where 1 sorts after 0, so the former counts as newer. The cases offering 2099.01.01 would
    // bring a notice if the file were read, so no notice there means it was not.
    const QList<Case> cases = {
        {"newer", VersionServer::Mode::Serve, u"2025.01.02"_s, true, {}},
        {"same", VersionServer::Mode::Serve, u"2025.01.01"_s, false, kNewest},
        {"older", VersionServer::Mode::Serve, u"2024.12.31"_s, false, kNewest},
        {"compared as text: 2025.01.1 follows 2025.01.01", VersionServer::Mode::Serve, u"2025.01.1"_s, true, {}},
        {"no such file", VersionServer::Mode::NotFound, u"2099.01.01"_s, false, kNoFetch},
        {"a build without an address", VersionServer::Mode::Serve, u"2099.01.01"_s, false, kNoAddress, QString()},
        {"an address that is not http", VersionServer::Mode::Serve, u"2099.01.01"_s, false, kNoAddress,
         u"ftp://127.0.0.1/"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.mode = c.mode;
        MduFtpVer::SetServerAddress(c.address.value_or(server.address()));
        offer(c.offered);
        {
            // No answer is scripted for start-up, where the notice is the one thing that may show.
            // The scope ends this script before the one for the check on request begins.
            ScriptedMessages boxes;
            EXPECT_EQ(check(1).has_value(), c.notice);
        }
        ScriptedMessages boxes;
        if (!c.notice)
            boxes.answer(MessageAnswer::Ok);
        const std::optional<QString> notice = check(0);
        EXPECT_EQ(notice.has_value(), c.notice);
        if (!c.notice) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text, c.requestMessage);
        }
    }
    ASSERT_FALSE(server.requests.isEmpty());
    const QByteArray request = server.requests.last();
    // The program's name appears twice in the path, as the folder and as the start of the file
    // name.
    EXPECT_TRUE(request.startsWith("GET /VerCheck/Valmora_V7/Valmora_V7Ver.Ini HTTP/1.1\r\n")) << request.toStdString();
    EXPECT_TRUE(request.contains("User-Agent: GetVerFile\r\n")) << request.toStdString();
}

TEST_F(VersionCheckTest, AFailedFetchKeepsTheLocalCopy)
{
    offer(u"2025.01.02"_s);
    ASSERT_TRUE(fetch());
    const QByteArray fetched = TempDir::read(program.file(u"Valmora_V7Ver.Ini"_s));
    EXPECT_EQ(fetched, server.body);
    // The 404 answer has a body of its own, so a fetch that saved whatever came back would show up
    // as a changed local copy.
    server.mode = VersionServer::Mode::NotFound;
    EXPECT_FALSE(fetch());
    EXPECT_EQ(TempDir::read(program.file(u"Valmora_V7Ver.Ini"_s)), fetched);
    MduFtpVer::SetServerAddress(QString()); // a build without a server: the fetch fails
    EXPECT_FALSE(fetch());
    EXPECT_EQ(TempDir::read(program.file(u"Valmora_V7Ver.Ini"_s)), fetched);
}

TEST_F(VersionCheckTest, ATricklingServerEndsAtTheDeadlineWhileInputGoesOn)
{
    server.mode = VersionServer::Mode::Trickle;
    MduFtpVer::SetTimeouts(5000, 300, 1000); // each byte comes before the read time-out
    QWidget window;
    QLineEdit input(&window);
    window.show();
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);

    QElapsedTimer clock;
    clock.start();
    MduFtpVer::VersionFetch* fetch = MduStartUp::CheckNewVersion(0, &window);
    EXPECT_LT(clock.elapsed(), 500); // returns at once
    // The second call gives back the running fetch, and the single box expected at the end shows
    // that it added no answer of its own.
    EXPECT_EQ(MduStartUp::CheckNewVersion(0, &window), fetch); // one check at a time
    QString typedDuringTheCheck;
    // The text is read when the fetch finishes, so a key handled later, while the message box is
    // open, would not count.
    QObject::connect(fetch, &MduFtpVer::VersionFetch::finished, [&] { typedDuringTheCheck = input.text(); });
    // Posted rather than sent: the key waits in the event queue and arrives only if the event loop
    // runs during the check. The queue owns the event.
    QCoreApplication::postEvent(&input, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s));
    QSignalSpy ended(fetch, &QObject::destroyed);
    ASSERT_TRUE(ended.wait(20000));
    const qint64 elapsed = clock.elapsed();
    // The lower bound sits just under the 1000 ms deadline to allow for timer tolerance; the upper
    // one is far below the time the whole answer would take.
    EXPECT_GE(elapsed, 900);
    EXPECT_LT(elapsed, 4000);
    EXPECT_EQ(typedDuringTheCheck, u"a"_s);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, kNoFetch);
    // The bytes that came before the deadline are not kept as a version file.
    EXPECT_FALSE(QFile::exists(program.file(u"Valmora_V7Ver.Ini"_s)));
}

TEST_F(VersionCheckTest, ClosingTheWindowCancelsTheCheck)
{
    server.mode = VersionServer::Mode::Trickle;
    ScriptedMessages boxes; // no box may show
    QPointer<MduFtpVer::VersionFetch> fetch;
    {
        QWidget window;
        fetch = MduStartUp::CheckNewVersion(0, &window);
        // Long enough for the request to arrive and the answer to begin. The bytes come 100 ms
        // apart, within the 300 ms read time-out, so the fetch is still running when the window
        // goes.
        QTest::qWait(300);
        ASSERT_EQ(server.requests.size(), 1);
    }
    EXPECT_TRUE(fetch.isNull());
    // The server sees the connection close, so the transfer itself has stopped and not just its
    // report. The short wait after it gives a late box time to show.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.disconnects == 1; }, 3000));
    QTest::qWait(100);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(QFile::exists(program.file(u"Valmora_V7Ver.Ini"_s)));
}

TEST_F(VersionCheckTest, AServerThatNeverAnswersEndsAtTheReadTimeOutWhileTheWindowPaints)
{
    server.mode = VersionServer::Mode::Silent;
    QWidget window;
    window.show();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        window.update();
    });
    ticker.start(20);
    QElapsedTimer clock;
    clock.start();
    {
        ScriptedMessages boxes;
        EXPECT_FALSE(check(1).has_value()); // at start-up a failed fetch shows nothing
    }
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(elapsed, 250);
    EXPECT_LT(elapsed, 3000); // the read time-out (300 ms), long before the connect time-out
    // At 20 ms a tick, 300 ms has room for about 15; asking for 5 leaves slack for a slow machine
    // while still failing if the check blocks the event loop.
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(VersionCheckTest, TheChoiceNotToSeeTheNoticeAtStartUp)
{
    offer(u"2025.01.02"_s);
    // A stored 1 keeps the notice away at start-up, even with a newer version on offer.
    MduStartUp::SaveAppSetting(u"FrmVerCheck"_s, u"ExeOpen"_s, u"1"_s);
    ScriptedMessages boxes;
    EXPECT_FALSE(check(1).has_value());

    // On request the notice shows all the same, with the on-request text and the box checked;
    // closing it unchecked stores "0".
    bool checked = false;
    QString text;
    whenShown<FrmVerCheck>(
        [&](FrmVerCheck& dialog) {
            checked = dialog.Chk()->isChecked();
            text = dialog.imTxt()->toPlainText();
            dialog.Chk()->setChecked(false);
            dialog.Cmd(1)->click();
        },
        [&] { checkToEnd(0); });
    EXPECT_TRUE(checked);
    EXPECT_EQ(text, u"ご依頼の確認の結果です。"_s);
    EXPECT_EQ(MduStartUp::GetAppSetting(u"FrmVerCheck"_s, u"ExeOpen"_s), u"0"_s);
    // With 0 stored by the closing above, the same offer shows again at start-up, now with the
    // start-up text.
    EXPECT_EQ(check(1), u"新しいバージョンがあります。\n更新してください。"_s);
}

TEST_F(VersionCheckTest, TheDownloadButtonOpensOnlyWebAddresses)
{
    struct Case {
        QString address;
        bool opens;
    };
    for (const Case& c : {Case{u"https://example.com/dl"_s, true}, Case{u"http://example.com/dl?v=7"_s, true},
                          Case{u"file:///etc/passwd"_s, false}, Case{u"javascript:alert(1)"_s, false},
                          Case{u"C:\\setup.exe"_s, false}, Case{u"https://"_s, false}}) {
        SCOPED_TRACE(c.address.toStdString());
        offer(u"2025.01.02"_s, c.address);
        browser.opened.clear();
        // Starts as true so that a refused address fails the test if no notice shows at all.
        bool enabled = true;
        whenShown<FrmVerCheck>(
            [&](FrmVerCheck& dialog) {
                enabled = dialog.Cmd(2)->isEnabled();
                dialog.Cmd(2)->click(); // a disabled button does nothing
                dialog.Cmd(1)->click();
            },
            [&] { checkToEnd(1); });
        EXPECT_EQ(enabled, c.opens);
        EXPECT_EQ(browser.opened, c.opens ? QStringList{c.address} : QStringList());
        // The opening function is asked directly as well, so its own refusal is tested apart from
        // the disabled button. What it opens is cleared at the start of the next round.
        EXPECT_EQ(MduFtpVer::OpenAddress(c.address), c.opens);
    }
}

TEST_F(VersionCheckTest, TheAboutBoxShowsTheVersionAndChecksOnRequest)
{
    offer(u"2025.01.01"_s);
    FrmVer about;
    EXPECT_EQ(about.windowTitle(), u"このｼｽﾃﾑについて"_s);
    // The box shows the version without leading zeros, unlike the 2025.01.01 that the check
    // compares.
    EXPECT_EQ(about.lblVersion()->text(), u"ﾊﾞｰｼﾞｮﾝ：2025.1.1"_s);
    EXPECT_EQ(about.LblPath()->text(), u"実行環境："_s + program.path());
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    about.Command2()->click();
    // The click only starts the check; the box comes later from the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown().isEmpty(); }, 20000));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, kNewest);
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Information);
}

#include "VersionCheckTest.moc"
