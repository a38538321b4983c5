// The system settings dialog driven as a user drives it: the card-storage folder with its
// questions and databases, the company data and the home prefecture.
#include "records/ClsTKen.h"
#include "records/MduTBL.h"
#include "shell/FrmOption.h"
#include "shell/MduStartUpDB.h"
#include "ShellTestSupport.h"
#include "ShiftJisFolder.h"
#include "widgets/TextInput.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Compared as a whole with the text the dialog shows, so line breaks and half-width kana count.
// The LAN question is expected only in the tests where no card folder is stored yet.
const QString kLan = u"LAN環境で御使用になられますか？\r\nLAN環境で使用される場合は\r\nﾈｯﾄﾜｰｸ上の共有ﾌｫﾙﾀﾞが指定されているか\r\n"
                     u"確認した上で問題ない場合に\r\n『OK』ﾎﾞﾀﾝを押してください。\r\n指定しなおす場合は\r\n"
                     u"『ｷｬﾝｾﾙ』ﾎﾞﾀﾝを押してください。"_s;

// The folder goes into the text unchanged, so callers must pass the path in exactly the form the
// dialog displays it.
QString creationQuestion(const QString& folder)
{
    return u"指定したﾌｫﾙﾀﾞ\r\n『"_s + folder
        + u"』\r\nにはｶｰﾄﾞ管理を行うためのﾃﾞｰﾀﾍﾞｰｽが存在しません。\r\nﾃﾞｰﾀﾍﾞｰｽを作成しますか？\r\n作成する場合には\r\n"
          u"『OK』ﾎﾞﾀﾝを押してください。\r\nﾌｫﾙﾀﾞを指定しなおす場合は\r\n『ｷｬﾝｾﾙ』ﾎﾞﾀﾝを押してください。"_s;
}

// The MARK table works as a fingerprint: a database in the target folder that has it was copied
// from this file, and one without it came from elsewhere.
void writeMarkedFile(const QString& path)
{
    dao::Database::create(path)->execute(u"CREATE TABLE MARK (X INT)"_s);
}

bool isMarked(const QString& path)
{
    return tablesOf(path).contains(u"MARK"_s);
}

struct FrmOptionTest : ShellTest {
    // Held by pointer so that its lifetime can be fitted inside that of the base fixture: built
    // after ShellTest::SetUp and destroyed before ShellTest::TearDown.
    std::unique_ptr<FrmOption> form;

    // The dialog lives inside the test's program folder (its WindowPos.ini).
    void SetUp() override
    {
        ShellTest::SetUp();
        form = std::make_unique<FrmOption>();
    }
    void TearDown() override
    {
        form.reset();
        ShellTest::TearDown();
    }
    FrmOption& dialog() { return *form; }

    // Looks the button up by its Qt object name. An unknown name gives null, so renaming the
    // button in the dialog breaks the callers here.
    QPushButton* button(const char* name) { return dialog().findChild<QPushButton*>(QString::fromLatin1(name)); }

    // Opens the dialog, lets the user act in it, then reports whether it is still open (closing
    // it when it is).
    bool run(const std::function<void()>& user)
    {
        // Stays false when the user's actions closed the dialog, so EXPECT_FALSE(run(...)) means
        // it was accepted or left, and EXPECT_TRUE means it refused to close.
        bool open = false;
        // Queued before Disp() because that call returns only once the dialog is closed. The zero
        // timer fires inside the dialog's event loop, while the captured locals are still alive.
        QTimer::singleShot(0, [&] {
            user();
            // Visibility has to be read before reject(), which hides the dialog. That reject() is
            // expected to raise no leaving question: the last part of RefusalsKeepTheDialogOpen
            // has no stored folder and still expects the LAN text alone.
            open = dialog().isVisible();
            if (open)
                dialog().reject();
        });
        dialog().Disp();
        return open;
    }

    void typePath(const QString& path)
    {
        // Key events go to the inner line edit, not to the surrounding widget. The old text is
        // deleted first, so that an empty path, which sends no keys, really leaves the field
        // empty.
        auto* edit = qobject_cast<QLineEdit*>(dialog().ImTxtCardPath()->editor());
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, path);
    }

    void clickOK() { QTest::mouseClick(button("CsCmdOK"), Qt::LeftButton); }

    QStringList texts(const ScriptedMessages& boxes) const
    {
        QStringList shown;
        for (const MessageRequest& box : boxes.shown())
            shown << box.text;
        return shown;
    }
};

} // namespace

