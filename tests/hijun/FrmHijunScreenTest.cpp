// The registration screen as a whole: its modes, single-item mode, the toolbar and closing.
#include "FrmHijunFixture.h"
#include "records/RecordAccess.h"

#include "platform/MessageService.h"
#include "screens/ClaSpread.h"
#include "screens/MduMainForms.h"

#include <QSplitter>

namespace {

const QString kRanks[] = {u"優る"_s, u"やや優る"_s, u"普通"_s, u"やや劣る"_s, u"劣る"_s};

// A stored comparison-table item of the card-storage folder: 幅員 of 表A with five ranks.
qint32 addStoredWidthItem(const HijunDb& db, qint32 keta, qint32 hasu)
{
    // No matrix cells are stored, so any T_KAKUSA rows a test finds later were written by the
    // screen.
    const qint32 code = db.addItem(ItemKey{}, keta, hasu);
    const double differences[] = {10, 5, 0, -5, -10};
    for (int r = 1; r <= 5; ++r)
        db.addRank(code, r, kRanks[r - 1], differences[r - 1]);
    return code;
}

qint32 count(const dao::DatabasePtr& db, const QString& table, qint32 parent)
{
    // A table name cannot be bound as a parameter, so it is put into the text while the code is
    // bound. COUNT(*) gives a row even when nothing matches, so no eof check is needed.
    auto rs = db->openSnapshot(u"SELECT COUNT(*) AS N FROM %1 WHERE F_PARENT_CODE = ?"_s.arg(table), {Variant(parent)});
    return RecordAccess::Field(*rs, u"N"_s).toLong();
}

} // namespace

