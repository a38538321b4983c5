// The card browser's commands on folders: copy and paste with their names for copies, delete into
// the trash, rename in place, compact, backup and restore through the dialog, the sheets by land
// category.
#include "BrowserFixture.h"
#include "ShiftJisFolder.h"
#include "platform/FolderLock.h"
#include "screens/MduMainForms.h"
#include "shell/ClickPanel.h"
#include "UserTrash.h"
#include "platform/Cp932.h"
#include "widgets/TextInput.h"

#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <unistd.h>

namespace {

// Reads the application's clipboard afresh on each call, so a check sees what the last command or
// setText left there.
QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// The base Browser is built before the members, so the program folder already exists when trash is
// made inside it, and both are in place before SetUp starts anything.
struct BrowserCommands : Browser {
    // The user's home and data folder, and so the trash, inside the test's program folder.
    Trash trash{program, program.file(u".local/share"_s)};

    QStringList trashFiles() const { return trash.files(); }

    void SetUp() override
    {
        Browser::SetUp();
        // The clipboard belongs to the application and outlives a fixture: a path left by an
        // earlier test in the same process would count as a folder to paste.
        QGuiApplication::clipboard()->clear();
    }
    // Each node keeps its folder's path as user data of column 0, apart from the shown name. With
    // no current item the key is an empty string, which equals no folder path.
    QString keyOfCurrent() const
    {
        const QTreeWidgetItem* current = tree()->currentItem();
        return current ? current->data(0, Qt::UserRole).toString() : QString();
    }
    // The texts come in the order the boxes were shown, so comparing the whole list checks their
    // number and order as well as their words.
    QStringList texts(const ScriptedMessages& boxes) const
    {
        QStringList shown;
        for (const MessageRequest& box : boxes.shown())
            shown << box.text;
        return shown;
    }
    // The loop condition tests the parent first, so a key without a node gives an empty list, the
    // same as a folder without children.
    QStringList childTexts(const QString& key) const
    {
        QStringList names;
        const QTreeWidgetItem* parent = node(key);
        for (int i = 0; parent && i < parent->childCount(); ++i)
            names << parent->child(i)->text(0);
        return names;
    }
};

// A test-only backup and restore dialog answering Disp with a chosen result.
class ProbeBackupRestore : public QWidget {
    Q_OBJECT
public:
    // Invokable, so that it can be called by name through the meta-object on a dialog known only
    // as a QWidget. It opens nothing: it notes the arguments and returns the set result at once.
    Q_INVOKABLE int Disp(const QString& folder, int kind)
    {
        calls().append({folder, kind});
        return result();
    }
    // Static, because the registered factory makes the dialog and the test never holds the
    // instance. The list lasts as long as the process, so a test clears it before counting.
    static QList<std::pair<QString, int>>& calls()
    {
        static QList<std::pair<QString, int>> list;
        return list;
    }
    // Set before the command runs; the test uses 1 for a finished backup or restore and 2 for a
    // dialog closed without one.
    static int& result()
    {
        static int value = 2;
        return value;
    }
};

} // namespace

// One copy command serves four pastes. The rows build on each other: each paste beside the source
// leaves a copy, so the next needs another name, while the card folder has no "Plain" yet and the
// name stays as it is.
TEST_F(BrowserCommands, PastedCopiesTakeFreeNames)
{
    start();
    select(plain());
    command(u"ID_EDIT_COPY"_s);
    EXPECT_EQ(clipboardText(), plain());

    // Written after the copy command, yet expected in every copy: the command notes which folder
    // to copy, and its files are read only when pasting.
    program.write(u"Dat/Plain/資料/メモ.txt"_s, "memo");
    const struct {
        QString into;
        QString made;
    } cases[] = {
        {dat(), dat() + u"/コピー～Plain"_s},
        {dat(), dat() + u"/コピー～1Plain"_s},
        {dat(), dat() + u"/コピー～2Plain"_s},
        {card(), card() + u"/Plain"_s},
    };
    for (const auto& c : cases) {
        // A paste makes the new copy the current folder, so the target is selected again for each
        // row.
        select(c.into);
        command(u"ID_EDIT_PASTE"_s);
        EXPECT_EQ(TempDir::read(c.made + u"/資料/メモ.txt"_s), "memo") << c.made.toStdString();
        EXPECT_EQ(browser->CurrentFolder(), c.made);
        ASSERT_TRUE(tree()->currentItem());
        EXPECT_EQ(keyOfCurrent(), c.made) << "the tree was rebuilt with the copy selected";
        EXPECT_EQ(pane(), u"new"_s);
    }
    // The source still has its file after four pastes: they copy and do not move.
    EXPECT_EQ(TempDir::read(plain() + u"/資料/メモ.txt"_s), "memo");
}

