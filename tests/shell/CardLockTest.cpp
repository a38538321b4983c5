// One card edited by one window at a time: the lock file a window leaves in the card it opens,
// the read-only card of a second window (of this computer, in another process, or of another
// computer) whose saves cannot write, a card that takes no lock file, a crashed window's lock
// taken over, a lock of another computer broken on the user's word, and a save that waits in vain
// for another program's hold on the card.
#include "BrowserFixture.h"
#include "records/RecordAccess.h"
#include "ErrorOf.h"
#include "OtherProcess.h"
#include "platform/FolderLock.h"
#include "records/MduDBCom.h"
#include "shell/CardLock.h"
#include "shell/FrmTitle.h"
#include "widgets/TextInput.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMdiSubWindow>

#include <atomic>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

const char kHolder[] = "CardLockOther.DISABLED_OpensTheCardAndKeepsIt";

// The other window: opens the card, writes its office name and keeps the card until its input ends.
TEST(CardLockOther, DISABLED_OpensTheCardAndKeepsIt)
{
    const QString folder = OtherProcess::value();
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the other process of the card-lock tests";
    CardLock card;
    card.Open(folder);
    ASSERT_FALSE(card.IsReadOnly());
    dao::DatabasePtr db;
    ASSERT_TRUE(MduDBCom::OpenDB(db, folder + u"/Terrion.MDB"_s, false, false, true));
    db->execute(u"UPDATE T_TITLE SET F_JIMUSHO_NAME = ?"_s, {Variant(u"第一の窓"_s)});
    MduDBCom::CloseDB(db, false);
    OtherProcess::sayReadyAndWait();
}

// A full disk for this process: no file it writes grows (SIGXFSZ ignored, so the write fails).
class DiskFull {
public:
    DiskFull()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_limit);
        const rlimit none{0, m_limit.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &none);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~DiskFull()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_handler);
    }
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    rlimit m_limit{};
    void (*m_handler)(int) = nullptr;
};

} // namespace

struct CardLockTest : Browser {
    QString lockFile(const QString& folder) const { return folder + u"/"_s + FolderLock::FileName; }
    std::optional<FolderLock::Owner> holderOf(const QString& folder) const { return FolderLock(folder).holder(); }
    QString officeName() const
    {
        dao::DatabasePtr db = dao::Database::open(card() + u"/Terrion.MDB"_s);
        auto rs = db->openSnapshot(u"SELECT F_JIMUSHO_NAME FROM T_TITLE"_s);
        return RecordAccess::Field(*rs, u"F_JIMUSHO_NAME"_s).toString();
    }
    // Whatever writes the card through the database layer, as a save does.
    int refusalOfWrite() const
    {
        return errorOf([&] {
            dao::DatabasePtr db;
            MduDBCom::OpenDB(db, card() + u"/Terrion.MDB"_s, true, false, true);
            db->execute(u"UPDATE T_TITLE SET F_JIMUSHO_NAME = '上書き'"_s);
        });
    }
    QString caption() const { return MDIFormMain::Instance()->windowTitle(); }
    // A save on the screen is refused with one box that tells the state of the card, not an
    // unexpected error with a call to the maker.
    static void expectSaveRefused(FrmTitle* screen, const QStringList& parts)
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        screen->TBar_ToolClick(u"ID_FILE_SAVE"_s);
        ASSERT_EQ(boxes.shown().size(), 1);
        const MessageRequest& box = boxes.shown()[0];
        EXPECT_NE(box.title, u"原因不明ｴﾗｰ"_s);
        EXPECT_FALSE(box.text.contains(u"ﾃｽﾊﾞﾙｿﾌﾄｳｪｱ"_s)) << box.text.toStdString();
        for (const QString& part : parts)
            EXPECT_TRUE(box.text.contains(part)) << box.text.toStdString() << " lacks " << part.toStdString();
    }
    bool ownsLock(const QString& folder) const
    {
        const auto owner = holderOf(folder);
        return owner && owner->onThisHost() && owner->pid == ::getpid();
    }
};

