// The start-up sequence from an empty program folder to the main window with the card browser.
#include "ProbeOption.h"
#include "ShellAppSupport.h"
#include "ShiftJisFolder.h"
#include "shell/FrmOption.h"
#include "shell/MduStartUpMain.h"
#include "widgets/TextInput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs MduStartUp::Main() in a temporary program folder and checks which boxes it shows, which
// files it leaves and whether a main window exists afterwards. A test lays out folders and
// settings, queues the box answers in ScriptedMessages, and only then calls Main(). The settings
// dialog is either ProbeOption, which is given a folder up front and counts its openings, or the
// real FrmOption, driven by a zero timer while Main() waits in it. A test that starts again after
// a successful start calls unloadEverything() in between, so that its last look at
// MDIFormMain::Instance() speaks for the second start.
const QStringList kRootFiles = {u"Mst.MDB"_s, u"Hijun.MDB"_s, u"Hikaku.MDB"_s};

// The tests compare this text as a whole, so the half-width kana and the CR LF between the lines
// count. The folder is passed without a final slash and gets one here: /p/Card is shown as
// 『/p/Card/』.
QString creationQuestion(const QString& folder)
{
    return QStringList{u"ｶｰﾄﾞ管理の所在を設定したﾌｫﾙﾀﾞ"_s,
                       u"『"_s + folder + u"/』"_s,
                       u"にはｶｰﾄﾞ管理を行うためのﾃﾞｰﾀﾍﾞｰｽが存在しません。"_s,
                       u"ﾃﾞｰﾀﾍﾞｰｽを作成しますか？"_s,
                       u"作成する場合には"_s,
                       u"『OK』ﾎﾞﾀﾝを押してください。"_s,
                       u"ﾌﾟﾛｸﾞﾗﾑを終了する場合は"_s,
                       u"『ｷｬﾝｾﾙ』ﾎﾞﾀﾝを押してください。"_s}
        .join(u"\r\n"_s);
}

// Keeps the order of names, so a result equal to kRootFiles means that all the databases are
// there, and an empty one that none is.
QStringList existing(const QString& folder, const QStringList& names)
{
    QStringList found;
    for (const QString& name : names)
        if (MduMain::IsFile(folder + u"/"_s + name))
            found << name;
    return found;
}

// Null without a main window and also when the window has no child named FrmFileSelect, so callers
// test the result before they use it.
QWidget* browser()
{
    MDIFormMain* main = MDIFormMain::Instance();
    return main ? main->findChild<QWidget*>(u"FrmFileSelect"_s) : nullptr;
}

struct StartUp : ProgramTest {
    // Only puts the path together; a test that needs the folder to exist makes it with mkpath.
    QString card() const { return program.path() + u"/Card"_s; }

    // The first settings dialog, open now: the card-storage folder typed and OK clicked (the start
    // then asks about the folder's databases). Null, and the test failed, without a dialog.
    static FrmOption* confirmFolder(const QString& chosen)
    {
        // Works only while the dialog's own event loop runs, which is why the callers come here
        // from a timer. The cast gives null for a modal widget of another kind.
        auto* dialog = qobject_cast<FrmOption*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "the settings dialog is not open";
            return nullptr;
        }
        auto* path = qobject_cast<QLineEdit*>(dialog->ImTxtCardPath()->editor());
        // Typed keys replace a selection, so a path already in the field does not mix with the
        // chosen one.
        path->selectAll();
        QTest::keyClicks(path, chosen);
        QTest::mouseClick(dialog->findChild<QPushButton*>(u"CsCmdOK"_s), Qt::LeftButton);
        return dialog;
    }
};

} // namespace

