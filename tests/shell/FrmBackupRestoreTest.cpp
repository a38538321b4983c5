// The backup and restore dialog driven as a user drives it: the folder checks, the questions,
// the clearing of the destination, the runs and the choices kept in TsSystem.ini.
#include "platform/FolderLock.h"
#include "screens/MduMainForms.h"
#include "shell/FrmBackupRestore.h"
#include "ShellAppSupport.h"
#include "ShiftJisFolder.h"
#include "widgets/InputNote.h"
#include "widgets/NumberEntry.h"
#include "widgets/TextInput.h"

#include "NumberTexts.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Closing line of the refusals for an empty or wrong folder box; the expected texts append it.
const QString kHint = u"『参照』ボタンを使うと設定が簡単です。"_s;
// Base name shared by the files of a backup set. The tests look for it with .LST, with .000 and
// .001 for the pieces, and with .lzh after a restore.
const QString kSet = u"Ts_Valmora_V7"_s;

// Bytes that compression cannot shrink, so the number of pieces follows from the size asked for.
// The fixed seed gives the same bytes on every run, and a shorter result is the beginning of a
// longer one.
QByteArray noise(qsizetype size)
{
    // Leaving the array unfilled is fine because the loop overwrites each byte before it is
    // returned.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(11);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Every file under the folder by its relative path, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Hidden files are listed too, so a leftover dot file makes a comparison fail. Folders are not
    // listed, so an empty one leaves no trace in the map.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Relative keys let the maps of two different folders be compared directly, as the restore
        // test does with source and target.
        files.insert(QDir(folder).relativeFilePath(path), TempDir::read(path));
    }
    return files;
}

// Scripted boxes that also note the progress bar's maximum at each box (0 while it runs busy).
class WatchedMessages : public ScriptedMessages {
public:
    // Not owned. While it is null, -1 is noted instead of a maximum.
    QProgressBar* bar = nullptr;
    QList<int> maxima;

protected:
    MessageAnswer present(const MessageRequest& request) override
    {
        // Noted before the scripted answer is given, so the value is the bar's state while the box
        // is up, and the entries stand in the order of the boxes.
        maxima << (bar ? bar->maximum() : -1);
        return ScriptedMessages::present(request);
    }
};

QStringList texts(const ScriptedMessages& boxes)
{
    QStringList shown;
    for (const MessageRequest& box : boxes.shown())
        shown << box.text;
    return shown;
}

// The result is what Disp returned: 1 after a completed run, 2 when the dialog was cancelled or
// closed.
struct Outcome {
    int result;
    bool stayedOpen; // still shown after the user's acts
};

struct FrmBackupRestoreTest : ProgramTest {
    // By habit of the tests, source is the card to back up, disk holds the set, and target
    // receives a restore.
    TempDir source, disk, target;
    // Held by pointer so that a test can replace it half-way and see what a new dialog reads from
    // the settings.
    std::unique_ptr<FrmBackupRestore> form;

    void SetUp() override
    {
        // The base fixture is set up before the dialog is built, and TearDown goes the other way
        // round, so the dialog never outlives what ProgramTest prepares.
        ProgramTest::SetUp();
        form = std::make_unique<FrmBackupRestore>();
        source.write(u"Terrion.MDB"_s, noise(3000));
        source.write(u"事例メモ.txt"_s, "memo");
    }
    void TearDown() override
    {
        form.reset();
        ProgramTest::TearDown();
    }

    // Shows the dialog; the user acts in it; the dialog is cancelled when it is still open.
    Outcome run(const QString& path, int kind, const std::function<void()>& user)
    {
        bool open = false;
        // Disp returns only once the dialog is closed, so the user's acts must be queued
        // beforehand; they then run inside its event loop. The locals captured by reference are
        // still alive, since this function is waiting in Disp meanwhile.
        QTimer::singleShot(0, [&] {
            user();
            // Must be read before the cancel below, which closes the dialog. Without that cancel a
            // dialog that stayed open would keep Disp from returning, so a refused run ends with
            // result 2.
            open = form->isVisible();
            if (open)
                form->CmdCancel_Click();
        });
        const int result = form->Disp(path, kind);
        return {result, open};
    }
    void setFolders(const QString& from, const QString& to)
    {
        form->Text1(0)->setText(from);
        form->Text1(1)->setText(to);
    }
    // The size is passed as text, exactly as typed, so that tests can also enter full-width digits
    // or no number at all.
    void setOptions(bool divide, const QString& size, bool subDir, bool clear)
    {
        form->Check1()->setChecked(divide);
        form->Text1(2)->setText(size);
        form->ChkOpt(0)->setChecked(subDir);
        form->ChkOpt(1)->setChecked(clear);
    }
    QString ini() const { return program.file(u"TsSystem.ini"_s); }
    QString setting(const QString& key) const { return MduMain::ReadIniString(u"Path"_s, key, ini()); }
    // The whole section as one text: comparing it before and after an act shows that no key was
    // written, whichever it might be.
    QString pathSection() const { return MduMain::ReadIniSection(u"Path"_s, ini()); }
};

} // namespace