// A folder another system named in Shift_JIS (データ) goes on the clipboard as its text, which any
// program reads, and that text pastes a copy of the folder itself.
TEST_F(BrowserCommands, AFolderNamedInShiftJisIsCopiedAsItsText)
{
    // These bytes are not valid UTF-8, since 83 cannot begin a character there, so an ordinary
    // conversion of the name to text and back would lose them.
    const QByteArray name = "\x83\x66\x81\x5B\x83\x5E";
    const ShiftJisFolder named(dat(), name);
    ASSERT_TRUE(named.made() && named.write("memo.txt", "memo"));
    start();
    select(named.path());
    command(u"ID_EDIT_COPY"_s);
    EXPECT_EQ(clipboardText(), dat() + u"/データ"_s);
    select(card());
    command(u"ID_EDIT_PASTE"_s);
    // Compared as the bytes on disk: a copy named in UTF-8 would show the same text in the tree,
    // and only the bytes tell that the name was kept.
    EXPECT_EQ(NativeName::encode(browser->CurrentFolder()), NativeName::encode(card()) + '/' + name);
    EXPECT_EQ(ShiftJisFolder(card(), name).read("memo.txt"), "memo");
}

TEST_F(BrowserCommands, CopyAndPasteRefusals)
{
    start();
    ScriptedMessages boxes;
    // Six answers for six refusals: one copy, two pastes before the loop and three in it.
    for (int i = 0; i < 6; ++i)
        boxes.answer(MessageAnswer::Ok);

    // The refused copy must leave both the clipboard and the browser's own note of a copied folder
    // empty; the next paste relies on that.
    select(storage.path());
    command(u"ID_EDIT_COPY"_s);
    EXPECT_TRUE(clipboardText().isEmpty());

    command(u"ID_EDIT_PASTE"_s); // nothing on the clipboard, nothing copied
    QGuiApplication::clipboard()->setText(plain());
    // The target is the same as in the paste before, but now there is a folder to paste, so the
    // refusal is about the target. With nothing to paste, the missing folder is reported first.
    command(u"ID_EDIT_PASTE"_s); // into the card-storage folder

    // The subfolders are listed before the three pastes, so that a folder made under whatever name
    // would show as a difference.
    const QStringList before = QDir(dat()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    select(dat());
    // Three ways to name no folder: text that is no path, a path where nothing exists, and empty
    // text.
    for (const QString& text : {u"ただの文字"_s, dat() + u"/無い"_s, QString()}) {
        QGuiApplication::clipboard()->setText(text);
        command(u"ID_EDIT_PASTE"_s);
    }
    EXPECT_EQ(QDir(dat()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), before) << "no folder, nothing pasted";
    const QString nothing = u"貼り付けるﾌｫﾙﾀﾞがありません。\r\nﾂﾘｰでﾌｫﾙﾀﾞを選んで「ｺﾋﾟｰ」してから、貼り付けてください。"_s;
    EXPECT_EQ(texts(boxes), (QStringList{u"ｶｰﾄﾞ保管ﾌｫﾙﾀﾞはｺﾋﾟｰできません。"_s, nothing, u"ｶｰﾄﾞ保管ﾌｫﾙﾀﾞに貼り付けできません。"_s,
                                         nothing, nothing, nothing}));
}

// A folder copied in the browser pastes whatever another program did to the clipboard meanwhile
// (emptied it, put other text there); a folder path another program put there pastes too.
TEST_F(BrowserCommands, ACopiedFolderPastesWhateverTheClipboardHoldsMeanwhile)
{
    program.write(u"Dat/Plain/メモ.txt"_s, "memo");
    program.write(u"Dat/Other/メモ.txt"_s, "other");
    start();
    select(plain());
    command(u"ID_EDIT_COPY"_s);
    // One copy of Plain serves all rows. In the first three the clipboard names no folder, so the
    // copied one is pasted, each time under the next free name; in the last the clipboard's path
    // wins over the copied folder, and Other gets its first copy name.
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        QString made;
        QByteArray memo;
    } rows[] = {
        {"emptied", [] { QGuiApplication::clipboard()->clear(); }, dat() + u"/コピー～Plain"_s, "memo"},
        {"an image", [] { QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32)); }, dat() + u"/コピー～1Plain"_s, "memo"},
        {"other text", [] { QGuiApplication::clipboard()->setText(u"ただの文字"_s); }, dat() + u"/コピー～2Plain"_s, "memo"},
        {"another folder's path", [&] { QGuiApplication::clipboard()->setText(dat() + u"/Other"_s); }, dat() + u"/コピー～Other"_s, "other"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.meanwhile();
        // The paste before made its copy the current folder; without this the next copy would land
        // inside it.
        select(dat());
        // No answer is scripted, as none of these pastes should show a box.
        ScriptedMessages none;
        command(u"ID_EDIT_PASTE"_s);
        EXPECT_EQ(TempDir::read(row.made + u"/メモ.txt"_s), row.memo);
        EXPECT_EQ(browser->CurrentFolder(), row.made);
    }
}