// The whole first start: the folder exists but holds no database, so the one expected box is the
// creation question, and OK leads on to the main window.
TEST_F(StartUp, FirstRunAsksForTheFolderCreatesEverythingAndOpensTheBrowserOnTheDataRoot)
{
    ASSERT_TRUE(QDir().mkpath(card()));
    ProbeOption::Register(card());
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);

    MduStartUp::Main();

    EXPECT_EQ(ProbeOption::openings, 1) << "the settings dialog appears";
    // An ASSERT, because the lines below index the first box and must not run on an empty list.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, creationQuestion(card()));
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Question);
    EXPECT_EQ(boxes.shown()[0].buttons, MessageButtons::OkCancel);

    EXPECT_EQ(existing(card(), kRootFiles), kRootFiles);
    EXPECT_TRUE(MduMain::IsFile(program.file(u"Code.ini"_s)));
    EXPECT_TRUE(MduMain::IsFolder(dat()));
    const QString tsSystem = program.file(u"TsSystem.ini"_s);
    EXPECT_EQ(MduMain::ReadIniString(u"CardMDBPath"_s, u"Path"_s, tsSystem), card());
    EXPECT_EQ(MduMain::ReadIniString(u"RootPath"_s, u"Path"_s, tsSystem), dat());
    // The program folder's own path is kept in QSettings, apart from the two paths in
    // TsSystem.ini.
    EXPECT_EQ(QSettings(u"Tesvar"_s, AppPaths::programName()).value(u"AppPath"_s).toString(), program.path());

    MDIFormMain* main = MDIFormMain::Instance();
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized) << "no WindowPos.ini: maximised";
    QWidget* home = browser();
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->isVisible());
    auto* tree = home->findChild<QTreeWidget*>(u"Tvw"_s);
    // Both the tree and its current item are checked here, since the next line dereferences them.
    // The item carries its folder's path in Qt::UserRole.
    ASSERT_TRUE(tree && tree->currentItem());
    EXPECT_EQ(tree->currentItem()->data(0, Qt::UserRole).toString(), dat());
    EXPECT_TRUE(home->findChild<QLabel*>(u"PanRightCaption"_s)->isVisible()) << "the data root shows guidance";
    EXPECT_TRUE(home->findChild<QLabel*>(u"PanRightCaption"_s)->text().contains(u"作業を開始してください。"_s));
}

// The same scene as the first run up to the question; Cancel there must leave neither databases
// nor Code.ini in place.
TEST_F(StartUp, CancelAtTheCreationQuestionEndsWithoutMainWindow)
{
    ASSERT_TRUE(QDir().mkpath(card()));
    ProbeOption::Register(card());
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Cancel);

    MduStartUp::Main();

    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(MDIFormMain::Instance(), nullptr);
    EXPECT_TRUE(existing(card(), kRootFiles).isEmpty());
    EXPECT_FALSE(MduMain::IsFile(program.file(u"Code.ini"_s)));
}

TEST_F(StartUp, NoFolderFromTheSettingsDialogEnds)
{
    // An empty folder stands for a settings dialog that ends without a choice. The start then has
    // nowhere to look for databases and stops at one warning.
    ProbeOption::Register(QString());
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);

    MduStartUp::Main();

    EXPECT_EQ(ProbeOption::openings, 1);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"ｶｰﾄﾞ保管ﾌｫﾙﾀﾞ\r\nが決定されないと\r\n当ｼｽﾃﾑを起動することは出来ません。"_s);
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(MDIFormMain::Instance(), nullptr);
}

// With storage prepared, neither the dialog nor a question may appear. Should the dialog open
// after all, its empty folder would lead to the warning box, and with no answer queued that fails
// the test too.
TEST_F(StartUp, AReadyCardStorageFolderAsksNothing)
{
    prepareStorage();
    ProbeOption::Register(QString());
    ScriptedMessages boxes; // any box fails

    MduStartUp::Main();

    EXPECT_EQ(ProbeOption::openings, 0);
    ASSERT_TRUE(MDIFormMain::Instance());
    EXPECT_TRUE(browser() && browser()->isVisible());
}

TEST_F(StartUp, TheStartAfterAnInstallNamesTheTemplatesItKeptOnce)
{
    prepareStorage();
    ProbeOption::Register(QString());
    // One template name to a line, parted by a bare LF; the box is expected to list the same names
    // parted by CR LF, without a line break after the last one.
    program.write(u"CorV8.kept"_s, "Rpt_01-00_Hyoshi.svg\nRpt_03-00_Jiten.svg\n");
    {
        // The block ends this script before the next one is made, so the second start meets a
        // script with no answers at all.
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        MduStartUp::Main();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, u"次の帳票テンプレートは変更されていたため、そのまま残しました。\r\n"
                                         u"新しいテンプレートは同じフォルダー (CorV8) に「名前.svg.new」として置きました。\r\n\r\n"
                                         u"Rpt_01-00_Hyoshi.svg\r\nRpt_03-00_Jiten.svg"_s);
    }
    // Takes down what the first start opened; otherwise the last check could be met by the old
    // main window.
    unloadEverything();
    ScriptedMessages boxes; // any box fails
    MduStartUp::Main();
    EXPECT_TRUE(MDIFormMain::Instance());
}