TEST_F(CardLockTest, ASecondProcessOnTheCardIsToldWhoHasItAndCannotWrite)
{
    OtherProcess first(kHolder, card());
    ASSERT_TRUE(first.ready());
    const auto owner = holderOf(card());
    ASSERT_TRUE(owner);
    const QByteArray counts = TempDir::read(card() + u"/TsSystem.ini"_s);
    start();
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        click(card());
        ASSERT_EQ(boxes.shown().size(), 1);
        const MessageRequest& box = boxes.shown()[0];
        for (const QString& part : {u"利用者："_s + FolderLock::self().user, u"ｺﾝﾋﾟｭｰﾀ："_s + FolderLock::self().host,
                                    u"開いた日時："_s + owner->time.toString(u"yyyy/MM/dd HH:mm:ss"_s),
                                    u"読み取り専用で開きます。"_s})
            EXPECT_TRUE(box.text.contains(part)) << box.text.toStdString() << " lacks " << part.toStdString();
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
    }
    EXPECT_TRUE(caption().endsWith(u"ﾌｧｲﾙ選択（読み取り専用）]"_s)) << caption().toStdString();
    EXPECT_EQ(label(u"LblJimushoName"_s), u"第一の窓"_s) << "the card reads";
    EXPECT_EQ(refusalOfWrite(), dao::DaoError::FolderReadOnly);
    EXPECT_EQ(errorOf([&] { dao::Database::create(card() + u"/New.MDB"_s); }), dao::DaoError::FolderReadOnly);
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        browser->TBar_ToolClick(u"ID_FILE_COMPACT"_s);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.endsWith(u"修復と最適化を実行できません。"_s)) << boxes.shown()[0].text.toStdString();
    }

    // The title screen: marked, with a notice of who has the card; its save refused with the
    // same words (not as an unexpected error); its closing saves nothing.
    menu()->sspMenu_Click(0);
    auto* screen = MDIFormMain::Instance()->findChild<FrmTitle*>();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->windowTitle().endsWith(u"（読み取り専用）"_s));
    const auto* notice = screen->findChild<QLabel*>(ScreenForm::ReadOnlyNoticeName);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    const QString who = u"利用者："_s + FolderLock::self().user;
    EXPECT_TRUE(notice->text().contains(u"読み取り専用"_s) && notice->text().contains(who)) << notice->text().toStdString();
    screen->findChild<TextInput*>(u"ImTxt(0)"_s)->setText(u"第二の窓"_s);
    expectSaveRefused(screen, {u"読み取り専用で開いているため、変更を保存できません。"_s, who});
    {
        ScriptedMessages none;
        screen->TBar_ToolClick(u"ID_FILE_HOME"_s);
        runDeferredDeletes();
    }
    EXPECT_FALSE(MDIFormMain::Instance()->findChild<FrmTitle*>());
    EXPECT_EQ(officeName(), u"第一の窓"_s);
    EXPECT_EQ(TempDir::read(card() + u"/TsSystem.ini"_s), counts) << "the closings counted nothing there";
    EXPECT_FALSE(ownsLock(card()));

    // The first window closes the card; opening it again now takes it.
    EXPECT_EQ(first.end(), 0);
    EXPECT_FALSE(QFile::exists(lockFile(card())));
    click(card());
    EXPECT_TRUE(ownsLock(card()));
    EXPECT_FALSE(caption().contains(u"読み取り専用"_s));
    EXPECT_EQ(refusalOfWrite(), 0);
}