// The mode decides the word used in the texts and whether the recalculation parts show. The folder
// decides the labels of the two key fields and the order of their list columns.
TEST_F(FrmHijunTest, OpensEachModeWithTheTextsOfTheModeAndTheFolder)
{
    struct Case {
        bool cardStorage;
        qint32 mode;
        QString word;
        QString chiikiLabel, youtoLabel;
        QStringList columns;
    };
    // In the card-storage folder the list shows 用途名 before 地域名. In the card folder the order is
    // turned round: 近・類区分, which replaces 地域名, comes before 符号, which replaces 用途名.
    const Case cases[] = {
        {true, 1, u"基準表"_s, u"地域名"_s, u"用途名"_s, {u"項目名"_s, u"条件名"_s, u"基準表名"_s, u"用途名"_s, u"地域名"_s}},
        {true, 2, u"比準表"_s, u"地域名"_s, u"用途名"_s, {u"項目名"_s, u"条件名"_s, u"比準表名"_s, u"用途名"_s, u"地域名"_s}},
        {false, 2, u"比準表"_s, u"近・類区分"_s, u"符号"_s,
         {u"項目名"_s, u"条件名"_s, u"比準表名"_s, u"近・類区分"_s, u"符号"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.toStdString() + (c.cardStorage ? " card storage" : " card"));
        const QString folder = c.cardStorage ? storage.path() : card.path();
        FrmHijun* screen = open(folder, c.mode);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->windowTitle(), c.word + u"作成:【"_s + folder + u"】"_s);
        EXPECT_EQ(child<QLabel>(screen, u"PanMainTitle"_s)->text(), c.word + u"作成"_s);
        EXPECT_EQ(child<QLabel>(screen, u"PanLvwTitle1"_s)->text(), c.word + u"編集"_s);
        EXPECT_EQ(child<QLabel>(screen, u"PanImportGuide"_s)->text(),
                  u"他のﾌｫﾙﾀﾞより"_s + c.word + u"ﾃﾞｰﾀを取り込む時に押してください"_s);
        EXPECT_EQ(child<QLabel>(screen, u"PanNewGuide"_s)->text(), c.word + u"を新規作成する際に押してください。"_s);
        // isHidden reads the widget's own flag. isVisible would also be false when just a parent
        // is hidden, and could not tell the modes apart then.
        EXPECT_EQ(child<QGroupBox>(screen, u"FraReCalc"_s)->isHidden(), c.mode == 1);
        // Column 2 holds the differences of the ranks, which mode 1 does not use.
        EXPECT_EQ(screen->Spread().CellHidden(2, -4), c.mode == 1);
        EXPECT_EQ(child<QLabel>(screen, u"LblJRKbn"_s)->text(), c.chiikiLabel);
        EXPECT_EQ(child<QLabel>(screen, u"LblFugou"_s)->text(), c.youtoLabel);
        EXPECT_EQ(headers(screen), c.columns);
        EXPECT_TRUE(child<QRadioButton>(screen, u"OptKbn0"_s)->isChecked());
        EXPECT_EQ(screen->IsCardStorage(), c.cardStorage);

        const QString w = c.word;
        EXPECT_EQ(screen->PanRightCaption(),
                  u"左の"_s + w + u"の一覧より編集したい"_s + w + u"を選んで『開く』のﾎﾞﾀﾝを押すか\r\n"_s
                      + u"新しく作成する場合は『新規作成』のﾎﾞﾀﾝを押して下さい。\r\n\r\n"_s
                      + u"他のﾌｫﾙﾀﾞよりﾃﾞｰﾀを取り込む場合は『ﾃﾞｰﾀ取込』のﾎﾞﾀﾝを押して下さい。\r\n"_s + w
                      + u"の選択は『絞込み』を使うとより一層見つけやすくなります。\r\n"_s);
        EXPECT_FALSE(child<QWidget>(screen, u"PanRightBody"_s)->isVisible());
        EXPECT_FALSE(child<QPushButton>(screen, u"CsCmdOpen"_s)->isEnabled());
        // No item is open until an entry of the list is opened.
        EXPECT_FALSE(screen->ItemKey());

        auto* keta = child<QComboBox>(screen, u"CboKeta"_s);
        auto* hasu = child<QComboBox>(screen, u"CboHasu"_s);
        EXPECT_EQ(comboTexts(keta), (QStringList{u"小数点なし"_s, u"小数点１桁"_s, u"小数点２桁"_s}));
        EXPECT_EQ(comboTexts(hasu), (QStringList{u"四捨五入"_s, u"切り捨て"_s, u"切り上げ"_s, u"丸め計算"_s}));
        // The item data is what gets stored, not the position in the list: the third digit setting
        // is 3, but the third and fourth rounding choices are 6 and 7.
        EXPECT_EQ(keta->itemData(2).toInt(), 3);
        EXPECT_EQ(hasu->itemData(2).toInt(), 6);
        EXPECT_EQ(hasu->itemData(3).toInt(), 7);

        // Tool states of list mode.
        EXPECT_TRUE(tool(screen, "ID_FILE_HOME")->isVisible());
        EXPECT_FALSE(tool(screen, "ID_FILE_CLOSE")->isVisible());
        // Save stays enabled with no item open; such a save writes nothing and succeeds.
        EXPECT_TRUE(tool(screen, "ID_FILE_SAVE")->isEnabled());
        EXPECT_TRUE(tool(screen, "ID_FILE_COMPACT")->isVisible());
        EXPECT_FALSE(tool(screen, "ID_FILE_COMPACT")->isEnabled());
        for (const char* hidden : {"ID_FILE_PREVIEW", "ID_FILE_PRINT", "ID_FILE_EXIT", "ID_TOOL_BACKUP", "ID_TOOL_RESTOR"})
            EXPECT_FALSE(tool(screen, hidden)->isVisible()) << hidden;
        EXPECT_TRUE(tool(screen, "ID_EDIT_CUT")->isVisible());
        // The text says 比準表 in mode 1 too, where the other texts say 基準表.
        EXPECT_EQ(tool(screen, "ID_EDIT_CUT")->text(), u"比準表削除(&D)..."_s);
        // A QMenu counts as visible only while it is popped up, so its entry in the menu bar is
        // checked through menuAction.
        for (const char* menu : {"ID_DATA", "ID_HELP", "ID_VIEW", "ID_WINDOW"})
            EXPECT_FALSE(child<QMenu>(screen, QString::fromLatin1(menu))->menuAction()->isVisible()) << menu;
        EXPECT_EQ(MainFrame::SBarMsg(), QString());
        screen->close();
        // The closed screen is deleted here, before the next case opens another one.
        runDeferredDeletes();
    }
}