// A folder copied into the data root while the browser runs shows at once; one made deeper shows
// when its parent is opened again, and on F5, which keeps the current folder.
TEST_F(BrowserCommands, FoldersMadeMeanwhileShowInTheTree)
{
    start();
    select(plain());
    ASSERT_TRUE(QDir().mkpath(dat() + u"/持込"_s));
    // The wait runs the event loop, without which the notice of the new folder could not reach the
    // browser.
    EXPECT_TRUE(QTest::qWaitFor([&] { return node(dat() + u"/持込"_s) != nullptr; })) << "the data root is watched";
    ASSERT_TRUE(QDir().mkpath(plain() + u"/資料"_s));
    QTreeWidgetItem* parent = node(plain());
    ASSERT_TRUE(parent);
    // Closed first, because expanding an item that is already open changes nothing and would not
    // make the browser read the folder.
    parent->setExpanded(false);
    parent->setExpanded(true);
    EXPECT_TRUE(node(plain() + u"/資料"_s)) << "an opened folder is read again";
    // One folder is added and another removed before the same key press, so F5 has to drop stale
    // nodes as well as add new ones.
    ASSERT_TRUE(QDir().mkpath(partial() + u"/奥"_s) && QDir().rmdir(dat() + u"/持込"_s));
    QTest::keyClick(tree(), Qt::Key_F5);
    EXPECT_TRUE(node(partial() + u"/奥"_s)) << "F5 reads the whole tree again";
    EXPECT_FALSE(node(dat() + u"/持込"_s));
    EXPECT_EQ(keyOfCurrent(), plain());
}

TEST_F(BrowserCommands, CopyFromAnotherControlTakesItsSelectedText)
{
    start();
    auto* edit = new QLineEdit(u"関東事務所"_s, browser);
    edit->show();
    // The copy command goes by the control with the focus; without this the tree's folder would be
    // copied instead of the text.
    edit->setFocus();
    // Two characters from position 0: 関東 out of 関東事務所.
    edit->setSelection(0, 2);
    command(u"ID_EDIT_COPY"_s);
    EXPECT_EQ(clipboardText(), u"関東"_s);
}

