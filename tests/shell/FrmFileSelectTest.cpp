// The card browser: its tree, the four states of its right pane, the folder opening with upgrade
// and master cache, the view settings, the data-root change and the screens it opens.
#include "BrowserFixture.h"
#include "records/RecordAccess.h"
#include "records/MduTBL.h"
#include "shell/ClickPanel.h"
#include "shell/FrmFileSelect.h"
#include "shell/PanMenu.h"
#include "widgets/TextInput.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTemporaryDir>

namespace {

// Guidance for the data root while the tree does not have the focus. It writes the root folder in
// half-width kana and the long text uses full-width, so the two cannot be taken for each other.
const QString kShortGuide = u"ﾙｰﾄﾌｫﾙﾀﾞにはﾃﾞｰﾀを作成することはできません。\r\n"
                            "『ﾌｫﾙﾀﾞ』を作成してから作業を開始してください。\r\n"
                            "\r\n"
                            "初めてご使用される方は『カード保管フォルダ』をクリックして\r\n"
                            "マスタの整備を行ってください。特に都道府県・市区町村の登録を忘れないようにしてください。"_s;
// Only the first line is held here, so the long guidance is compared with startsWith and not for
// equality.
const QString kLongGuideStart = u"ルートフォルダにはデータを作成することはできません。\r\n"_s;
const QString kRootMissing = u"設定されていたﾙｰﾄﾌｫﾙﾀﾞが存在しません。設定しなおしてください。"_s;

void execute(const QString& dbPath, const QString& sql, const QList<Variant>& params = {})
{
    // Opened and closed within the call, so these helpers leave no connection behind. The screen
    // test below counts the databases open in the card's folder and expects none.
    dao::DatabasePtr db = dao::Database::open(dbPath);
    db->execute(sql, params);
    db->close();
}

Variant scalar(const QString& dbPath, const QString& sql)
{
    dao::DatabasePtr db = dao::Database::open(dbPath);
    auto rs = db->openSnapshot(sql);
    // Takes the first field of the first row, whatever its name is. The value is held in a local
    // before the recordset and the database are closed.
    const Variant value = RecordAccess::Field(*rs, rs->fieldNames().value(0));
    rs->close();
    db->close();
    return value;
}

} // namespace

TEST_F(Browser, FourStatesOfTheRightPane)
{
    start();
    QList<int> all;
    for (int i = 0; i < PanMenu::PanelCount; ++i)
        all << i;

    browser->OpenFolder(dat(), FrmFileSelect::Ordinary);
    EXPECT_EQ(pane(), u"caption"_s);
    EXPECT_EQ(label(u"PanRightCaption"_s), kShortGuide);

    // Both folders must lead to the offer of new data, the partly filled one just like the plain
    // one. The caption must be emptied too, because the data root opened before had set it.
    for (const QString& folder : {plain(), partial()}) {
        browser->OpenFolder(folder, FrmFileSelect::Ordinary);
        EXPECT_EQ(pane(), u"new"_s) << folder.toStdString();
        EXPECT_EQ(label(u"LblNewPath"_s), folder);
        EXPECT_TRUE(label(u"PanRightCaption"_s).isEmpty());
    }

    browser->OpenFolder(card(), FrmFileSelect::Ordinary);
    EXPECT_EQ(pane(), u"menu"_s);
    EXPECT_EQ(menu()->MenuPath(), card());
    EXPECT_TRUE(child(u"PanInfo"_s)->isVisible());
    EXPECT_FALSE(child(u"PanGuide"_s)->isVisible());
    EXPECT_EQ(label(u"LblJitenDate"_s), u"令和06年04月01日"_s);
    EXPECT_EQ(label(u"LblJimushoName"_s), u"関東事務所"_s);
    EXPECT_EQ(label(u"LblRosenName"_s), u"国道１号"_s);
    EXPECT_EQ(label(u"LblKoujiKasho"_s), u"横浜市"_s);
    EXPECT_EQ(label(u"LblKoujiBango"_s), u"第１号"_s);
    EXPECT_EQ(enabledPanels(), all);
    EXPECT_TRUE(menu()->sspMenu(27)->isVisible());

    // Asked as an ordinary folder, the card-storage folder still opens as such.
    browser->OpenFolder(storage.path(), FrmFileSelect::Ordinary);
    // The card opened just before had filled the title labels. That order is what gives the check
    // for an empty date its meaning.
    EXPECT_EQ(pane(), u"menu"_s);
    EXPECT_TRUE(child(u"PanGuide"_s)->isVisible());
    EXPECT_FALSE(child(u"PanInfo"_s)->isVisible());
    // Only seven panels stay enabled here, against all of them for a card.
    EXPECT_EQ(enabledPanels(), (QList<int>{1, 6, 7, 9, 10, 11, 25}));
    EXPECT_EQ(label(u"LblJitenDate"_s), QString()) << "the title information is cleared";
}