TEST_F(FrmHijunTest, EnterKeyDirectionComesFromTheSettingsAndTheOptionDialog)
{
    FrmHijun* screen = open(storage.path(), 2);
    auto* grid = child<SpreadGrid>(screen, u"Spd"_s);
    EXPECT_EQ(grid->enterAction(), 2) << "down without a stored direction";
    screen->close();
    runDeferredDeletes();

    MduValmora::SetSpreadDirect(u"FrmHijun"_s, 1);
    screen = open(storage.path(), 2);
    // The grid belongs to the screen, so it has to be looked up again after reopening; the earlier
    // pointer refers to the closed one.
    grid = child<SpreadGrid>(screen, u"Spd"_s);
    EXPECT_EQ(grid->enterAction(), 1);

    int offered = -1;
    // The handler is set before the tool click, because the click does not return until the dialog
    // has been closed. It notes which button was preselected, then picks another and confirms.
    whenShown([&](QDialog& dialog) {
        for (int i = 0; i < 4; ++i) {
            if (dialog.findChild<QRadioButton*>(u"OptCur%1"_s.arg(i))->isChecked())
                offered = i;
        }
        dialog.findChild<QRadioButton*>(u"OptCur2"_s)->setChecked(true);
        dialog.findChild<QPushButton*>(u"CmdOK"_s)->click();
    });
    screen->TBar_ToolClick(u"ID_TOOL_OPTION"_s);
    EXPECT_EQ(offered, 1) << "the stored direction, up";
    // The number of the button is not the stored value: OptCur2 is stored as 5. The new direction
    // reaches the open grid at once, without reopening.
    EXPECT_EQ(MduValmora::GetSpreadDirect(u"FrmHijun"_s), u"5"_s);
    EXPECT_EQ(grid->enterAction(), 5);

    whenShown([](QDialog& dialog) {
        // A different button is chosen before cancelling, so a dialog that stored its choice
        // anyway would be noticed.
        dialog.findChild<QRadioButton*>(u"OptCur3"_s)->setChecked(true);
        dialog.findChild<QPushButton*>(u"CmdCancel"_s)->click();
    });
    screen->TBar_ToolClick(u"ID_TOOL_OPTION"_s);
    EXPECT_EQ(MduValmora::GetSpreadDirect(u"FrmHijun"_s), u"5"_s) << "a cancel changes nothing";
    EXPECT_EQ(grid->enterAction(), 5);
}

// The list side is hidden and the item is open from the start. Closing saves it, shows the opener
// again and hands over the stored row.
TEST_F(FrmHijunTest, SingleItemModeShowsOnlyTheItemAndHandsItBackWhenClosed)
{
    const qint32 code = addStoredWidthItem(*storageDb, 3, 6);
    FrmHijun* screen = openSingle(storage.path(), 2, ItemKey{}, false);
    ASSERT_TRUE(MduMain::IsFormLoaded(screen));
    EXPECT_TRUE(screen->IsSingleItem());
    EXPECT_FALSE(child<QWidget>(screen, u"PanLeft"_s)->isVisible());
    // The splitter must give the left side no width, otherwise an empty strip would remain beside
    // the item.
    EXPECT_EQ(child<QSplitter>(screen, u"Spt"_s)->sizes().first(), 0);
    EXPECT_TRUE(child<QWidget>(screen, u"PanRightBody"_s)->isVisible());
    EXPECT_TRUE(tool(screen, "ID_FILE_CLOSE")->isVisible());
    EXPECT_FALSE(tool(screen, "ID_FILE_HOME")->isVisible());
    EXPECT_FALSE(tool(screen, "ID_EDIT_CUT")->isVisible());
    EXPECT_EQ(screen->ItemKey(), ItemKey{}.key());
    EXPECT_FALSE(opener->isVisible()) << "the opener waits hidden";

    ClaSpread& spd = screen->Spread();
    EXPECT_EQ(spd.Spd->maxRows(), 5);
    // F_KETA 3 stands for two decimals, hence "-10.00" for the stored -10.
    EXPECT_EQ(spd.CellValue(2, 5).toString(), u"-10.00"_s);
    spd.CellValue(2, 1, u"3.25"_s);

    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::No); // the matrix as it stands
    screen->TBar_ToolClick(u"ID_FILE_CLOSE"_s);
    EXPECT_FALSE(MduMain::IsFormLoaded(screen));
    EXPECT_TRUE(opener->isVisible());
    // The row is handed over exactly once, as text by column name.
    ASSERT_EQ(opener->received.size(), 1);
    const auto& row = opener->received.first();
    EXPECT_EQ(row.value(u"F_CODE"_s), QString::number(code)) << "the stored row comes back";
    EXPECT_EQ(row.value(u"F_KETA"_s), u"3"_s);
    EXPECT_EQ(row.value(u"F_HASU"_s), u"6"_s);
    EXPECT_EQ(row.value(u"F_KOMOKU_NAME"_s), u"幅員"_s);
    EXPECT_EQ(row.value(u"F_HIJUN_NAME"_s), u"表A"_s);

    auto db = reopen(storage.path());
    // A rank is found by its parent code, row and title together; all three must be set before
    // ReadOtherKey.
    ClsTHijunMidashi rank;
    rank.COLDATA("F_PARENT_CODE", code);
    rank.COLDATA("F_ROW", 1);
    rank.COLDATA("F_ROW_TITLE", u"優る"_s);
    ASSERT_TRUE(rank.ReadOtherKey(*db));
    EXPECT_EQ(RecordAccess::Value(rank, "F_KAKUSA").toDouble(), 3.25) << "the item was saved on closing";
}