// A program folder named by another system in Shift_JIS: the start writes its settings, its code
// lists and takes its notice there by their bytes, and the next start reads the settings back.
TEST_F(StartUp, AProgramFolderNamedInShiftJisStartsAndKeepsItsSettings)
{
    // The named folder lies inside the temporary program folder. From here on its files are
    // reached through named, while card() still gives a path in the outer folder.
    const ShiftJisFolder named(program.path());
    ASSERT_TRUE(named.made());
    // Must come before Main(), which then takes the named folder as the program's own.
    AppPaths::setProgramFolder(named.path());
    ASSERT_TRUE(named.write("CorV8.kept", "Rpt_01-00_Hyoshi.svg\n"));
    ASSERT_TRUE(QDir().mkpath(card()));
    ProbeOption::Register(card());
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);   // create the databases
        boxes.answer(MessageAnswer::Ok);   // the kept template
        MduStartUp::Main();
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_TRUE(boxes.shown()[1].text.endsWith(u"Rpt_01-00_Hyoshi.svg"_s));
    }
    EXPECT_EQ(ProbeOption::openings, 1);
    const QByteArray settings = named.read("TsSystem.ini");
    // The two paths are checked differently: the card folder as UTF-8 text, the data root as the
    // raw bytes of a name that is not UTF-8. Both stand in the same settings file.
    EXPECT_TRUE(settings.contains("[CardMDBPath]\r\nPath=" + card().toUtf8() + "\r\n"));
    EXPECT_TRUE(settings.contains("[RootPath]\r\nPath=" + named.bytes("Dat") + "\r\n")) << "the data root by its bytes";
    EXPECT_FALSE(named.read("Code.ini").isEmpty()) << "the code lists written";
    EXPECT_TRUE(named.read("CorV8.kept").isNull()) << "the notice told once";
    QSettings store(u"Tesvar"_s, AppPaths::programName());
    // QSettings objects on one file share their values in memory within a process. Syncing writes
    // out what is pending, and reading a copy under another path makes QSettings parse the bytes
    // on the disk instead of handing back the shared values.
    store.sync();
    const QString copy = storage.file(u"store.conf"_s);   // read afresh: as the file on the disk holds it
    ASSERT_TRUE(QFile::copy(store.fileName(), copy));
    const QString appPath = QSettings(copy, QSettings::IniFormat).value(u"AppPath"_s).toString();
    EXPECT_EQ(appPath, program.path() + u"/プログラム"_s) << "the folder's name as its CP932 text";
    EXPECT_EQ(NativeName::encode(NativeName::fromText(appPath)), named.bytes()) << "the stored value names the folder by its bytes";
    ASSERT_TRUE(MDIFormMain::Instance());

    // The second start has no answers queued: the databases exist by now and the notice is gone.
    // The count of openings runs on over both starts, so 1 means that the dialog did not open
    // again.
    unloadEverything();
    ScriptedMessages none;
    MduStartUp::Main();
    EXPECT_EQ(ProbeOption::openings, 1) << "the stored folder read back: no settings dialog";
    EXPECT_TRUE(MDIFormMain::Instance());
}