TEST_F(BrowserCommands, DeleteMovesTheFolderToTheTrashAndOpensANeighbour)
{
    for (const QString& name : {u"A"_s, u"B"_s, u"C"_s})
        ASSERT_TRUE(QDir().mkpath(plain() + u"/"_s + name));
    start();
    ScriptedMessages boxes;

    // Cancelling the question changes nothing.
    select(plain() + u"/B"_s);
    // The No is used up by this first question; each later deletion queues its own Yes.
    boxes.answer(MessageAnswer::No);
    command(u"ID_EDIT_CUT"_s);
    EXPECT_TRUE(MduMain::IsFolder(plain() + u"/B"_s));
    EXPECT_EQ(childTexts(plain()), (QStringList{u"A"_s, u"B"_s, u"C"_s}));

    // The rows run in turn on what is left: from A, B, C deleting B opens C; from A, C nothing
    // follows C, so A opens; A alone has no sibling, so the parent opens.
    const struct {
        QString deleted;
        QString next; // the next sibling, else the previous one, else the parent
    } cases[] = {
        {plain() + u"/B"_s, plain() + u"/C"_s},
        {plain() + u"/C"_s, plain() + u"/A"_s},
        {plain() + u"/A"_s, plain()},
    };
    for (const auto& c : cases) {
        select(c.deleted);
        boxes.answer(MessageAnswer::Yes);
        command(u"ID_EDIT_CUT"_s);
        EXPECT_FALSE(QFileInfo::exists(c.deleted)) << c.deleted.toStdString();
        EXPECT_FALSE(node(c.deleted)) << "its node is gone";
        EXPECT_EQ(keyOfCurrent(), c.next);
        EXPECT_EQ(browser->CurrentFolder(), c.next);
    }
    // Deleted in the order B, C, A, but expected here in order of name.
    EXPECT_EQ(trashFiles(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(texts(boxes).value(0), u"「B」をごみ箱に移動しますか？"_s);
}

TEST_F(BrowserCommands, TopFoldersAndTheCardStorageStay)
{
    start();
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    // Both folders at the top of the tree are refused with the same words, the data root as well
    // as the card storage.
    for (const QString& key : {dat(), storage.path()}) {
        select(key);
        command(u"ID_EDIT_CUT"_s);
    }
    select(storage.path());
    command(u"ID_EDIT_RENAME"_s);
    EXPECT_EQ(texts(boxes), (QStringList{u"最上位のﾌｫﾙﾀﾞは削除できません。"_s, u"最上位のﾌｫﾙﾀﾞは削除できません。"_s,
                                         u"ｶｰﾄﾞ保管ﾌｫﾙﾀﾞは名前の変更できません。"_s}));
    EXPECT_TRUE(MduMain::IsFolder(dat()) && MduMain::IsFolder(storage.path()));
    EXPECT_TRUE(trashFiles().isEmpty());

    // Without the focus in the tree the delete does nothing.
    select(plain());
    // Plain stays selected while a button takes the focus, so it is the focus alone that stops the
    // command.
    child(u"CmdNewData"_s)->setFocus();
    command(u"ID_EDIT_CUT"_s);
    EXPECT_TRUE(MduMain::IsFolder(plain()));
}

TEST_F(BrowserCommands, RenameMovesTheFolderOrKeepsTheOldName)
{
    program.write(u"Dat/Plain/下/メモ.txt"_s, "memo");
    ASSERT_TRUE(QDir().mkpath(dat() + u"/既存"_s));
    start();

    // The length limit counts bytes, not characters: あ takes 3 bytes in UTF-8, so 86 of them make
    // 258, over the 255 allowed, and the 85 used further down make exactly 255.
    const struct {
        QString text;
        QString message; // empty: renamed
    } refused[] = {
        {u"a\\b"_s, u"フォルダ名中に『\\』を指定することはできません。"_s},
        {u"a/b"_s, u"フォルダ名中に『/』を指定することはできません。"_s},
        {u"既存"_s, u"既存 は既に存在しますので指定できません。"_s},
        {QString(86, u'あ'), u"「"_s + QString(86, u'あ') + u"」は名前が長すぎる（255ﾊﾞｲﾄを超える）ため、名前を変更できません。"_s},
    };
    for (const auto& c : refused) {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        select(plain());
        rename(c.text);
        EXPECT_EQ(texts(boxes), QStringList{c.message});
        // The node's text is checked besides the folder, since the editor has already put the
        // refused name into the tree and it must be taken back.
        EXPECT_EQ(node(plain())->text(0), u"Plain"_s) << c.text.toStdString();
        EXPECT_TRUE(MduMain::IsFolder(plain()));
    }

    select(plain());
    rename(u"Plain"_s); // unchanged: nothing
    EXPECT_TRUE(MduMain::IsFolder(plain()));

    rename(QString(85, u'あ'));   // 255 bytes: a name the file system takes
    EXPECT_TRUE(MduMain::IsFolder(dat() + u'/' + QString(85, u'あ')));
    // Starts from the long name just given, without selecting again: the renamed node stays the
    // current one.
    rename(u"調査"_s);
    const QString renamed = dat() + u"/調査"_s;
    EXPECT_FALSE(QFileInfo::exists(plain()));
    EXPECT_EQ(TempDir::read(renamed + u"/下/メモ.txt"_s), "memo");
    ASSERT_TRUE(node(renamed));
    EXPECT_EQ(node(renamed)->text(0), u"調査"_s);
    EXPECT_TRUE(node(renamed + u"/下"_s)) << "the nodes below take the new path";
    EXPECT_EQ(browser->CurrentFolder(), renamed);
    EXPECT_EQ(label(u"LblNewPath"_s), renamed);
    EXPECT_EQ(menu()->MenuPath(), renamed);

    // Opening the lower node shows that its stored path was rewritten too; with the old path the
    // click would lead to a folder that is gone.
    click(renamed + u"/下"_s);
    EXPECT_EQ(browser->CurrentFolder(), renamed + u"/下"_s);
}

// A folder below holds the lock of another computer's window: the folder stays where it is; a
// copy carries no lock; the lock of this window moves with its folder when renamed.
TEST_F(BrowserCommands, FoldersOthersHoldStayAndNoCopyCarriesALock)
{
    // The lock lies one level below the folder the commands act on, so they have to search the
    // folders beneath it.
    const QString held = u"Dat/Plain/下/"_s + FolderLock::FileName;
    program.write(held, "user=yamada\nhost=jimusho-pc2\npid=4242\ntime=2026-12-01T09:30:00+09:00\n");
    start();
    select(plain());
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
        command(u"ID_EDIT_CUT"_s);
        rename(u"調査"_s);
        ASSERT_EQ(boxes.shown().size(), 2);
        // Only the ending is compared, which tells the refused deletion from the refused rename.
        EXPECT_TRUE(texts(boxes)[0].endsWith(u"編集中のため、削除できません。"_s)) << texts(boxes)[0].toStdString();
        EXPECT_TRUE(texts(boxes)[1].endsWith(u"編集中のため、名前を変更できません。"_s)) << texts(boxes)[1].toStdString();
    }
    EXPECT_TRUE(MduMain::IsFolder(plain()));
    EXPECT_EQ(node(plain())->text(0), u"Plain"_s);

    select(plain());
    command(u"ID_EDIT_COPY"_s);
    select(card());
    command(u"ID_EDIT_PASTE"_s);
    EXPECT_TRUE(MduMain::IsFolder(card() + u"/Plain/下"_s));
    // The folder that held the lock is copied, its lock file is not; with it the copy would seem
    // to be in use by the other computer.
    EXPECT_FALSE(QFileInfo::exists(card() + u"/Plain/下/"_s + FolderLock::FileName));

    // With the other computer's lock gone, the only lock left under Plain is the one this window
    // holds on its open folder, and that does not stop the rename.
    ASSERT_TRUE(QFile::remove(program.file(held)));
    select(plain());
    rename(u"調査"_s);
    // The lock is found under the new path with this process's id, so it moved along with the
    // folder.
    EXPECT_EQ(FolderLock(dat() + u"/調査"_s).holder()->pid, qint64(QCoreApplication::applicationPid()));
    EXPECT_EQ(browser->CurrentFolder(), dat() + u"/調査"_s);

    // A second name of this window's lock (ln) leaves the lock this window's own: the rename goes on.
    ASSERT_TRUE(QDir().mkpath(program.file(u"リンク"_s)));
    // A hard link is a second name for the same file, so the lock now has two links, one of them
    // outside the folder to be renamed. link returns 0 on success.
    ASSERT_EQ(::link(QFile::encodeName(dat() + u"/調査/"_s + FolderLock::FileName).constData(),
                     QFile::encodeName(program.file(u"リンク/"_s) + FolderLock::FileName).constData()),
              0);
    {
        ScriptedMessages none;
        rename(u"評価"_s);
    }
    EXPECT_EQ(browser->CurrentFolder(), dat() + u"/評価"_s);
    // Both conditions matter: the lock is at the new path, and despite its second name it still
    // counts as this process's own.
    EXPECT_EQ(FolderLock::heldBy(dat() + u"/評価"_s), FolderLock::Holder::ThisProcess);
}

TEST_F(BrowserCommands, NewFolderStartsEditingItsName)
{
    start();
    select(plain());
    // The signal is sent directly, so the test does not depend on where the panel lies or on a
    // mouse event reaching it.
    emit child<ClickPanel>(u"sspTool0"_s)->clicked();
    // While a name is edited the tree holds a line edit as its child; finding one shows that
    // editing started without a further command.
    auto* editor = tree()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), u"新しいフォルダ"_s);
    editor->setText(u"現地調査"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegate queues the commit after Return, so pending events must run before the
    // folder has its new name.
    QCoreApplication::processEvents();
    EXPECT_TRUE(MduMain::IsFolder(plain() + u"/現地調査"_s));
    EXPECT_FALSE(QFileInfo::exists(plain() + u"/新しいフォルダ"_s));
    EXPECT_EQ(browser->CurrentFolder(), plain() + u"/現地調査"_s);
}