TEST_F(CardLockTest, TheLockOfAKilledProcessIsTakenOverAndTheLockFollowsTheOpenFolder)
{
    {
        OtherProcess crashed(kHolder, card());
        ASSERT_TRUE(crashed.ready());
        crashed.kill();
    }
    ASSERT_TRUE(QFile::exists(lockFile(card())));
    start();
    click(card());   // no box: an unscripted one fails the test
    EXPECT_TRUE(ownsLock(card()));
    EXPECT_EQ(refusalOfWrite(), 0);

    // Switching folders moves the lock; the data root holds none; the end of the program lets go.
    click(plain());
    EXPECT_FALSE(QFile::exists(lockFile(card())));
    EXPECT_TRUE(ownsLock(plain()));
    click(dat());
    EXPECT_FALSE(QFile::exists(lockFile(plain())));
    EXPECT_FALSE(QFile::exists(lockFile(dat())));
    click(card());
    MainFrame::UnloadMain();
    runDeferredDeletes();
    EXPECT_FALSE(QFile::exists(lockFile(card())));
}

TEST_F(CardLockTest, ALockOfAnotherComputerIsBrokenOnlyOnTheUsersWord)
{
    const QDateTime taken(QDate(2026, 12, 1), QTime(9, 30, 5));
    ASSERT_TRUE(QDir(card()).exists());
    QFile file(lockFile(card()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(u"user=yamada\nhost=jimusho-pc2\npid=4242\ntime=%1\n"_s.arg(taken.toString(Qt::ISODate)).toUtf8());
    file.close();
    start();

    const struct {
        MessageAnswer answer;
        bool readOnly;
    } cases[] = {{MessageAnswer::No, true}, {MessageAnswer::Yes, false}};
    for (const auto& c : cases) {
        click(plain());
        ScriptedMessages boxes;
        boxes.answer(c.answer);
        click(card());
        ASSERT_EQ(boxes.shown().size(), 1);
        const MessageRequest& box = boxes.shown()[0];
        EXPECT_EQ(box.buttons, MessageButtons::YesNo);
        EXPECT_EQ(box.defaultButton, MessageAnswer::No);
        for (const QString& part : {u"利用者：yamada"_s, u"ｺﾝﾋﾟｭｰﾀ：jimusho-pc2"_s, u"開いた日時：2026/12/01 09:30:05"_s,
                                    u"ﾛｯｸを解除して編集しますか？"_s})
            EXPECT_TRUE(box.text.contains(part)) << box.text.toStdString() << " lacks " << part.toStdString();
        EXPECT_EQ(refusalOfWrite(), c.readOnly ? int(dao::DaoError::FolderReadOnly) : 0);
        EXPECT_EQ(ownsLock(card()), !c.readOnly);
        EXPECT_EQ(holderOf(card())->host == u"jimusho-pc2"_s, c.readOnly);
    }
}

// No lock file can be written (a full disk; a read-only folder fails the same way): the card opens
// read-only and says why, for editing without a lock would let a second window edit it too. Once a
// lock can be written, opening the card again takes it.
TEST_F(CardLockTest, ACardThatTakesNoLockFileOpensReadOnlyUntilItDoes)
{
    start();
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        {
            const DiskFull full;
            click(card());
        }
        ASSERT_EQ(boxes.shown().size(), 1);
        const MessageRequest& box = boxes.shown()[0];
        for (const QString& part : {u"ﾛｯｸﾌｧｲﾙを作成できません"_s, u"読み取り専用で開きます。"_s})
            EXPECT_TRUE(box.text.contains(part)) << box.text.toStdString() << " lacks " << part.toStdString();
    }
    EXPECT_FALSE(QFile::exists(lockFile(card()))) << "no empty lock file stays";
    EXPECT_TRUE(caption().endsWith(u"ﾌｧｲﾙ選択（読み取り専用）]"_s)) << caption().toStdString();
    EXPECT_EQ(refusalOfWrite(), dao::DaoError::FolderReadOnly);

    click(card());
    EXPECT_TRUE(ownsLock(card()));
    EXPECT_FALSE(caption().contains(u"読み取り専用"_s)) << caption().toStdString();
    EXPECT_EQ(refusalOfWrite(), 0);
}

// A database of the card with another name (a backup tool's hard link): the card opens read-only and
// says why and how to go on, so no save reaches the other name; once the file is the card's own again
// the card is edited as usual.
TEST_F(CardLockTest, ACardWhoseDatabaseHasAnotherNameOpensReadOnlyAndSaysWhy)
{
    start();
    TempDir outside;
    const QString other = outside.file(u"Terrion.MDB"_s);
    ASSERT_EQ(::link(QFile::encodeName(card() + u"/Terrion.MDB"_s).constData(), QFile::encodeName(other).constData()), 0);
    const QByteArray before = TempDir::read(other);
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        click(card());
        ASSERT_EQ(boxes.shown().size(), 1);
        for (const QString& part : {u"「Terrion.MDB」"_s, u"ﾊｰﾄﾞﾘﾝｸ"_s, u"ｺﾋﾟｰ"_s, u"読み取り専用で開きます。"_s})
            EXPECT_TRUE(boxes.shown()[0].text.contains(part)) << boxes.shown()[0].text.toStdString();
    }
    EXPECT_TRUE(caption().contains(u"読み取り専用"_s)) << caption().toStdString();
    EXPECT_FALSE(ownsLock(card()));
    EXPECT_EQ(refusalOfWrite(), dao::DaoError::FolderReadOnly);
    EXPECT_EQ(TempDir::read(other), before);
    {
        ScriptedMessages none;
        click(card());   // told once
        EXPECT_TRUE(none.shown().isEmpty());
    }

    ASSERT_TRUE(QFile::remove(other));
    click(card());
    EXPECT_TRUE(ownsLock(card()));
    EXPECT_EQ(refusalOfWrite(), 0);
}