// Hijun.MDB is shipped and missing, Mst.MDB is shipped but already there, and Hikaku.MDB is
// missing and not shipped, so copying, keeping and creating are each covered by one file.
TEST_F(StartUp, ShippedDatabasesAreCopiedOnlyWhereMissing)
{
    // Kihon ships both files; the folder has masters of its own (marked by an extra table).
    prepareStorage();
    ASSERT_TRUE(QDir().mkpath(program.file(u"Kihon"_s)) && QDir().mkpath(card()));
    for (const QString& name : {u"Hijun.MDB"_s, u"Mst.MDB"_s})
        ASSERT_TRUE(QFile::copy(storage.file(name), program.file(u"Kihon/"_s + name)));
    // Taken before the start so that the file in the card folder can be compared byte for byte,
    // which tells a copy from a newly created database.
    const QByteArray shippedHijun = TempDir::read(program.file(u"Kihon/Hijun.MDB"_s));
    ASSERT_TRUE(QFile::copy(storage.file(u"Mst.MDB"_s), card() + u"/Mst.MDB"_s));
    dao::FieldDef mark;
    mark.name = u"F_CODE"_s;
    mark.type = dao::FieldType::Long;
    // The shipped Mst.MDB has no T_MARK, so the table would be lost if the start copied over the
    // folder's own file.
    dao::Database::open(card() + u"/Mst.MDB"_s)->createTable(u"T_MARK"_s, {mark});
    // With the card folder stored beforehand the start has no need of the settings dialog, as the
    // count of 0 openings confirms below.
    MduValmora::SetCardFolder(card());
    ProbeOption::Register(QString());

    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Cancel);
        MduStartUp::Main();
        EXPECT_EQ(boxes.shown().size(), 1);
        // Mst.MDB is left out of this list because the test itself put it there.
        EXPECT_TRUE(existing(card(), {u"Hijun.MDB"_s, u"Hikaku.MDB"_s}).isEmpty()) << "Cancel copies nothing";
    }
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    MduStartUp::Main();

    EXPECT_EQ(ProbeOption::openings, 0);
    EXPECT_EQ(TempDir::read(card() + u"/Hijun.MDB"_s), shippedHijun);
    EXPECT_TRUE(dao::Database::open(card() + u"/Mst.MDB"_s)->hasTable(u"T_MARK"_s)) << "an existing file stays";
    // Kihon holds no Hikaku.MDB, so this one has to be created by the start.
    EXPECT_TRUE(MduMain::IsFile(card() + u"/Hikaku.MDB"_s));
    EXPECT_TRUE(MDIFormMain::Instance());
}

// Both ways on from a failed copy: OK ends the start after two boxes, while Cancel goes on to the
// creation, which fails in the same missing folder and brings two more.
TEST_F(StartUp, AFolderThatCannotBeMadeEndsAtTheCopyOrAtTheCreation)
{
    // The dialog leaves a path that is no folder: the start-up goes on with it and fails there.
    const QString nowhere = program.path() + u"/missing/Card"_s;
    prepareStorage();
    ASSERT_TRUE(QDir().mkpath(program.file(u"Kihon"_s)));
    // A shipped file gives the start something to copy; that copy is the step that fails first.
    ASSERT_TRUE(QFile::copy(storage.file(u"Mst.MDB"_s), program.file(u"Kihon/Mst.MDB"_s)));
    const QString copyFailed = QStringList{u"ﾏｽﾀﾌｧｲﾙのｺﾋﾟｰに失敗しました。"_s,
                                           u"このまま続行してもシステムは動作しますが"_s,
                                           u"もう一度実行し直してコピーを行うことをお奨めします。"_s,
                                           QString(),
                                           u"『OK』を押すと処理を終了します。"_s,
                                           u"『ｷｬﾝｾﾙ』を押すとそのまま続行します。"_s}
                                   .join(u"\r\n"_s);
    // The empty last entry makes the joined text end with a CR LF, which the comparison includes.
    const QString creationFailed = QStringList{u"指定したﾌｫﾙﾀﾞ"_s,
                                               u"『"_s + nowhere + u"/』"_s,
                                               u"にﾃﾞｰﾀﾍﾞｰｽの作成を実行しましたが"_s,
                                               u"作成に失敗しました。"_s,
                                               u"当EXEﾌｧｲﾙが存在している『TsSystem.ini』を削除して実行してください。"_s,
                                               QString()}
                                       .join(u"\r\n"_s);
    for (const MessageAnswer atCopyFailure : {MessageAnswer::Ok, MessageAnswer::Cancel}) {
        // Clears the stored card folder, so that each round gets its folder from the dialog again.
        MduValmora::SetCardFolder(QString());
        ProbeOption::Register(nowhere);
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok).answer(atCopyFailure);
        if (atCopyFailure == MessageAnswer::Cancel)
            boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok); // the engine's box, then ours

        MduStartUp::Main();

        // The count depends on the round, so only the two boxes common to both are required here;
        // the final one is then reached with last().
        ASSERT_GE(boxes.shown().size(), 2);
        EXPECT_EQ(boxes.shown()[1].text, copyFailed);
        EXPECT_EQ(boxes.shown()[1].buttons, MessageButtons::OkCancel);
        if (atCopyFailure == MessageAnswer::Cancel) {
            EXPECT_EQ(boxes.shown().last().text, creationFailed);
            EXPECT_EQ(boxes.shown().last().icon, MessageIcon::Critical);
        } else {
            EXPECT_EQ(boxes.shown().size(), 2) << "OK ends at once";
        }
        EXPECT_EQ(MDIFormMain::Instance(), nullptr);
    }
}