TEST_F(FrmOptionTest, FirstSetUpCreatesTheProposedFolderAfterBothQuestions)
{
    // An empty stored folder is what makes this a first set-up, with a proposed path and the LAN
    // question.
    MduValmora::SetCardFolder(QString());
    const QString card = program.path() + u"/Card"_s;
    ScriptedMessages boxes;
    // Answers are used up in the order they are scripted: first the LAN question, then the
    // creation question.
    boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    QString proposed;
    bool focused = false;
    EXPECT_FALSE(run([&] {
        proposed = dialog().ImTxtCardPath()->text();
        // Focus sits on the inner editor, so comparing with ImTxtCardPath() itself would fail.
        focused = dialog().focusWidget() == dialog().ImTxtCardPath()->editor();
        clickOK();
    }));
    EXPECT_EQ(proposed, card);
    EXPECT_TRUE(focused);
    EXPECT_EQ(texts(boxes), (QStringList{kLan, creationQuestion(card)}));
    EXPECT_EQ(boxes.shown()[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Question);
    EXPECT_TRUE(MduStartUp::ExistsRootDB(card));
    EXPECT_EQ(MduValmora::GetCardFolder(), card);
}

TEST_F(FrmOptionTest, AFolderWithItsDatabasesIsStoredWithoutQuestions)
{
    // The prefectures are loaded from a complete master database before the dialog opens, so that
    // its list can offer both the stored name and the one chosen later.
    ASSERT_TRUE(MduStartUp::CreateRootDB(storage.path()));
    MduTBL::OpenMstDB(storage.path());
    MduTBL::LoadKen();
    MduTBL::CloseMstDB();
    MduValmora::SetKenName(u"青森県"_s);
    MduValmora::SetCompany(u"東都鑑定"_s);
    TempDir other;
    ASSERT_TRUE(MduStartUp::CreateRootDB(other.path()));
    ScriptedMessages boxes;
    QString company, ken;
    EXPECT_FALSE(run([&] {
        // As the checks below show, index 0 is the address, 1 the company and 2 the telephone
        // number.
        company = dialog().ImTxt(1)->text();
        ken = dialog().Cbo()->currentText();
        typePath(other.path());
        dialog().ImTxt(0)->setText(u"東京都千代田区1-1"_s); // typed through the input method
        QTest::keyClicks(dialog().ImTxt(2)->editor(), u"03-1234-5678"_s);
        dialog().Cbo()->setCurrentIndex(dialog().Cbo()->findText(u"東京都"_s));
        clickOK();
    }));
    EXPECT_EQ(company, u"東都鑑定"_s);
    EXPECT_EQ(ken, u"青森県"_s);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(MduValmora::GetCardFolder(), other.path());
    EXPECT_EQ(MduValmora::GetAddress(), u"東京都千代田区1-1"_s);
    // The company was never typed in this run. It survives because the dialog showed the stored
    // value and OK wrote it back.
    EXPECT_EQ(MduValmora::GetCompany(), u"東都鑑定"_s);
    EXPECT_EQ(MduValmora::GetTel(), u"03-1234-5678"_s);
    EXPECT_EQ(MduValmora::GetFax(), QString());
    EXPECT_EQ(MduValmora::GetKenName(), u"東京都"_s);
    // Only the name was picked in the list; the code 13 has to follow from it.
    EXPECT_EQ(MduValmora::GetKenCode(), u"13"_s);

    // Without a selected prefecture the stored one stays.
    EXPECT_FALSE(run([&] {
        dialog().Cbo()->setCurrentIndex(-1);
        clickOK();
    }));
    EXPECT_EQ(MduValmora::GetKenName(), u"東京都"_s);
    EXPECT_EQ(MduValmora::GetKenCode(), u"13"_s);
}

TEST_F(FrmOptionTest, MissingDatabasesAreSeededFromKihonWithoutOverwriting)
{
    // Three cases in one run: Hijun.MDB is in both Kihon and the target, Mst.MDB only in Kihon,
    // and Hikaku.MDB in neither.
    QDir(program.path()).mkdir(u"Kihon"_s);
    writeMarkedFile(program.file(u"Kihon/Hijun.MDB"_s));
    writeMarkedFile(program.file(u"Kihon/Mst.MDB"_s));
    TempDir target;
    ASSERT_TRUE(MduStartUp::CreateHijunDB(target.file(u"Hijun.MDB"_s)));
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    EXPECT_FALSE(run([&] {
        typePath(target.path());
        clickOK();
    }));
    EXPECT_EQ(texts(boxes), QStringList{creationQuestion(target.path())});
    // No mark means the target's own file was kept. Mst.MDB below must carry the mark, as it was
    // copied, while Hikaku.MDB has no source in Kihon and only has to exist.
    EXPECT_FALSE(isMarked(target.file(u"Hijun.MDB"_s)));
    EXPECT_TRUE(isMarked(target.file(u"Mst.MDB"_s)));
    EXPECT_TRUE(MduMain::IsFile(target.file(u"Hikaku.MDB"_s)));
}

TEST_F(FrmOptionTest, RefusalsKeepTheDialogOpen)
{
    TempDir target;
    // Two levels are missing, "missing" and "Card" below it, which is what the dialog is expected
    // to be unable to create.
    const QString noParent = target.path() + u"/missing/Card"_s;
    struct Case {
        const char* what;
        QString path;
        QList<MessageAnswer> answers;
        QStringList shown;
        bool storedAfter; // the folder is the stored card-storage folder afterwards
    };
    const QList<Case> cases = {
        {"empty path", u""_s, {MessageAnswer::Ok},
         {u"ｶｰﾄﾞ保存ﾌｫﾙﾀﾞが指定されていません。必ず指定してださい。"_s}, false},
        {"folder neither present nor creatable", noParent, {MessageAnswer::Ok},
         {u"指定したﾌｫﾙﾀﾞを作成することができませんでした。指定し直してください。"_s}, false},
        {"creation declined: the folder stays stored", target.path(), {MessageAnswer::Cancel},
         {creationQuestion(target.path())}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset on each pass, because the declined creation leaves its target stored. It also
        // keeps the LAN question out of the expected texts.
        MduValmora::SetCardFolder(storage.path());
        ScriptedMessages boxes;
        for (MessageAnswer answer : c.answers)
            boxes.answer(answer);
        EXPECT_TRUE(run([&] {
            typePath(c.path);
            clickOK();
        }));
        EXPECT_EQ(texts(boxes), c.shown);
        EXPECT_EQ(MduValmora::GetCardFolder(), c.storedAfter ? c.path : storage.path());
    }
    // The third case stored this folder, but declining must not have created the databases in it.
    EXPECT_FALSE(MduStartUp::ExistsRootDB(target.path()));

    // At the first set-up, Cancel at the LAN question stores nothing.
    MduValmora::SetCardFolder(QString());
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Cancel);
    EXPECT_TRUE(run([&] {
        typePath(target.path());
        clickOK();
    }));
    EXPECT_EQ(texts(boxes), QStringList{kLan});
    EXPECT_EQ(MduValmora::GetCardFolder(), QString());
}

TEST_F(FrmOptionTest, FirstStartOffersThePrefecturesAndAsksBeforeEscapeEndsIt)
{
    // no master database holds prefectures yet
    {
        // The prefecture table exists but has no rows. The inner block lets go of the database
        // before OpenMstDB opens the same file.
        auto mst = dao::Database::create(storage.path() + u"/Mst.MDB"_s);
        stamp(*mst, 2025, 1, 1);
        createTableOf(*mst, ClsTKen());
    }
    MduTBL::OpenMstDB(storage.path());
    MduTBL::LoadKen();
    MduTBL::CloseMstDB();
    MduValmora::SetCardFolder(QString());
    const QString leave = u"設定を終えずに閉じると、プログラムを終了します。\r\n入力した内容は保存されません。よろしいですか？"_s;
    ScriptedMessages boxes;
    // One answer for each attempt to leave: Escape, close(), then Escape again. The first two are
    // refused, the third is confirmed.
    boxes.answer(MessageAnswer::No).answer(MessageAnswer::No).answer(MessageAnswer::Yes);
    int count = 0;
    QString first, last;
    // Both start at the value that fails the checks, so the test cannot pass if the user's actions
    // never run.
    bool afterNo = false, afterYes = true;
    run([&] {
        count = dialog().Cbo()->count();
        first = dialog().Cbo()->itemText(0);
        last = dialog().Cbo()->itemText(count - 1);
        QTest::keyClick(&dialog(), Qt::Key_Escape);
        dialog().close();
        afterNo = dialog().isVisible();
        QTest::keyClick(&dialog(), Qt::Key_Escape);
        afterYes = dialog().isVisible();
    });
    // The table was empty, yet the full list is expected, in order from 北海道 to 沖縄県.
    EXPECT_EQ(count, 47);
    EXPECT_EQ(first, u"北海道"_s);
    EXPECT_EQ(last, u"沖縄県"_s);
    EXPECT_TRUE(afterNo) << "No keeps the dialog with what was typed";
    EXPECT_FALSE(afterYes);
    EXPECT_EQ(texts(boxes), (QStringList{leave, leave, leave}));

    // once a folder is stored, Escape just closes
    MduValmora::SetCardFolder(storage.path());
    ScriptedMessages none;
    EXPECT_FALSE(run([&] { QTest::keyClick(&dialog(), Qt::Key_Escape); }));
}

TEST_F(FrmOptionTest, ACopyFailureEndsTheHandlingWhenTheUserSaysSo)
{
    QDir(program.path()).mkdir(u"Kihon"_s);
    writeMarkedFile(program.file(u"Kihon/Hijun.MDB"_s));
    TempDir target;
    QDir(target.path()).mkdir(u"Hijun.MDB"_s); // a folder in the way: the copy cannot replace it
    ScriptedMessages boxes;
    // The first OK accepts the creation, the second answers the copy warning, where OK means stop
    // and Cancel means carry on.
    boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    EXPECT_TRUE(run([&] {
        typePath(target.path());
        clickOK();
    }));
    // An assertion rather than an expectation, since the next lines index the second message.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, u"六次改訂の比準表ﾌｧｲﾙのｺﾋﾟｰに失敗しました。\r\nこのまま続行してもシステムは動作しますが\r\n"
                                      u"もう一度実行し直してコピーを行うことをお奨めします。\r\n\r\n『OK』を押すと処理を終了します。\r\n"
                                      u"『ｷｬﾝｾﾙ』を押すとそのまま続行します。"_s);
    EXPECT_EQ(boxes.shown()[1].icon, MessageIcon::Warning);
    // Mst.MDB would be made after the failed copy, so its absence shows that the handling stopped
    // there and did not go on to the remaining databases.
    EXPECT_FALSE(MduMain::IsFile(target.file(u"Mst.MDB"_s)));
}