TEST_F(Browser, TreeOfTheDataRootWithTheCardStorageNode)
{
    start();
    // Asserted because topLevelItem() gives null for an index out of range, and both nodes are
    // used below without a further check.
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    QTreeWidgetItem* root = tree()->topLevelItem(0);
    EXPECT_EQ(root->text(0), dat());
    EXPECT_TRUE(root->isExpanded());
    QStringList children;
    // An item shows the folder's short name and keeps its full path under Qt::UserRole. Joining
    // the two as "name=path" checks both, and the order of the children, in one comparison.
    for (int i = 0; i < root->childCount(); ++i)
        children << root->child(i)->text(0) + u"="_s + root->child(i)->data(0, Qt::UserRole).toString();
    EXPECT_EQ(children, (QStringList{u"Card1="_s + card(), u"Partial="_s + partial(), u"Plain="_s + plain()}));
    EXPECT_EQ(tree()->topLevelItem(1)->text(0), u"ｶｰﾄﾞ保管ﾌｫﾙﾀﾞ"_s);
    EXPECT_EQ(tree()->topLevelItem(1)->data(0, Qt::UserRole).toString(), storage.path());

    auto* newFolder = child<ClickPanel>(u"sspTool0"_s);
    // The storage folder is clicked before the card, so the new-folder tool is seen to go off and
    // then to come on again.
    click(storage.path());
    EXPECT_FALSE(newFolder->isEnabled()) << "no folders inside the card-storage folder";
    EXPECT_TRUE(child(u"PanGuide"_s)->isVisible());
    click(card());
    EXPECT_TRUE(newFolder->isEnabled());
    EXPECT_EQ(browser->CurrentFolder(), card());
    // The last folder is stored as soon as a node is clicked, not only when the browser closes.
    EXPECT_EQ(MduValmora::GetHistoryPath(), card());
    EXPECT_EQ(label(u"LblJimushoName"_s), u"関東事務所"_s);
}

TEST_F(Browser, StartsAtTheLastFolderOrElseAtTheDataRoot)
{
    // The browser looks up the last folder while it starts, so the path has to be stored before
    // start().
    MduValmora::SetHistoryPath(card());
    start();
    EXPECT_EQ(tree()->currentItem()->data(0, Qt::UserRole).toString(), card());
    EXPECT_EQ(browser->CurrentFolder(), card());
    EXPECT_EQ(pane(), u"menu"_s);
    // Everything is unloaded between the halves, so the second start() builds a new browser that
    // reads the changed path.
    unloadEverything();

    // The stored folder does not exist, so the browser falls back to the data root and shows its
    // caption.
    MduValmora::SetHistoryPath(dat() + u"/Deleted"_s);
    start();
    EXPECT_EQ(tree()->currentItem()->data(0, Qt::UserRole).toString(), dat());
    EXPECT_EQ(browser->CurrentFolder(), dat());
    EXPECT_EQ(pane(), u"caption"_s);
    EXPECT_EQ(label(u"PanRightCaption"_s), kShortGuide);
    // Once the window is active the tree has the focus on the root: the long guidance.
    MDIFormMain::Instance()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(MDIFormMain::Instance()));
    EXPECT_TRUE(tree()->hasFocus());
    EXPECT_TRUE(label(u"PanRightCaption"_s).startsWith(kLongGuideStart));
}