// Another program reads the card's database (a copy through the database engine, say) for longer
// than a save waits: the save is refused as the card being busy, and goes through once it is free.
TEST_F(CardLockTest, ASaveWhileAnotherProgramReadsTheCardSaysItIsBusy)
{
    start();
    click(card());
    menu()->sspMenu_Click(0);
    auto* screen = MDIFormMain::Instance()->findChild<FrmTitle*>();
    ASSERT_TRUE(screen);
    screen->findChild<TextInput*>(u"ImTxt(0)"_s)->setText(u"保存する窓"_s);

    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open((card() + u"/Terrion.MDB"_s).toUtf8().constData(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM T_TITLE;", nullptr, nullptr, nullptr), SQLITE_OK);
    expectSaveRefused(screen, {u"使用中"_s, u"もう一度実行してください。"_s});
    sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(reader);

    screen->TBar_ToolClick(u"ID_FILE_SAVE"_s);   // no box
    EXPECT_EQ(officeName(), u"保存する窓"_s);
}

namespace {

// Answers every box with its last button (No where there is one) and keeps the texts.
class EveryBox : public MessageService {
public:
    QStringList texts;

protected:
    MessageAnswer present(const MessageRequest& request) override
    {
        texts << request.text;
        return answersOf(request.buttons).constLast();
    }

private:
    Override m_override{*this};
};

} // namespace

// Another window of this computer takes the card and lets it go again and again. Whenever this
// window finds the card held, its box names the holder that was judged, even when that one has let
// go since: never "（不明）".
TEST(CardLockRace, TheBoxNamesTheHolderThatWasJudged)
{
    TempDir card;
    std::atomic<bool> done{false};
    std::thread other([&] {
        FolderLock lock(card.path());
        while (!done) {
            lock.lock();
            lock.unlock();
        }
    });
    EveryBox boxes;
    // Until the card was found held often enough, however the two threads are scheduled; the
    // clock only bounds a run that never finds it held.
    int held = 0;
    QElapsedTimer clock;
    clock.start();
    while (held < 5 && !clock.hasExpired(60000)) {
        CardLock cardLock;
        cardLock.Open(card.path());
        held += cardLock.IsReadOnly();
    }
    done = true;
    other.join();
    const QStringList unknown = boxes.texts.filter(u"（不明）"_s);
    EXPECT_GT(held, 0) << "the card was found held";
    EXPECT_EQ(unknown.size(), 0) << "of " << boxes.texts.size() << " boxes: " << unknown.value(0).toStdString();
}