// At the first start the user chooses a folder, declines its databases, then leaves the settings
// dialog (Cancel, Escape or its close box) and says yes to "…プログラムを終了します。…保存されません。":
// the program ends there, asking nothing more, and the chosen folder is not kept in the settings.
TEST_F(StartUp, LeavingTheFirstSettingsEndsTheProgramAndKeepsNothing)
{
    const QString leave = u"設定を終えずに閉じると、プログラムを終了します。\r\n入力した内容は保存されません。よろしいですか？"_s;
    const struct {
        const char* way;
        std::function<void(FrmOption&)> leave;
    } ways[] = {
        {"Cancel", [](FrmOption& d) { QTest::mouseClick(d.findChild<QPushButton*>(u"CsCmdCancel"_s), Qt::LeftButton); }},
        {"Escape", [](FrmOption& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](FrmOption& d) { d.close(); }},
    };
    for (const auto& way : ways) {
        const QString chosen = program.path() + u"/Chosen"_s;
        // An earlier round could otherwise leave settings behind, and this round would no longer
        // be a first start.
        QFile::remove(program.file(u"TsSystem.ini"_s)); // a first start: no settings file yet
        ScriptedMessages boxes;
        // The answers are used in the order of the boxes: Ok to the first, Cancel to the creation
        // question, Yes to the question about leaving.
        boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Cancel).answer(MessageAnswer::Yes);
        // Main() does not return while the dialog is open, so the steps are queued beforehand and
        // run once an event loop turns. The captured locals outlive Main(), which makes the
        // references valid.
        QTimer::singleShot(0, [&] {
            FrmOption* dialog = confirmFolder(chosen);
            if (!dialog)
                return;
            way.leave(*dialog);
            // A dialog still open would keep Main() from returning. Rejecting it lets the test
            // reach its checks and fail there instead of hanging.
            if (dialog->isVisible())
                dialog->reject();
        });

        MduStartUp::Main();

        ASSERT_EQ(boxes.shown().size(), 3) << way.way;
        EXPECT_TRUE(boxes.shown()[1].text.contains(u"にはｶｰﾄﾞ管理を行うためのﾃﾞｰﾀﾍﾞｰｽが存在しません。"_s)) << way.way;
        EXPECT_EQ(boxes.shown()[2].text, leave) << way.way;
        EXPECT_EQ(MDIFormMain::Instance(), nullptr) << way.way;
        EXPECT_EQ(MduMain::ReadIniString(u"CardMDBPath"_s, u"Path"_s, program.file(u"TsSystem.ini"_s)), QString())
            << way.way;
        EXPECT_TRUE(existing(chosen, kRootFiles).isEmpty()) << way.way;
        // What this start made is gone: the folder it created and the settings file it wrote.
        EXPECT_FALSE(QFileInfo::exists(chosen)) << way.way;
        EXPECT_FALSE(QFileInfo::exists(program.file(u"TsSystem.ini"_s))) << way.way;
    }
}