TEST_F(BrowserCommands, CompactWorksOnEveryDatabaseOfTheFolder)
{
    // A database with space to give back, beside the card's own, under a lower-case extension.
    const QString extra = card() + u"/extra.mdb"_s;
    {
        // 200 rows of 500 characters, 100,000 in all, are written and then deleted: the rows are
        // gone but the file keeps their space, which is what compacting gives back.
        dao::DatabasePtr db = dao::Database::create(extra);
        db->execute(u"CREATE TABLE T (V TEXT)"_s);
        for (int i = 0; i < 200; ++i)
            db->execute(u"INSERT INTO T VALUES (?)"_s, {Variant(QString(500, u'x'))});
        db->execute(u"DELETE FROM T"_s);
        // Closed before the size is taken and the command runs, so that this connection neither
        // holds back writes nor keeps the file in use.
        db->close();
    }
    const qint64 before = QFileInfo(extra).size();
    start();
    click(card());
    ScriptedMessages boxes;
    // Refused first: the unchanged size shows that nothing is compacted before the question is
    // answered.
    boxes.answer(MessageAnswer::No);
    command(u"ID_FILE_COMPACT"_s);
    EXPECT_EQ(QFileInfo(extra).size(), before);

    boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
    command(u"ID_FILE_COMPACT"_s);
    // The table is empty, so nearly all of the file is free space; a quarter leaves room for the
    // file's own fixed parts.
    EXPECT_LT(QFileInfo(extra).size(), before / 4);
    // Two questions, the first answered No and the second Yes, then the report, which is why the
    // report is at index 2.
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[0].text, u"指定したﾌｫﾙﾀﾞ\r\n"_s + card() + u"\r\nにあるﾃﾞｰﾀに対して修復と最適化を実行します。\r\nよろしいですか？"_s);
    EXPECT_EQ(boxes.shown()[0].defaultButton, MessageAnswer::No);
    EXPECT_EQ(boxes.shown()[2].text, u"修復と最適を実行しました。"_s);
    EXPECT_TRUE(MduStartUp::IsCardFolder(card())) << "the card's databases still open";
}