TEST_F(FrmBackupRestoreTest, RefusalsComeInOrderAndFocusTheFirstBox)
{
    const QString missing = source.path() + u"/none"_s;
    struct Case {
        int kind;
        QString from, to, text;
    };
    // The rows follow the order of the checks: source empty, source missing, destination empty,
    // destination missing. The last row has both boxes wrong, an empty source and a missing
    // destination, and only the source is reported, under its restore name.
    const QList<Case> cases = {
        {1, u""_s, u""_s, u"バックアップ元\r\n\r\nが未入力です。設定してください。\r\n"_s + kHint},
        {1, missing, u""_s, u"バックアップ元\r\n"_s + missing + u"\r\nに誤りがあります。設定してください。\r\n"_s + kHint},
        {1, source.path(), u""_s, u"バックアップ先\r\n\r\nが未入力です。設定してください。\r\n"_s + kHint},
        {1, source.path(), missing, u"バックアップ先\r\n"_s + missing + u"\r\nに誤りがあります。設定してください。\r\n"_s + kHint},
        {2, u""_s, missing, u"復元元\r\n\r\nが未入力です。設定してください。\r\n"_s + kHint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        bool focused = false;
        const Outcome outcome = run(source.path(), c.kind, [&] {
            setFolders(c.from, c.to);
            // Focus starts in the second box, so finding it in the first proves that the refusal
            // moved it. It goes there even in the rows where the destination is at fault.
            form->Text1(1)->editor()->setFocus();
            form->CmdOK_Click();
            focused = form->focusWidget() == form->Text1(0)->editor();
        });
        EXPECT_EQ(texts(boxes), QStringList{c.text});
        EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Warning);
        EXPECT_EQ(boxes.shown()[0].title, AppPaths::programName());
        EXPECT_TRUE(focused);
        EXPECT_TRUE(outcome.stayedOpen);
        EXPECT_EQ(outcome.result, 2);
    }
    // The dialog was refused and then cancelled in each row, and neither may store the folders.
    EXPECT_EQ(pathSection(), QString());
}