// The refusal depends on the mode as well as the key: mode 2 has no table for this item, mode 1
// has one.
TEST_F(FrmHijunTest, SingleItemModeRefusesTheFrontageRoadItemOfComparisonTablesOnly)
{
    ItemKey road;
    road.chiiki = 5;
    road.youto = u"大中規模開発地域"_s;
    road.jyoken = u"画地条件"_s;
    road.komoku = u"道路の位置・規模・系統等-接面のとき"_s;
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        FrmHijun* screen = openSingle(storage.path(), 2, road, false);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, u"比準表はありません。表示できません。"_s);
        EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Warning);
        // The screen unloads itself during the opening, so a caller has to ask IsFormLoaded before
        // using it.
        EXPECT_FALSE(MduMain::IsFormLoaded(screen));
        EXPECT_TRUE(opener->isVisible());
        EXPECT_TRUE(opener->received.isEmpty()) << "nothing is handed back";
    }
    // The refused screen is deleted before the same item is opened in mode 1.
    runDeferredDeletes();

    // The same item is a standard-table item like any other.
    FrmHijun* screen = openSingle(storage.path(), 1, road, false);
    ASSERT_TRUE(MduMain::IsFormLoaded(screen));
    EXPECT_EQ(screen->Spread().Spd->maxRows(), 3);
    // Two columns stand before the conditions, so four columns mean two conditions for this item.
    EXPECT_EQ(screen->Spread().Spd->maxCols(), 4);
}

TEST_F(FrmHijunTest, CellLockLocksEveryCellOfTheLoadedItem)
{
    for (bool lock : {false, true}) {
        FrmHijun* screen = openSingle(storage.path(), 1, ItemKey{}, lock);
        ClaSpread& spd = screen->Spread();
        ASSERT_EQ(spd.Spd->maxCols(), 6);
        int unlocked = 0;
        for (int c = 1; c <= spd.Spd->maxCols(); ++c)
            for (int r = 1; r <= spd.Spd->maxRows(); ++r)
                unlocked += !spd.CellLock(c, r);
        // 幅員 has 5 ranks and 4 condition columns, 4 of the 20 cells disabled; the hidden
        // column 2 is the rest.
        EXPECT_EQ(unlocked, lock ? 0 : 16 + 5) << "lock " << lock;
        screen->close();
        runDeferredDeletes();
    }
}