TEST_F(FrmOptionTest, TheFolderButtonReplacesThePathOnlyWhenAFolderIsChosen)
{
    ScriptedFileDialogs choosers;
    // The empty second reply stands for a chooser that was cancelled; the path from the first must
    // still be there.
    choosers.answer(u"/srv/cards"_s).answer(QString());
    QStringList seen;
    run([&] {
        dialog().CmdGetFolder_Click();
        seen << dialog().ImTxtCardPath()->text();
        dialog().CmdGetFolder_Click();
        seen << dialog().ImTxtCardPath()->text();
    });
    EXPECT_EQ(seen, (QStringList{u"/srv/cards"_s, u"/srv/cards"_s}));
}

// In a program folder named by another system in Shift_JIS, the card folder proposed there shows
// as its text, which names that folder; the first settings left without OK keep nothing there: the
// folder they made and the settings file that holds no value go, by their bytes.
TEST_F(FrmOptionTest, LeavingTheFirstSettingsKeepsNothingInAProgramFolderNamedInShiftJis)
{
    const ShiftJisFolder named(program.path());
    ASSERT_TRUE(named.made());
    // The dialog was already built in SetUp, so the proposal checked below has to be worked out
    // from the program folder when the dialog is shown, not when it is constructed.
    AppPaths::setProgramFolder(named.path());
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Cancel).answer(MessageAnswer::Yes);   // LAN, creation, leave
    QString proposed;
    bool madeThere = false, settingsThere = false;
    EXPECT_FALSE(run([&] {
        proposed = dialog().ImTxtCardPath()->text();
        clickOK();
        // Both facts are taken between OK and Escape, since leaving is expected to remove the
        // folder and the settings file again.
        madeThere = MduMain::IsFolder(named.path() + u"/Card"_s);
        // A null result from read() means there is no such file; the last check relies on the same
        // rule.
        settingsThere = !named.read("TsSystem.ini").isNull();
        QTest::keyClick(&dialog(), Qt::Key_Escape);
    }));
    EXPECT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(proposed, program.path() + u"/プログラム/Card"_s) << "shown as its text";
    EXPECT_TRUE(madeThere && settingsThere) << "the folder made and stored";
    EXPECT_FALSE(MduMain::IsFolder(named.path() + u"/Card"_s));
    EXPECT_TRUE(named.read("TsSystem.ini").isNull());
}