TEST_F(BrowserCommands, BackupAndRestoreOpenTheDialogAndReadTheTreeAgainAfterSuccess)
{
    // The form is registered by name with a factory, so the browser's own commands make the probe
    // instead of the real dialog.
    MduMain::RegisterForm(u"FrmBackupRestore"_s, [] { return new ProbeBackupRestore; });
    ProbeBackupRestore::calls().clear();
    start();
    select(plain());
    // Made after the browser read the tree, so its node appears only if the tree is read again: it
    // serves as the sign for both results below.
    ASSERT_TRUE(QDir().mkpath(dat() + u"/後から"_s));

    ProbeBackupRestore::result() = 2;
    command(u"ID_TOOL_BACKUP"_s);
    EXPECT_FALSE(node(dat() + u"/後から"_s)) << "closed without a backup: the tree stays";

    ProbeBackupRestore::result() = 1;
    command(u"ID_TOOL_RESTOR"_s);
    EXPECT_TRUE(node(dat() + u"/後から"_s)) << "after a restore the browser starts anew";
    // Both calls carry the selected folder; the second value tells backup, 1, from restore, 2.
    EXPECT_EQ(ProbeBackupRestore::calls(), (QList<std::pair<QString, int>>{{plain(), 1}, {plain(), 2}}));
    // The folder open before the restore is kept in the history, so the fresh start comes back to
    // it.
    EXPECT_EQ(MduValmora::GetHistoryPath(), plain());

    // A dialog that cannot take the call.
    MduMain::RegisterForm(u"FrmBackupRestore"_s, [] { return new QWidget; });
    // A plain QWidget has no Disp to invoke; the failed call must end in a message to the user.
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    command(u"ID_TOOL_BACKUP"_s);
    EXPECT_EQ(texts(boxes), QStringList{u"ﾊﾞｯｸｱｯﾌﾟに失敗しました。もう一度やり直してみてください。"_s});
}