// A restore into a folder whose folder below is held is refused before it starts: by another
// computer, or through a lock file it shares (cp -al) with a card this window holds, which is named.
TEST_F(FrmBackupRestoreTest, ARestoreIntoAFolderAnotherComputerHoldsIsRefused)
{
    const QString below = target.file(u"下"_s), lockBelow = u"下/"_s + FolderLock::FileName;
    const TempDir card;
    const struct {
        const char* what;
        // Returns whatever must stay alive for the lock to remain held during the run; null where
        // the lock file alone is enough.
        std::function<std::shared_ptr<void>()> hold;
        QString why;
    } rows[] = {
        {"another computer",
         [&] {
             // A lock file naming a different host is all it takes to stand for the other
             // computer; no process has to hold it.
             target.write(lockBelow, "user=yamada\nhost=jimusho-pc2\npid=4242\ntime=2026-12-01T09:30:00+09:00\n");
             return std::shared_ptr<void>();
         },
         FolderLock::HeldElsewhereText},
        {"a lock shared with the card this window holds",
         [&] {
             auto own = std::make_shared<FolderLock>(card.path());
             EXPECT_EQ(own->lock(), FolderLock::Result::Taken);
             // link() does not create folders, so the one below must exist first. The hard link
             // gives the card's lock file a second name, which is what cp -al leaves behind.
             QDir().mkpath(below);
             EXPECT_EQ(::link(QFile::encodeName(card.file(FolderLock::FileName)).constData(),
                              QFile::encodeName(target.file(lockBelow)).constData()),
                       0);
             return std::shared_ptr<void>(own);
         },
         FolderLock::sharedLockText(below)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Kept until the end of the row: releasing it earlier would free the card's lock before
        // the restore is tried.
        const auto held = row.hold();
        const QByteArray lock = TempDir::read(target.file(lockBelow));
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        const Outcome outcome = run(target.path(), 2, [&] {
            // The disk folder holds no set, yet the only box is the one about the lock, so the
            // lock is checked before the set is looked for.
            setFolders(disk.path(), target.path());
            form->CmdOK_Click();
        });
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(texts(boxes)[0].endsWith(row.why + u"復元できません。"_s)) << texts(boxes)[0].toStdString();
        EXPECT_TRUE(outcome.stayedOpen);
        // The lock file is still there with the same bytes and nothing has joined it, so the
        // refused restore neither unpacked nor took over anything.
        EXPECT_EQ(filesUnder(target.path()), (QMap<QString, QByteArray>{{lockBelow, lock}}));
        // Clears the name for the next row, since link() fails when the new name already exists.
        ASSERT_TRUE(QFile::remove(target.file(lockBelow)));
    }
}

TEST_F(FrmBackupRestoreTest, ConfirmationNamesTheOptionsAndNoKeepsTheDialog)
{
    struct Case {
        int kind;
        bool subDir, clear;
        QString text;
    };
    // Each ticked option adds its own ※ line, sub-folders before clearing, with one blank line
    // before the group and one after it. With neither ticked the question has no gap.
    const QList<Case> cases = {
        {1, false, false, u"バックアップを実行します。\r\nよろしいですか？"_s},
        {1, true, false, u"バックアップを実行します。\r\n\r\n※サブフォルダもバックアップ対象となります。\r\n\r\nよろしいですか？"_s},
        {1, false, true, u"バックアップを実行します。\r\n\r\n※バックアップ保存先を全て削除してバックアップします。\r\n\r\nよろしいですか？"_s},
        {1, true, true,
         u"バックアップを実行します。\r\n\r\n※サブフォルダもバックアップ対象となります。\r\n"
         u"※バックアップ保存先を全て削除してバックアップします。\r\n\r\nよろしいですか？"_s},
        {2, false, false, u"復元を実行します。\r\nよろしいですか？"_s},
    };
    // Two rows tick the clearing option, so this file is there to be lost if anything were deleted
    // before the question is answered.
    disk.write(u"old.txt"_s, "kept");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::No);
        const Outcome outcome = run(c.kind == 1 ? source.path() : target.path(), c.kind, [&] {
            if (c.kind == 1)
                setFolders(source.path(), disk.path());
            else
                setFolders(disk.path(), target.path());
            form->ChkOpt(0)->setChecked(c.subDir);
            form->ChkOpt(1)->setChecked(c.clear);
            form->CmdOK_Click();
        });
        ASSERT_EQ(texts(boxes), QStringList{c.text});
        EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Question);
        EXPECT_EQ(boxes.shown()[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(boxes.shown()[0].defaultButton, MessageAnswer::No);
        EXPECT_TRUE(outcome.stayedOpen);
    }
    // Checked once after the loop: the file survived and no set file appeared in any of the rows.
    EXPECT_EQ(filesUnder(disk.path()).keys(), QStringList{u"old.txt"_s});
}