TEST_F(FrmHijunTest, ToolbarCommands)
{
    FrmHijun* screen = open(storage.path(), 2);
    {
        ScriptedMessages boxes;
        for (const char* id : {"ID_FILE", "ID_EDIT", "ID_TOOL"})
            screen->TBar_ToolClick(QString::fromLatin1(id));
        EXPECT_TRUE(boxes.shown().isEmpty()) << "menu headings do nothing";
        // Commands the screen does not carry out end in a critical message naming the id, so an
        // unhandled tool never passes silently.
        for (const char* id : {"ID_FILE_COMPACT", "ID_FILE_PRINT", "ID_TOOL_BACKUP"}) {
            boxes.answer(MessageAnswer::Ok);
            screen->TBar_ToolClick(QString::fromLatin1(id));
            EXPECT_EQ(boxes.shown().last().text, u"[ "_s + QString::fromLatin1(id) + u" ] が存在しません！"_s);
            EXPECT_EQ(boxes.shown().last().icon, MessageIcon::Critical);
        }
    }

    // The item is added while the screen is already open, through a connection of its own that is
    // closed again before the screen reads.
    storageDb->db = reopen(storage.path());
    storageDb->addItem(ItemKey{});
    storageDb->db->close();
    // The filter lists were filled before the item existed and have to be read again before the
    // search.
    screen->RefreshFilters();
    screen->CsCmdSearch_Click();
    auto* list = child<QTreeWidget>(screen, u"Lvw"_s);
    ASSERT_GE(list->topLevelItemCount(), 3);
    const auto selected = [list] {
        QList<int> rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->isSelected())
                rows << i;
        }
        return rows;
    };
    screen->TBar_ToolClick(u"ID_EDIT_SELECT"_s);
    EXPECT_EQ(selected().size(), list->topLevelItemCount());
    // With row 0 taken out of the full selection, inverting must leave row 0 as the one selected
    // row.
    list->topLevelItem(0)->setSelected(false);
    screen->TBar_ToolClick(u"ID_EDIT_SELECTAS"_s);
    EXPECT_EQ(selected(), QList<int>{0});
    // Selecting from code is not a click, so the handler that enables the open button is called
    // directly.
    screen->Lvw_ItemClick();
    EXPECT_TRUE(child<QPushButton>(screen, u"CsCmdOpen"_s)->isEnabled());
    // Clearing the selection disables the open button by itself, with no click handler called
    // here.
    screen->TBar_ToolClick(u"ID_EDIT_SELECTCLA"_s);
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_FALSE(child<QPushButton>(screen, u"CsCmdOpen"_s)->isEnabled());
    screen->CsCmdOpen_Click();
    EXPECT_FALSE(screen->ItemKey()) << "opening with nothing selected does nothing";

    openEntry(screen, u"幅員"_s);
    // The lambda limits the connection to this lookup, so it is closed before the screen saves. It
    // uses EXPECT_TRUE because the ASSERT macros need a function that returns void.
    const qint32 code = [&] {
        auto db = reopen(storage.path());
        ClsTHijunMain item;
        ItemKey{}.into(item);
        EXPECT_TRUE(item.ReadOtherKey(*db));
        return RecordAccess::Value(item, "F_CODE").toLong();
    }();
    // The item was stored without ranks, so the five found after the save command were written by
    // it.
    EXPECT_EQ(count(reopen(storage.path()), u"T_MIDASHI"_s, code), 0);
    screen->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    EXPECT_EQ(count(reopen(storage.path()), u"T_MIDASHI"_s, code), 5);

    // Exit closes only the screen here.
    screen->TBar_ToolClick(u"ID_FILE_EXIT"_s);
    EXPECT_FALSE(MduMain::IsFormLoaded(screen));
    EXPECT_TRUE(opener->isVisible());
}

TEST_F(FrmHijunTest, ClosingSavesTheOpenItemAndAFailedSaveKeepsTheScreen)
{
    const qint32 code = addStoredWidthItem(*storageDb, 2, 1);
    FrmHijun* screen = open(storage.path(), 2);
    screen->CsCmdSearch_Click();
    openEntry(screen, u"幅員"_s);
    ASSERT_EQ(screen->ItemKey(), ItemKey{}.key());
    // The changed difference makes the closing save ask about recalculating; No keeps the matrix
    // as it stands.
    screen->Spread().CellValue(2, 2, u"7.5"_s);
    {
        ScriptedMessages noReCalc;
        noReCalc.answer(MessageAnswer::No);
        screen->TBar_ToolClick(u"ID_FILE_HOME"_s);
    }
    EXPECT_FALSE(MduMain::IsFormLoaded(screen));
    EXPECT_TRUE(opener->isVisible());
    // All 25 cells come from the save on closing, since the item was set up without a matrix.
    EXPECT_EQ(count(reopen(storage.path()), u"T_KAKUSA"_s, code), 25);
    runDeferredDeletes();

    screen = open(storage.path(), 2);
    screen->CsCmdSearch_Click();
    openEntry(screen, u"幅員"_s);
    // The table goes missing after the item has been loaded, so the failure comes from the save on
    // closing and not from opening.
    reopen(storage.path())->execute(u"DROP TABLE T_KAKUSA"_s);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    screen->close();
    // Nothing was changed this time, so there is no question about recalculating and the single
    // box is the error.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(u"原因不明のｴﾗｰが発生しました。"_s));
    // A failed save has to stop the closing, otherwise the entries would be gone with the screen.
    EXPECT_TRUE(MduMain::IsFormLoaded(screen)) << "the screen stays on the item";
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(opener->isVisible());
    EXPECT_EQ(screen->ItemKey(), ItemKey{}.key());
}