// Leaving the first settings removes only what that start made: a folder that was there, or that
// holds a file, and a settings file that was there stay.
TEST_F(StartUp, LeavingTheFirstSettingsKeepsWhatWasThereBefore)
{
    const QString chosen = program.path() + u"/Chosen"_s;
    const struct {
        const char* what;
        // What is there before or during the start; the two flags after these are what must
        // remain. In the last case the start makes the folder itself, but a file is put into it,
        // so the folder stays while the settings file goes.
        bool folderBefore, fileInFolder, settingsBefore;
        bool folderAfter, settingsAfter;
    } cases[] = {
        {"nothing before", false, false, false, false, false},
        {"the folder was there", true, false, false, true, false},
        {"the settings file was there", false, false, true, false, true},
        {"a file put into the made folder", false, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one path and some of them leave the folder or the settings file behind,
        // so both are removed before each case lays out its own.
        QDir(chosen).removeRecursively();
        QFile::remove(program.file(u"TsSystem.ini"_s));
        if (c.folderBefore) {
            ASSERT_TRUE(QDir().mkpath(chosen));
        }
        // Storing a company name is how the settings file comes to exist before the start.
        if (c.settingsBefore)
            MduValmora::SetCompany(u"会社"_s);
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Cancel).answer(MessageAnswer::Yes);
        QTimer::singleShot(0, [&] {
            FrmOption* dialog = confirmFolder(chosen);
            if (!dialog)
                return;
            // The note goes in after the folder was confirmed and before the dialog is left, when
            // the start has already made the folder. An empty file is enough.
            if (c.fileInFolder) {
                QFile note(chosen + u"/note.txt"_s);
                ASSERT_TRUE(note.open(QIODevice::WriteOnly));
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>(u"CsCmdCancel"_s), Qt::LeftButton);
            if (dialog->isVisible())
                dialog->reject();
        });

        MduStartUp::Main();

        EXPECT_EQ(boxes.shown().size(), 3);
        EXPECT_EQ(MDIFormMain::Instance(), nullptr);
        EXPECT_EQ(QFileInfo::exists(chosen), c.folderAfter);
        EXPECT_EQ(QFileInfo::exists(program.file(u"TsSystem.ini"_s)), c.settingsAfter);
        if (c.settingsAfter) {
            // The earlier value must still be readable, so the file has to keep its content and
            // not just its place.
            EXPECT_EQ(MduValmora::GetCompany(), u"会社"_s);
        }
    }
}

// A settings file of the program folder that is no file (a link to nothing, a FIFO, a folder) ends the
// start with one box that names it and why, before anything reads it.
TEST_F(StartUp, ASettingsFileThatIsNoFileIsNamedWithItsCause)
{
    // A ready storage gives the start nothing else to ask, so the single box can be put down to
    // the odd settings file.
    prepareStorage();
    const struct {
        const char* name;
        // Makes the entry at the given path and returns true when the system call succeeded.
        std::function<bool(const QByteArray&)> make;
    } rows[] = {
        {"History.ini", [](const QByteArray& at) { return ::symlink("nowhere", at.constData()) == 0; }},
        {"VR_PRINT.Ini", [](const QByteArray& at) { return ::mkfifo(at.constData(), 0600) == 0; }},
        {"WindowPos.ini", [](const QByteArray& at) { return ::mkdir(at.constData(), 0700) == 0; }},
        {"Code.ini", [](const QByteArray& at) { return ::symlink("nowhere", at.constData()) == 0; }},
        {"Import.ini", [](const QByteArray& at) { return ::mkfifo(at.constData(), 0600) == 0; }},
    };
    // Each round clears its entry at the end, or the next start would meet it too. unlink removes
    // the links and FIFOs and rmdir the folder; the call that does not fit the entry fails without
    // effect.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = program.file(QString::fromLatin1(row.name));
        ASSERT_TRUE(row.make(QFile::encodeName(path)));
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        MduStartUp::Main();
        EXPECT_FALSE(MDIFormMain::Instance());
        ASSERT_EQ(boxes.shown().size(), 1);
        // Only the beginning is compared: the file's name and the cause. What follows the cause is
        // left open.
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(u"「"_s + QString::fromLatin1(row.name)
                                                     + u"」は通常のﾌｧｲﾙではない（ﾘﾝｸ先のないﾘﾝｸ、ﾌｫﾙﾀﾞ、FIFO などの）ため、"_s))
            << boxes.shown()[0].text.toStdString();
        ::unlink(QFile::encodeName(path).constData());
        ::rmdir(QFile::encodeName(path).constData());
    }
}