TEST_F(Browser, AMissingDataRootAsksForAnother)
{
    TempDir other;
    ASSERT_TRUE(QDir().mkpath(other.file(u"Sub"_s)));
    MduValmora::SetRootPath(dat() + u"/Gone"_s);
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        ScriptedFileDialogs chooser;
        chooser.answer(other.path());
        start();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, kRootMissing);
        // value(0) gives an empty request when the chooser was never opened, so the comparison
        // fails and the test does not read past the end of the list.
        EXPECT_EQ(chooser.requests().value(0).folder, dat() + u"/Gone"_s);
    }
    EXPECT_EQ(MduValmora::GetRootPath(), other.path());
    EXPECT_EQ(tree()->topLevelItem(0)->data(0, Qt::UserRole).toString(), other.path());
    EXPECT_EQ(tree()->topLevelItem(0)->child(0)->text(0), u"Sub"_s);
    EXPECT_EQ(label(u"PanRightCaption"_s), kShortGuide);
    unloadEverything();

    // Cancelled while no usable root is set: the warning that the program needs one.
    MduValmora::SetRootPath(dat() + u"/Gone"_s);
    ScriptedMessages boxes;
    // Two boxes are expected this time: first the message that the root does not exist, then the
    // warning after the chooser was cancelled.
    boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    ScriptedFileDialogs chooser;
    chooser.answer(QString());
    start();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, u"ﾙｰﾄﾌｫﾙﾀﾞが設定されていない状態で\r\nｱﾌﾟﾘｹｰｼｮﾝを実行しないで下さい。\r\n"
                                     "必ずﾙｰﾄﾌｫﾙﾀﾞの設定を行ってください。\r\n"_s);
    // Cancelling leaves the unusable path stored as it was.
    EXPECT_EQ(MduValmora::GetRootPath(), dat() + u"/Gone"_s);
}

TEST_F(Browser, ChangingTheRootKeepsTheCurrentFolder)
{
    MduValmora::SetHistoryPath(card());
    start();
    TempDir other;
    ScriptedFileDialogs chooser;
    chooser.answer(other.path());
    browser->TBar_ToolClick(u"ID_TOOL_ROOTCHANGE"_s);
    EXPECT_EQ(chooser.requests().value(0).folder, dat());
    EXPECT_EQ(MduValmora::GetRootPath(), other.path());
    EXPECT_EQ(tree()->topLevelItem(0)->data(0, Qt::UserRole).toString(), other.path());
    EXPECT_EQ(pane(), u"caption"_s);
    EXPECT_EQ(label(u"PanRightCaption"_s), kShortGuide);
    // The pane now shows the new root's caption, yet the current folder is still the card, which
    // lies outside that root.
    EXPECT_EQ(browser->CurrentFolder(), card());

    chooser.answer(QString()); // a usable root is set: cancelling says nothing
    browser->TBar_ToolClick(u"ID_TOOL_ROOTCHANGE"_s);
    EXPECT_EQ(MduValmora::GetRootPath(), other.path());
}

TEST_F(Browser, OpeningAFolderUpgradesItAndLoadsItsMasters)
{
    start();
    const QString terrion = card() + u"/Terrion.MDB"_s;
    // Changed after start(), so the upgrade and the loading of the masters can only come from the
    // click below. The card is set to version 7.1.0 and must come out with major number 2025.
    execute(terrion, u"UPDATE T_VER SET F_MAJOR = 7, F_MINOR = 1, F_REVISION = 0"_s);
    // The name is put into this card's own master file only, so finding it in the cache proves
    // which file the cache was filled from.
    execute(card() + u"/Mst.MDB"_s, u"UPDATE T_KEN SET F_NAME = ? WHERE F_DISPCODE = 13"_s, {Variant(u"試験都"_s)});

    click(card());
    EXPECT_EQ(scalar(terrion, u"SELECT F_MAJOR FROM T_VER"_s).toLong(), 2025) << "the card was upgraded";
    EXPECT_EQ(MduTBL::GetKenName(13), u"試験都"_s) << "the card's masters are in the cache";
    EXPECT_EQ(MainFrame::SBarMsg(), QString());
}