TEST_F(FrmBackupRestoreTest, ClearingTheDestinationDeletesOnlyItsOwnFiles)
{
    struct Case {
        MessageAnswer answer;
        bool deleted, backedUp;
    };
    // Yes deletes and backs up, No skips only the deletion, and Cancel gives up both.
    const Case cases[] = {
        {MessageAnswer::Yes, true, true},
        {MessageAnswer::No, false, true},
        {MessageAnswer::Cancel, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        TempDir destination;
        destination.write(u"old.txt"_s, "old");
        // A file one level down, which must survive even the Yes row: clearing takes the files
        // directly in the destination and leaves its sub-folders alone.
        destination.write(u"Sub/inner.txt"_s, "stays");
        ScriptedMessages boxes;
        // The answers go to the start question, the clearing question and the closing box, in that
        // order. Splitting is switched off below, so no disk prompt comes in between to use one
        // up.
        boxes.answer(MessageAnswer::Yes).answer(c.answer).answer(MessageAnswer::Ok);
        const Outcome outcome = run(source.path(), 1, [&] {
            setFolders(source.path(), destination.path());
            setOptions(false, u"1.0"_s, false, true);
            form->CmdOK_Click();
        });
        ASSERT_EQ(boxes.shown().size(), 3);
        EXPECT_EQ(boxes.shown()[1].text, destination.path()
                                             + u"\r\nの中身を削除します。よろしいですか？\r\n"
                                               u"『はい』を押すと削除を実行してバックアップを行います。\r\n"
                                               u"『いいえ』を押すと削除を実行せずにバックアップを行います。\r\n"
                                               u"『キャンセル』を押すと処理を中断します。"_s);
        EXPECT_EQ(boxes.shown()[1].buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(boxes.shown()[1].defaultButton, MessageAnswer::Cancel);
        EXPECT_EQ(boxes.shown()[2].text,
                  c.backedUp ? u"バックアップが完了しました。"_s : u"処理を中断しました。"_s);
        // Cancelling leaves the dialog open, and run then cancels it, hence 2; a finished backup
        // closes the dialog by itself with 1.
        EXPECT_EQ(outcome.result, c.backedUp ? 1 : 2);
        EXPECT_EQ(outcome.stayedOpen, !c.backedUp);
        EXPECT_EQ(QFileInfo::exists(destination.file(u"old.txt"_s)), !c.deleted);
        EXPECT_EQ(TempDir::read(destination.file(u"Sub/inner.txt"_s)), QByteArray("stays"));
        EXPECT_EQ(QFileInfo::exists(destination.file(kSet + u".LST"_s)), c.backedUp);
    }
}

TEST_F(FrmBackupRestoreTest, ClearingNeverDeletesTheFolderToBackUp)
{
    source.write(u"Sub/inner.txt"_s, "inner");
    const ShiftJisFolder named(source.path());   // a sub-folder named by another system in Shift_JIS
    ASSERT_TRUE(named.made() && named.write("keep.txt", "keep"));
    // Taken after both sub-folders are made, so that the comparison at the end covers them as
    // well.
    const auto before = filesUnder(source.path());
    struct Case {
        QString to;
        bool subDir;
    };
    // The same folder, the same with a trailing slash, a sub-folder, and a sub-folder whose name
    // is raw Shift_JIS bytes. Comparing the paths as plain text would catch only the first.
    const Case cases[] = {{source.path(), false}, {source.path() + u"/"_s, true}, {source.file(u"Sub"_s), true},
                          {named.path(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        ScriptedMessages boxes;
        // One answer is enough because the refusal comes in place of the start question, not after
        // it.
        boxes.answer(MessageAnswer::Ok);
        bool focused = false;
        const Outcome outcome = run(source.path(), 1, [&] {
            setFolders(source.path(), c.to);
            setOptions(false, u"1.0"_s, c.subDir, true);
            form->CmdOK_Click();
            // Here the focus goes to the destination box, unlike the refusals of empty or missing
            // folders, which go to the first.
            focused = form->focusWidget() == form->Text1(1)->editor();
        });
        EXPECT_EQ(texts(boxes), QStringList{u"バックアップ保存先がバックアップするフォルダと同じか、その中にあるため、\r\n"
                                            u"保存先を削除してバックアップを行うことはできません。"_s});
        EXPECT_TRUE(focused);
        EXPECT_TRUE(outcome.stayedOpen);
    }
    EXPECT_EQ(filesUnder(source.path()), before);
    // Read through the raw-byte name, so this file is checked without relying on how its folder's
    // name turns into a QString.
    EXPECT_EQ(named.read("keep.txt"), "keep");
}

TEST_F(FrmBackupRestoreTest, BackupThenRestoreKeepTheChoices)
{
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
    const Outcome backup = run(source.path(), 1, [&] {
        form->Text1(1)->setText(disk.path());
        // Splitting is on, but the source holds only 3004 bytes, far below 1.44 MB. The set fits
        // in one piece, no disk prompt comes, and two answers are enough.
        setOptions(true, u"1.44"_s, false, false);
        form->CmdOK_Click();
    });
    EXPECT_EQ(backup.result, 1);
    EXPECT_FALSE(backup.stayedOpen);
    EXPECT_EQ(boxes.shown().last().text, u"バックアップが完了しました。"_s);
    EXPECT_EQ(boxes.shown().last().icon, MessageIcon::Information);
    // The choices are stored as text, with the ticks as 1 or 0. The restore keys must read empty,
    // because a backup stores only its own folders.
    const QMap<QString, QString> expected{{u"BackupMoto"_s, source.path()}, {u"BackupSaki"_s, disk.path()},
                                          {u"Divide"_s, u"1"_s},           {u"DivideSize"_s, u"1.44"_s},
                                          {u"SubDir"_s, u"0"_s},           {u"ClearDir"_s, u"0"_s},
                                          {u"RestoreMoto"_s, u""_s},       {u"RestoreSaki"_s, u""_s}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(setting(it.key()), it.value()) << it.key().toStdString();

    // A new dialog, so nothing typed for the backup carries over into the restore.
    form = std::make_unique<FrmBackupRestore>();
    target.write(u"old.txt"_s, "replaced by the set");
    boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
    const Outcome restore = run(target.path(), 2, [&] {
        // Only the source is typed in; the destination box is filled from the path given to Disp.
        form->Text1(0)->setText(disk.path());
        form->CmdOK_Click();
    });
    EXPECT_EQ(restore.result, 1);
    EXPECT_EQ(boxes.shown().last().text, u"復元が完了しました。"_s);
    QMap<QString, QByteArray> restored = filesUnder(target.path());
    // The restore leaves the joined archive in the destination. It is not part of the card, so it
    // is taken out before comparing.
    restored.remove(kSet + u".lzh"_s);
    // The source has no old.txt, so equality also proves that the restore removed the one lying in
    // the target.
    EXPECT_EQ(restored, filesUnder(source.path()));
    EXPECT_EQ(setting(u"RestoreMoto"_s), disk.path());
    EXPECT_EQ(setting(u"RestoreSaki"_s), target.path());
    // The restore stored its own folders under other keys and left the backup's destination as it
    // was.
    EXPECT_EQ(setting(u"BackupSaki"_s), disk.path());

    // a destination that does not exist yet is created
    form = std::make_unique<FrmBackupRestore>();
    // Two levels are missing here, new and Card, so the restore has to create the whole path and
    // not just the last folder.
    const QString fresh = target.file(u"new/Card"_s);
    boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
    const Outcome created = run(fresh, 2, [&] {
        form->Text1(0)->setText(disk.path());
        form->CmdOK_Click();
    });
    EXPECT_EQ(created.result, 1);
    EXPECT_EQ(boxes.shown().last().text, u"復元が完了しました。"_s);
    restored = filesUnder(fresh);
    restored.remove(kSet + u".lzh"_s);
    EXPECT_EQ(restored, filesUnder(source.path()));
}

TEST_F(FrmBackupRestoreTest, ControlsShowTheStoredChoicesOrTheDefaults)
{
    struct Case {
        int kind;
        QList<std::pair<QString, QString>> stored;
        QStringList boxes; // Text1(0..2); the size box only for a backup
        QList<bool> checks; // Check1, ChkOpt(0), ChkOpt(1)
    };
    // A stored size is shown with one decimal: 1.44 appears as 1.4 and 2 as 2.0. For a restore the
    // destination is the path passed in, so the stored /elsewhere is not shown.
    const QList<Case> cases = {
        // a new installation: the home folder, split into pieces of 1.0 MB
        {1, {}, {u"/cards/A"_s, QDir::homePath(), u"1.0"_s}, {true, false, false}},
        {1,
         {{u"BackupSaki"_s, u"/media/usb"_s}, {u"Divide"_s, u"0"_s}, {u"DivideSize"_s, u"1.44"_s},
          {u"SubDir"_s, u"1"_s}, {u"ClearDir"_s, u"1"_s}},
         {u"/cards/A"_s, u"/media/usb"_s, u"1.4"_s}, {false, true, true}},
        {1, {{u"DivideSize"_s, u"2"_s}, {u"Divide"_s, u"1"_s}}, {u"/cards/A"_s, QDir::homePath(), u"2.0"_s},
         {true, false, false}},
        {2, {}, {QDir::homePath(), u"/cards/A"_s}, {}},
        {2, {{u"RestoreMoto"_s, u"/media/usb"_s}, {u"RestoreSaki"_s, u"/elsewhere"_s}}, {u"/media/usb"_s, u"/cards/A"_s}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxes.join(u" | "_s).toStdString());
        // Each row starts from no settings file, otherwise keys stored for an earlier row would
        // hide the defaults.
        QFile::remove(ini());
        for (const auto& [key, value] : c.stored)
            MduMain::WriteIniString(u"Path"_s, key, ini(), value);
        // Read after the row's own keys are written, so the comparison at the end sees only what
        // the dialog itself changes.
        const QString before = pathSection();
        QStringList shown;
        QList<bool> checks;
        bool optionsShown = false;
        QString title, caption, label0, label1;
        const Outcome outcome = run(u"/cards/A"_s, c.kind, [&] {
            for (int i = 0; i < c.boxes.size(); ++i)
                shown << form->Text1(i)->text();
            if (c.kind == 1)
                checks = {form->Check1()->isChecked(), form->ChkOpt(0)->isChecked(), form->ChkOpt(1)->isChecked()};
            // Must be read while the dialog is open, because a child of a hidden window reports
            // itself as not visible whatever its own state.
            optionsShown = form->findChild<QGroupBox*>(u"Frame1"_s)->isVisible();
            title = form->windowTitle();
            caption = form->findChild<QLabel*>(u"PanTitle"_s)->text();
            label0 = form->findChild<QLabel*>(u"LblTitle(0)"_s)->text();
            label1 = form->findChild<QLabel*>(u"LblTitle(1)"_s)->text();
        });
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(checks, c.checks);
        EXPECT_EQ(optionsShown, c.kind == 1);
        EXPECT_EQ(title, c.kind == 1 ? u"バックアップ"_s : u"復元"_s);
        EXPECT_EQ(caption, title);
        EXPECT_EQ(label0, c.kind == 1 ? u"バックアップするフォルダ："_s : u"復元ﾃﾞｰﾀの入っているフォルダ："_s);
        EXPECT_EQ(label1, c.kind == 1 ? u"バックアップ保存先："_s : u"復元先フォルダ："_s);
        EXPECT_EQ(outcome.result, 2);
        EXPECT_EQ(pathSection(), before); // closing writes nothing
    }
}

TEST_F(FrmBackupRestoreTest, PieceSizeComesFromTheSizeBoxOnlyWhenSplitting)
{
    // 0.1 MB is 100000 or 104857 bytes, depending on how a megabyte is counted. Either way 150000
    // bytes need more than one piece and less than two full ones.
    source.write(u"Terrion.MDB"_s, noise(150000)); // incompressible: two pieces of 0.1 MB
    struct Case {
        bool divide;
        QString size;
        int pieces;
    };
    // Full-width ０．１ is read like 0.1. With splitting off the size box is ignored, even when it
    // says abc, and a size of 0 with splitting on gives a single piece.
    const Case cases[] = {
        {true, u"0.1"_s, 2}, {true, u"０．１"_s, 2}, {false, u"0.1"_s, 1}, {false, u"abc"_s, 1}, {true, u"0"_s, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(((c.divide ? u"divide "_s : u"whole "_s) + c.size).toStdString());
        TempDir destination;
        WatchedMessages boxes;
        boxes.bar = form->ProgressBar1();
        boxes.answer(MessageAnswer::Yes);
        // Only a second piece brings the prompt for the next disk, between the start question and
        // the completion box, so it needs an answer of its own.
        if (c.pieces == 2)
            boxes.answer(MessageAnswer::Ok);
        boxes.answer(MessageAnswer::Ok);
        const Outcome outcome = run(source.path(), 1, [&] {
            form->Text1(1)->setText(destination.path());
            setOptions(c.divide, c.size, false, false);
            form->CmdOK_Click();
        });
        EXPECT_EQ(outcome.result, 1);
        EXPECT_EQ(QFileInfo::exists(destination.file(kSet + u".001"_s)), c.pieces == 2);
        EXPECT_TRUE(QFileInfo::exists(destination.file(kSet + u".000"_s)));
        // Busy while the run asks for the next disk, back to rest before the completion box.
        EXPECT_EQ(boxes.maxima.size(), c.pieces + 1);
        // With a single piece, entry 1 is already the completion box, where the bar is at rest.
        if (c.pieces == 2) {
            EXPECT_EQ(boxes.maxima[1], 0);
        }
        EXPECT_NE(boxes.maxima.last(), 0);
        // The size is stored as typed, not as read: full-width digits stay full-width, and an
        // ignored abc is kept too.
        EXPECT_EQ(setting(u"DivideSize"_s), c.size);
        EXPECT_EQ(setting(u"Divide"_s), c.divide ? u"1"_s : u"0"_s);
    }
}

// With splitting on, the size box is read by the number rule: a text it refuses (or none) is
// refused beside the box before any question, and the dialog stays with nothing written.
TEST_F(FrmBackupRestoreTest, APieceSizeThatIsNoNumberIsRefusedBesideItsBox)
{
    // The range given here must agree with the one the size box applies, which the note further
    // down spells out as 0.00 to 99999.00 MB with two decimals.
    const NumberRange pieceMB{0, 99999, 2, NumberUnit::Megabytes};
    // The shared table is copied so that texts refused only in this context can be added to it: an
    // empty box, letters, a negative size and a percentage.
    std::vector<number_texts::Case> cases(std::begin(number_texts::kCases), std::end(number_texts::kCases));
    cases.push_back({QString(), std::nullopt});
    cases.push_back({u"abc"_s, std::nullopt});
    cases.push_back({u"-1"_s, std::nullopt});
    cases.push_back({u"5%"_s, std::nullopt}); // a percent is no size
    for (const number_texts::Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Texts that are numbers go only through the reader, because in the dialog an accepted one
        // would start a backup. A number above the maximum, such as 100000, must still be refused.
        if (c.value) { // read as the number cells read it, within the box's range
            const NumberEntry::Reading read = NumberEntry::read(c.text, pieceMB);
            EXPECT_EQ(read.verdict, *c.value <= pieceMB.maximum ? NumberEntry::Reading::Number : NumberEntry::Reading::Refused);
            continue;
        }
        TempDir destination;
        ScriptedMessages boxes; // no question comes
        const QString before = pathSection();
        // Removes a note left by an earlier row, so the text read below can only come from this
        // one.
        InputNote::hide();
        QString note;
        QRect noteAt, box;
        const Outcome outcome = run(source.path(), 1, [&] {
            form->Text1(1)->setText(destination.path());
            setOptions(true, c.text, false, false);
            form->CmdOK_Click();
            note = InputNote::text();
            noteAt = InputNote::geometry();
            // Turned into screen coordinates, so that it can be compared with the note's own
            // rectangle.
            box = QRect(form->Text1(2)->mapToGlobal(QPoint()), form->Text1(2)->size());
            EXPECT_EQ(form->focusWidget(), form->Text1(2)->editor());
        });
        EXPECT_TRUE(outcome.stayedOpen);
        EXPECT_EQ(outcome.result, 2);
        EXPECT_TRUE(boxes.shown().isEmpty());
        EXPECT_TRUE(note.endsWith(u"入力できるのは 0.00～99999.00 の数値（単位：MB、小数 2 桁まで）です。"_s)) << note.toStdString();
        EXPECT_FALSE(noteAt.isEmpty());
        EXPECT_FALSE(noteAt.intersects(box)) << "beside the box, not over it";
        EXPECT_EQ(pathSection(), before);
        // No first piece exists, so the refusal came before anything was written to the
        // destination.
        EXPECT_FALSE(QFileInfo::exists(destination.file(kSet + u".000"_s)));
    }
}

// Left holding a text that is no size, the size box refuses it at once, as a number box does:
// the note beside it names the unit, and the box keeps the size it had.
TEST_F(FrmBackupRestoreTest, ASizeBoxLeftHoldingNoSizeRefusesItBesideItself)
{
    for (const QString& typed : {u"5%"_s, u"abc"_s}) {
        SCOPED_TRACE(typed.toStdString());
        QString note, kept;
        run(source.path(), 1, [&] {
            form->Check1()->setChecked(true);
            const QString before = form->Text1(2)->text();
            InputNote::hide();
            auto* line = qobject_cast<QLineEdit*>(form->Text1(2)->editor());
            // A failed ASSERT returns only from this callback; run still cancels the dialog, so
            // the test does not hang.
            ASSERT_NE(line, nullptr);
            form->activateWindow();
            // Focus changes reach a widget only in the active window. Without this wait, moving to
            // another box might not count as leaving the size box.
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            line->setFocus();
            // Selecting the old size makes the typed text replace it instead of being added to it.
            line->selectAll();
            QTest::keyClicks(line, typed);
            // Leaving is what triggers the check here; OK is never pressed.
            form->Text1(0)->editor()->setFocus(); // leaves the box
            QCoreApplication::processEvents();
            note = InputNote::text();
            kept = form->Text1(2)->text();
            EXPECT_EQ(kept, before);
        });
        EXPECT_TRUE(note.contains(u"単位：MB"_s)) << note.toStdString();
        EXPECT_FALSE(kept.isEmpty());
    }
}

TEST_F(FrmBackupRestoreTest, FailedRunsKeepTheDialogAndWriteNothing)
{
    TempDir empty;
    // The folder is not quite empty: it holds a sub-folder without files, which still counts as
    // nothing to back up.
    QDir(empty.path()).mkdir(u"Sub"_s);
    // Large enough to need a second piece at 0.1 MB, which brings up the disk prompt that the
    // second case cancels.
    source.write(u"Terrion.MDB"_s, noise(150000));
    struct Case {
        const char* what;
        int kind;
        QString from, to;
        bool divide;
        QList<MessageAnswer> answers;
        QString lastText; // empty: no box after the confirmation
    };
    // A backup without files ends silently after the Yes. A cancelled disk prompt is followed by a
    // box saying the files were not made correctly, and a missing set by one naming the .LST that
    // was looked for.
    const QList<Case> cases = {
        {"nothing to back up", 1, empty.path(), disk.path(), false, {MessageAnswer::Yes}, u""_s},
        {"disk prompt cancelled", 1, source.path(), disk.path(), true,
         {MessageAnswer::Yes, MessageAnswer::Cancel, MessageAnswer::Ok}, u"バックアップファイルは正しく作成されませんでした。"_s},
        {"no set to restore", 2, empty.path(), target.path(), false, {MessageAnswer::Yes, MessageAnswer::Ok},
         empty.file(kSet + u".LST"_s) + u" にはバックアップファイルは存在しないか、１枚目のディスクではありません！"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages boxes;
        for (MessageAnswer answer : c.answers)
            boxes.answer(answer);
        // The destination is passed for both kinds. For a backup it first lands in the source box,
        // and setFolders then replaces it.
        const Outcome outcome = run(c.to, c.kind, [&] {
            setFolders(c.from, c.to);
            if (c.kind == 1)
                setOptions(c.divide, u"0.1"_s, false, false);
            form->CmdOK_Click();
        });
        EXPECT_EQ(boxes.shown().size(), c.answers.size());
        // Calling last() on an empty list is undefined, so a run that showed no box is left to the
        // count check above.
        if (!c.lastText.isEmpty() && !boxes.shown().isEmpty()) {
            EXPECT_EQ(boxes.shown().last().text, c.lastText);
        }
        EXPECT_TRUE(outcome.stayedOpen);
        EXPECT_EQ(outcome.result, 2);
        // A failed run must also take the bar out of its busy state, in which the maximum is 0.
        EXPECT_EQ(form->ProgressBar1()->maximum(), 100);
        // The start question was answered with Yes in each case, so the choices are stored only
        // after a run that succeeds.
        EXPECT_EQ(pathSection(), QString());
    }
}

TEST_F(FrmBackupRestoreTest, ClosingOrAnotherKindReturnsWithoutRun)
{
    ScriptedMessages boxes; // any box fails the test
    QWidget* loaded = MduMain::CreateFormByName(u"FrmBackupRestore"_s);
    ASSERT_NE(qobject_cast<FrmBackupRestore*>(loaded), nullptr);
    // Kinds next to the valid 1 and 2. Disp is called directly and not through run, because it
    // returns 0 at once without showing the dialog, and acts queued for it would find nothing
    // open.
    for (int kind : {0, 3}) {
        int result = -1;
        // Called by name through the meta-object, which fails unless Disp is invokable with
        // exactly these argument types.
        ASSERT_TRUE(QMetaObject::invokeMethod(loaded, "Disp", Q_RETURN_ARG(int, result), Q_ARG(QString, source.path()),
                                              Q_ARG(int, kind)));
        EXPECT_EQ(result, 0) << kind;
        EXPECT_FALSE(loaded->isVisible());
    }
    MduMain::UnloadFormInstance(loaded);

    for (int kind : {1, 2}) {
        for (bool closeBox : {false, true}) {
            const Outcome outcome = run(target.path(), kind, [&] {
                // Closing the window must count the same as the cancel button: both give 2.
                if (closeBox)
                    form->close();
                else
                    form->CmdCancel_Click();
            });
            EXPECT_FALSE(outcome.stayedOpen);
            EXPECT_EQ(outcome.result, 2) << kind << closeBox;
        }
    }
    // None of these ways out may even create the settings file.
    EXPECT_FALSE(QFileInfo::exists(ini()));
}

TEST_F(FrmBackupRestoreTest, FolderButtonsStartAtTheBoxAndReplaceIt)
{
    ScriptedFileDialogs choosers;
    // The empty second answer is a chooser the user cancelled, which must leave the box as it was.
    choosers.answer(u"/media/usb"_s).answer(QString());
    QStringList seen;
    run(source.path(), 1, [&] {
        form->CmdGetFolder_Click(1);
        form->CmdGetFolder_Click(0);
        seen << form->Text1(0)->text() << form->Text1(1)->text();
    });
    ASSERT_EQ(choosers.requests().size(), 2);
    // Requests stand in the order of the clicks: first the destination, whose box shows the home
    // folder because nothing is stored, then the source, whose box shows the path given to Disp.
    EXPECT_EQ(choosers.requests()[0].folder, QDir::homePath());
    EXPECT_EQ(choosers.requests()[1].folder, source.path());
    EXPECT_EQ(seen, (QStringList{source.path(), u"/media/usb"_s}));
}

// A destination another system named in Shift_JIS (データ), chosen in the folder chooser: its box
// shows it as its text, which names it back, so the set is written there and its folder is kept
// in the settings as that text.
TEST_F(FrmBackupRestoreTest, AFolderNamedInShiftJisShowsAsItsTextAndTheSetGoesThere)
{
    const ShiftJisFolder named(disk.path(), "\x83\x66\x81\x5B\x83\x5E");
    ASSERT_TRUE(named.made());
    ScriptedFileDialogs choosers;
    // The chooser hands back the path in the form ShiftJisFolder gives it, while the box must show
    // the readable text instead.
    choosers.answer(named.path());
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
    QString shown;
    const Outcome backup = run(source.path(), 1, [&] {
        form->CmdGetFolder_Click(1);
        shown = form->Text1(1)->text();
        setOptions(false, u"1.0"_s, false, false);
        form->CmdOK_Click();
    });
    EXPECT_EQ(shown, disk.path() + u"/データ"_s);
    EXPECT_EQ(backup.result, 1);
    // Looked up through the raw-byte folder, so a set written into a second folder, newly made
    // under the text データ, would not pass.
    EXPECT_FALSE(named.read((kSet + u".LST"_s).toLatin1()).isNull());
    EXPECT_EQ(setting(u"BackupSaki"_s), shown);
}