// Every table dialog gets the database file to itself. The new and import commands save the open
// item first, the delete command does not, and after each of them the lists are filled again with
// no item open.
TEST_F(FrmHijunTest, TableDialogsRunWithTheDatabaseClosedAndEndWithNoItemOpen)
{
    for (const QString& form : {u"FrmHijunNew"_s, u"FrmHijunDel"_s, u"FrmWizHijunImp"_s})
        ProbeTableDialog::Register(form);
    const qint32 code = addStoredWidthItem(*storageDb, 2, 1);
    const QString file = storage.path() + u"/Hijun.MDB"_s;
    // The new-table dialog adds a table of its own.
    ProbeTableDialog::action() = [file](const QString&) {
        if (ProbeTableDialog::calls().last().form != u"FrmHijunNew"_s)
            return;
        HijunDb added{dao::Database::open(file)};
        ItemKey key;
        key.hijun = u"表N"_s;
        added.addItem(key);
        added.db->close();
    };
    // The stored difference of rank 2 is read through a fresh connection, so it shows what is in
    // the file and not what the grid holds.
    const auto kakusaOfRank2 = [&] {
        auto rs = reopen(storage.path())->openSnapshot(u"SELECT F_KAKUSA FROM T_MIDASHI WHERE F_PARENT_CODE = ? AND F_ROW = 2"_s,
                                                       {Variant(code)});
        return RecordAccess::Field(*rs, u"F_KAKUSA"_s).toDouble();
    };
    FrmHijun* screen = open(storage.path(), 2);
    auto* body = child<QWidget>(screen, u"PanRightBody"_s);

    struct Step {
        QString form;
        std::function<void()> run;
        QString argument;
        bool saves;
    };
    // The delete dialog is given the database file, the other two the folder.
    const Step steps[] = {
        {u"FrmHijunNew"_s, [screen] { screen->CsCmdNew_Click(); }, storage.path(), true},
        {u"FrmHijunDel"_s, [screen] { screen->TBar_ToolClick(u"ID_EDIT_CUT"_s); }, file, false},
        {u"FrmWizHijunImp"_s, [screen] { screen->CsCmdImport_Click(); }, storage.path(), true},
    };
    double value = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.form.toStdString());
        screen->CsCmdSearch_Click();
        openEntry(screen, u"幅員"_s);
        ASSERT_TRUE(body->isVisible());
        const double before = kakusaOfRank2();
        // The typed values are 2, 3 and 4. The new command saves 2, the delete command drops the 3
        // and leaves 2 stored, and the import command saves 4.
        value += 1;
        screen->Spread().CellValue(2, 2, Variant(value));
        ProbeTableDialog::calls().clear();
        ScriptedMessages boxes;
        // An answer is scripted just for the steps that save; the delete step must not ask
        // anything.
        if (step.saves)
            boxes.answer(MessageAnswer::No);
        step.run();
        ASSERT_EQ(ProbeTableDialog::calls().size(), 1);
        const auto& call = ProbeTableDialog::calls().first();
        EXPECT_EQ(call.form, step.form);
        EXPECT_EQ(call.argument, step.argument);
        // The probe notes the open databases at the moment it is called, so this shows the state
        // during the dialog, not after it.
        EXPECT_FALSE(call.openDatabases.contains(file)) << "the screen's connection is closed meanwhile";
        EXPECT_EQ(kakusaOfRank2(), step.saves ? value : before);
        EXPECT_FALSE(screen->ItemKey());
        EXPECT_FALSE(body->isVisible());
        // The two forms left are the opener and the screen.
        EXPECT_EQ(MduMain::LoadedForms().size(), 2) << "the dialog was unloaded";
    }
    EXPECT_TRUE(comboTexts(child<QComboBox>(screen, u"CboHijun"_s)).contains(u"表N"_s)) << "the lists were filled again";
    // The screen works on its database again.
    screen->CsCmdSearch_Click();
    openEntry(screen, u"幅員"_s);
    // The last saved value is 4, shown as "4.0" because F_KETA 2 stands for one decimal.
    EXPECT_EQ(screen->Spread().CellValue(2, 2).toString(), QString::number(value, 'f', 1));
}

// A failed opening must undo itself: the screen is unloaded and the opener, hidden while a screen
// is open, comes back.
TEST_F(FrmHijunTest, AFolderWithoutItsDatabaseDoesNotOpenAndTheOpenerReturns)
{
    TempDir empty;
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    FrmHijun* screen = open(empty.path(), 2);
    ASSERT_EQ(boxes.shown().size(), 1) << "the opening's own box, nothing more";
    // The message names the missing file, so the user can tell which database the folder lacks.
    EXPECT_TRUE(boxes.shown()[0].text.contains(u"Hijun.MDB"_s));
    EXPECT_FALSE(MduMain::IsFormLoaded(screen));
    EXPECT_TRUE(opener->isVisible());
}