TEST_F(Browser, ScreensOpenForTheMenuFolderAndReloadTheCardWhenTheyShouldOnClosing)
{
    // The list of calls is shared by the whole program, so calls left by another test are dropped
    // first.
    ProbeScreen::calls().clear();
    // The flag given for each screen agrees with the reloads column of the cases below: true for
    // FrmTitle, false for FrmJyokyo.
    ProbeScreen::Register(u"FrmTitle"_s, true);
    ProbeScreen::Register(u"FrmJyokyo"_s, false);
    MduValmora::SetHistoryPath(card());
    start();

    const struct {
        int panel;
        QString form;
        bool reloads;
    } cases[] = {{0, u"FrmTitle"_s, true}, {3, u"FrmJyokyo"_s, false}};
    int office = 0;
    for (const auto& c : cases) {
        menu()->sspMenu_Click(c.panel);
        ASSERT_EQ(ProbeScreen::calls().size(), 1) << c.form.toStdString();
        // Taken out of the list, so the next round can again expect exactly one call.
        const DispCall call = ProbeScreen::calls().takeFirst();
        EXPECT_EQ(call.form, c.form);
        EXPECT_EQ(call.opener, browser.data());
        EXPECT_EQ(call.folder, card());
        EXPECT_FALSE(call.openerVisible);
        // The browser must have closed the card's databases by the time a screen opens on the same
        // folder.
        EXPECT_EQ(call.databasesOpenInFolder, 0);
        EXPECT_FALSE(browser->isVisible());

        // The screen changes the title, then goes home.
        const QString name = u"事務所%1"_s.arg(++office);
        execute(card() + u"/Terrion.MDB"_s, u"UPDATE T_TITLE SET F_JIMUSHO_NAME = ?"_s, {Variant(name)});
        auto* screen = MDIFormMain::Instance()->findChild<ProbeScreen*>();
        ASSERT_TRUE(screen);
        screen->close();
        EXPECT_TRUE(browser->isVisible());
        EXPECT_EQ(label(u"LblJimushoName"_s) == name, c.reloads) << c.form.toStdString();
        // Gets rid of the closed screen, as findChild() in the next round could otherwise return
        // the old one.
        runDeferredDeletes();
    }
}

TEST_F(Browser, CommandsWithoutAHandlerSayTheirId)
{
    start();
    for (const QString& id : {u"ID_FILE_HOME"_s, u"ID_FILE_SAVE"_s, u"ID_EDIT_SELECT"_s, u"ID_DATA_IO"_s}) {
        // A new script for each command keeps the expected count at one box per id.
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        browser->TBar_ToolClick(id);
        ASSERT_EQ(boxes.shown().size(), 1) << id.toStdString();
        EXPECT_EQ(boxes.shown()[0].text, u"[ "_s + id + u" ] が存在しません！"_s);
        EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Critical);
    }
    ScriptedMessages none;
    browser->TBar_ToolClick(u"ID_HELP_CONTENTS"_s);
}

TEST_F(Browser, ExitAsksFirst)
{
    start();
    // The guarded pointer turns null when the window is deleted, so the test can ask about a
    // window that may be gone.
    QPointer<MDIFormMain> main = MDIFormMain::Instance();
    ScriptedMessages boxes;
    // The first exit command is answered with No and leaves the window open; the second, answered
    // with Yes, ends it.
    boxes.answer(MessageAnswer::No).answer(MessageAnswer::Yes);
    browser->TBar_ToolClick(u"ID_FILE_EXIT"_s);
    EXPECT_TRUE(main->isVisible());
    browser->TBar_ToolClick(u"ID_FILE_EXIT"_s);
    runDeferredDeletes();
    EXPECT_TRUE(main.isNull());
    EXPECT_EQ(boxes.shown().size(), 2) << "the close from the command does not ask again";
}