TEST_F(BrowserCommands, SheetsByLandCategoryNeedANeighbourhood)
{
    ProbeScreen::Register(u"FrmBaishuKakaku"_s, false);
    ProbeScreen::Register(u"FrmChosei"_s, false);
    // The probe's calls are shared by tests in the process, so they are cleared before being
    // counted.
    ProbeScreen::calls().clear();
    start();
    click(card());
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
        command(u"ID_OPTION_01"_s);
        command(u"ID_OPTION_02"_s);
        EXPECT_EQ(texts(boxes), (QStringList{
                                    u"買収地価格調書（分類明細）を行うには『近隣地域』が必要です。\r\n『近隣地域登録』を行ってください。"_s,
                                    u"土地価格調整内訳表（分類明細）を行うには『近隣地域』が必要です。\r\n『近隣地域登録』を行ってください。"_s}));
    }
    {
        // A single row in T_JYOKYO is enough for the same command to go through; the browser was
        // already open, so the table must be looked at when the command runs.
        dao::DatabasePtr db = dao::Database::open(card() + u"/Terrion.MDB"_s);
        db->execute(u"INSERT INTO T_JYOKYO (F_CODE) VALUES (1)"_s);
        db->close();
    }
    command(u"ID_OPTION_02"_s);
    // One call in all: the two refused commands opened no screen.
    ASSERT_EQ(ProbeScreen::calls().size(), 1);
    EXPECT_EQ(ProbeScreen::calls()[0].form, u"FrmChosei"_s);
    EXPECT_EQ(ProbeScreen::calls()[0].folder, card());
    EXPECT_EQ(ProbeScreen::calls()[0].mode, 1);
    // The browser is out of sight by the time the screen opens.
    EXPECT_FALSE(ProbeScreen::calls()[0].openerVisible);
}

#include "BrowserCommandsTest.moc"

// A copy pasted beside its folder takes the name "コピー～" + name in the name's own encoding (a
// Shift_JIS name stays Shift_JIS), cut by whole characters to fit a name's 255 bytes.
TEST_F(BrowserCommands, ACopyBesideItsFolderIsNamedInOneEncodingWithin255Bytes)
{
    const QByteArray sjis = "\x83\x66\x81\x5B\x83\x5E";   // データ
    const ShiftJisFolder named(dat(), sjis);
    ASSERT_TRUE(named.made() && named.write("memo.txt", "memo"));
    const QString longName = QString(83, u'あ');   // 249 bytes
    program.write(u"Dat/"_s + longName + u"/memo.txt"_s, "memo");
    start();
    // The prefix is 4 characters. In Shift_JIS that is 8 bytes before the 6 of the name, well
    // within the limit. In UTF-8 it is 12, which with 249 makes 261; 81 of the 83 characters fit,
    // 12 + 243 = 255, and one more would make 258.
    const struct {
        const char* what;
        QString folder;
        QByteArray made;   // the copy's name
    } rows[] = {
        {"Shift_JIS", named.path(), Cp932::encode(u"コピー～"_s) + sjis},
        {"249 bytes", dat() + u'/' + longName, (u"コピー～"_s + QString(81, u'あ')).toUtf8()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        select(row.folder);
        command(u"ID_EDIT_COPY"_s);
        select(dat());
        command(u"ID_EDIT_PASTE"_s);
        // Compared as bytes, because both the encoding and the length limit concern the name on
        // disk, which the shown text does not reveal.
        EXPECT_EQ(NativeName::encode(browser->CurrentFolder()), NativeName::encode(dat()) + '/' + row.made);
        // Asked through NativeName, which turns the path into the bytes on disk, so a Shift_JIS
        // folder is found as well as a UTF-8 one.
        EXPECT_TRUE(NativeName::exists(browser->CurrentFolder() + u"/memo.txt"_s)) << "the copy holds the file";
    }
}