TEST_F(Browser, ClosingStoresTheLastFolderAndTheViewSettings)
{
    start();
    click(partial());
    child<TextInput>(u"ImTxtSearchFolder"_s)->setText(u"Card"_s);
    child<TextInput>(u"ImTxtSearchValue"_s)->setText(u"関東"_s);
    // The settings below are read only after the window is gone, so they must have been stored on
    // the way out.
    MainFrame::UnloadMain();
    runDeferredDeletes();

    EXPECT_EQ(MduValmora::GetHistoryPath(), partial());
    EXPECT_EQ(MduValmora::GetRootPath(), dat());
    EXPECT_EQ(MduValmora::GetViewMode(), u"1"_s);
    EXPECT_EQ(MduValmora::GetSearchFolder(), u"Card"_s);
    EXPECT_EQ(MduValmora::GetSearchValue(), u"関東"_s);
    EXPECT_EQ(MduValmora::GetSearchPlace(), dat()) << "an empty place became the data root";
}

// A new folder goes into the selected folder, or beside a selected card (a card holds no
// folders); the new card is made in the new folder.
TEST_F(Browser, NewFolderAndNewCard)
{
    // With the plain name and (1) already taken in this folder, the next free name is (2). The
    // data root has neither, so the folder made there gets the name without a number.
    ASSERT_TRUE(QDir().mkpath(plain() + u"/新しいフォルダ"_s) && QDir().mkpath(plain() + u"/新しいフォルダ(1)"_s));
    start();
    const struct {
        QString selected, made, parent;
    } cases[] = {
        {card(), dat() + u"/新しいフォルダ"_s, dat()},
        {plain(), plain() + u"/新しいフォルダ(2)"_s, plain()},
    };
    for (const auto& c : cases) {
        click(c.selected);
        emit child<ClickPanel>(u"sspTool0"_s)->clicked();
        EXPECT_TRUE(MduMain::IsFolder(c.made));
        EXPECT_EQ(browser->CurrentFolder(), c.made);
        EXPECT_EQ(tree()->currentItem()->data(0, Qt::UserRole).toString(), c.made);
        // For the selected card the parent is the data root, so the new node is a sibling of the
        // card. For the plain folder the parent is the folder itself.
        EXPECT_EQ(tree()->currentItem()->parent()->data(0, Qt::UserRole).toString(), c.parent);
        EXPECT_EQ(pane(), u"new"_s);
    }
    EXPECT_TRUE(QDir(card()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) << "nothing made inside the card";

    // The folder made in the last round is still current, so the card must be made in
    // cases[1].made.
    child<QPushButton>(u"CmdNewData"_s)->click();
    EXPECT_TRUE(MduStartUp::IsCardFolder(cases[1].made));
    EXPECT_EQ(pane(), u"menu"_s);
    EXPECT_FALSE(child(u"PanNewMsg"_s)->isVisible());
}

// Pictures of the four states.
TEST_F(Browser, PicturesOfTheFourStates)
{
    start();
    MDIFormMain* main = MDIFormMain::Instance();
    // A maximized window would not keep the fixed size, so its state is reset before the resize.
    main->setWindowState(Qt::WindowNoState);
    main->resize(1280, 880);
    // The directory and the pictures in it are removed when the test ends.
    const QTemporaryDir shots;
    const std::pair<QString, QString> states[] = {
        {u"1-data-root"_s, dat()}, {u"2-new-data"_s, plain()}, {u"3-card-menu"_s, card()},
        {u"4-card-storage"_s, storage.path()}};
    QList<QImage> pictures;
    for (const auto& [name, folder] : states) {
        click(folder);
        // Lets pending layout and paint events run, so the picture shows the state just opened.
        QApplication::processEvents();
        pictures << main->grab().toImage();
        EXPECT_TRUE(pictures.last().save(shots.filePath(name + u".png"_s)));
    }
    // Starts at 1 and compares each picture with the one before it, three comparisons for the four
    // states.
    for (qsizetype i = 1; i < pictures.size(); ++i)
        EXPECT_NE(pictures[i], pictures[i - 1]) << "each state looks different";
}
