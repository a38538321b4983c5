// The similar-region registration screen: the neighbourhood list, the open neighbourhood's
// region data and standard land, and the grid of its similar regions.
#include "CaptionCheck.h"
#include "records/RecordAccess.h"
#include "foundation/MduValmora.h"
#include "regions/FrmRuiji.h"
#include "RegionScreenFixture.h"
#include "FigureInputs.h"
#include "ShownUnits.h"
#include "TabWalk.h"
#include "screens/ClaSpread.h"
#include "screens/MduMainForms.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>

namespace {

// The refusals a save or a change of neighbourhood shows: this one for an empty similar-region
// symbol (grid column 4), the next for an empty standard-land symbol (column 5). Tests compare the
// whole text, so a change of wording in the screen must be repeated here.
const QString kNoSymbol = u"類似地域の符号が登録されていません。"_s;
const QString kNoHyojun = u"標準地の符号が登録されていません。"_s;

// Seeds the card database through addRegion and addSimilar, drives the screen by calling its
// handlers directly, and reads results back from either the grid (cell) or the tables (row,
// stored). Seed before open(): the neighbourhood list is read when the screen starts and is not
// refreshed by later writes.
struct FrmRuijiTest : RegionScreenTest<FrmRuiji> {
    // Returns the record's F_CODE, the key that addSimilar and row() take. It is distinct from
    // fugou, the symbol shown in the list. The entries of more are appended after the
    // standard-land symbol.
    qint32 addRegion(qint32 fugou, qint32 hyojun, const CaseDb::Values& more = {})
    {
        CaseDb::Values values{{"F_HYOJUN_FUGOU", hyojun}};
        values << more;
        return CaseDb::addNeighbourhood(*db(), fugou, 1, u"優良住宅地域"_s, values);
    }
    // jyokyo is the F_CODE returned by addRegion, not the neighbourhood's symbol; gyo is the
    // stored row number that decides the display order.
    qint32 addSimilar(qint32 jyokyo, const QString& fugou, qint32 gyo, const CaseDb::Values& more = {})
    {
        return CaseDb::addSimilar(*db(), jyokyo, fugou, gyo, more);
    }

    FrmRuiji* open() { return RegionScreenTest::open(u"FrmRuiji"_s); }

    // Rows count from 0 here, as in the tree, while grid rows count from 1. The old selection is
    // cleared first so that exactly the wanted row is selected when the open button's handler
    // runs. If a neighbourhood is already open, this is also an attempt to leave it.
    void openAt(int row) const
    {
        list()->clearSelection();
        list()->topLevelItem(row)->setSelected(true);
        screen->Lvw_ItemClick();
        screen->CsCmdOpen_Click();
    }
    QString text(const QString& box) const { return child<TextInput>(box)->text(); }
    ClaSpread& spd() const { return screen->Spread(); }
    // Column comes first, then row, both counted from 1; row 0 holds the headers.
    QString cell(int col, int row) const { return spd().CellValue(col, row).toString(); }

    // Reads the named fields of one record as text. A code that is not found gives an empty map,
    // so a comparison with expected fields fails instead of reading past the end.
    QMap<QString, QString> row(const QString& table, qint32 code, const QStringList& fields) const
    {
        QMap<QString, QString> out;
        auto rs = db()->openSnapshot(u"SELECT * FROM %1 WHERE F_CODE = ?"_s.arg(table), {Variant(code)});
        if (rs->eof())
            return out;
        for (const QString& f : fields)
            out.insert(f, RecordAccess::Field(*rs, f).toString());
        return out;
    }
    // Symbol, standard-land symbol and row number of every similar region of the neighbourhood.
    QStringList stored(qint32 jyokyo) const
    {
        QStringList rows;
        // F_CODE breaks ties between equal row numbers, which keeps the expected lists stable.
        auto rs = db()->openSnapshot(u"SELECT * FROM T_RUIJI WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO, F_CODE"_s,
                                     {Variant(jyokyo)});
        for (; !rs->eof(); rs->moveNext())
            rows << RecordAccess::Field(*rs, u"F_FUGOU"_s).toString() + u'|' + RecordAccess::Field(*rs, u"F_HYOJUN_FUGOU"_s).toString() + u'|'
                        + RecordAccess::Field(*rs, u"F_GYO"_s).toString();
        return rows;
    }
};

TEST_F(FrmRuijiTest, OpensInTheGuideStateWithTheNeighbourhoodList)
{
    // Symbol 5 is inserted before symbol 1, so the expected first entry "1" proves that the list
    // sorts by symbol and not by insertion.
    addRegion(5, 50);
    addRegion(1, 10);
    ASSERT_NE(open(), nullptr);

    EXPECT_EQ(screen->windowTitle(), u"類似地域登録:【"_s + card.path() + u"】"_s);
    EXPECT_EQ(child<QLabel>(u"PanLvwTitle"_s)->text(), u"近隣地域符号編集"_s);
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_EQ(list()->topLevelItem(0)->text(0), u"1"_s);
    EXPECT_EQ(list()->topLevelItem(0)->text(1), u"10"_s);
    EXPECT_EQ(list()->topLevelItem(0)->text(2), u"住宅地域"_s);
    EXPECT_EQ(child<QLabel>(u"PanRightText"_s)->text(),
              u"左の近隣地域符号一覧より編集したい符号を選んで『開く』のﾎﾞﾀﾝを押して下さい。\r\n"_s);
    // isHidden asks for the widget's own hidden flag, so the check does not depend on whether its
    // window is on display.
    EXPECT_TRUE(child<QWidget>(u"PanRightBody"_s)->isHidden());
    EXPECT_FALSE(child<QPushButton>(u"CsCmdOpen"_s)->isEnabled());
    // findChild gives null for a missing child, which is the expected result: neighbourhoods
    // cannot be created from this screen.
    EXPECT_EQ(screen->findChild<QPushButton*>(u"CsCmdNew"_s), nullptr);
    // An empty tag means that no neighbourhood is open; once one is, the tag is its F_CODE as
    // text.
    EXPECT_EQ(screen->OpenTag(), QString());

    struct ToolState {
        const char* id;
        bool visible, enabled;
    };
    for (const ToolState& t : {ToolState{"ID_FILE_HOME", true, true}, {"ID_FILE_SAVE", true, true},
                               {"ID_FILE_PREVIEW", true, false}, {"ID_FILE_PRINT", true, false},
                               {"ID_FILE_COMPACT", true, false}, {"ID_FILE_EXIT", false, true},
                               {"ID_EDIT_CUT", false, true}, {"ID_EDIT_RENAME", false, true}}) {
        auto* action = child<QAction>(QString::fromLatin1(t.id));
        EXPECT_EQ(action->isVisible(), t.visible) << t.id;
        // For hidden tools the enabled column of the table is not compared, so its value there has
        // no effect.
        if (t.visible) {
            EXPECT_EQ(action->isEnabled(), t.enabled) << t.id;
        }
    }

    // The list's popup offers the selection commands, which this screen does not handle.
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    // Two clicks but one expected box: the ID_EDIT click itself must stay silent, and the command
    // below it must produce the message.
    screen->TBar_ToolClick(u"ID_EDIT"_s);
    screen->TBar_ToolClick(u"ID_EDIT_SELECT"_s);
    ASSERT_EQ(boxTexts(boxes), QStringList{u"[ ID_EDIT_SELECT ] が存在しません！"_s});
    EXPECT_EQ(boxes.shown().first().icon, MessageIcon::Critical);
}

TEST_F(FrmRuijiTest, OpeningShowsTheNeighbourhoodAndItsSimilarRegionsInRowOrder)
{
    const qint32 a = addRegion(1, 12, {{"F_HYOJUN_SHOZAI", u"本町1"_s}});
    // The region with row number 7 is stored before the one with 3, so code order and row order
    // disagree. The grid must show R1 (3) above R2 (7).
    const qint32 second = addSimilar(a, u"R2"_s, 7, {{"F_TATE_HOSEI", 1.5}, {"F_KOTEI", 30000}});
    const qint32 first = addSimilar(a, u"R1"_s, 3,
                                    {{"F_HYOJUN_FUGOU", u"S1"_s}, {"F_SHOZAI", u"所在1"_s}, {"F_SHOYU", u"山田"_s},
                                     {"F_SHOYU_ADDR", u"東京"_s}, {"F_RUIKEI", u"借地"_s}, {"F_SOURO", 2000}});
    // Belongs to another neighbourhood and must stay out of the grid, which is expected to hold
    // exactly two rows.
    addSimilar(addRegion(2, 20), u"other"_s, 1);
    ASSERT_NE(open(), nullptr);
    openAt(0);

    EXPECT_EQ(screen->OpenTag(), QString::number(a));
    EXPECT_EQ(child<QLabel>(u"PanGuide"_s)->text(), u"近隣地域：1"_s);
    EXPECT_EQ(child<QLabel>(u"PanMainTitle"_s)->text(), u"類似地域登録"_s);
    EXPECT_EQ(child<QLabel>(u"PanSpdTitle"_s)->text(), u"類似地域編集"_s);
    EXPECT_EQ(text(u"ImTxt(3)"_s), u"住宅地域"_s);
    EXPECT_EQ(text(u"ImTxt(4)"_s), u"優良住宅地域"_s);
    // The stored 12 fills the number box, and the Roman text next to it is derived from it: 12
    // gives XII.
    EXPECT_EQ(child<NumberInput>(u"ImNum(0)"_s)->value().toLong(), 12);
    EXPECT_EQ(text(u"ImTxt(1)"_s), u"XII"_s);
    EXPECT_EQ(text(u"ImTxt(2)"_s), u"本町1"_s);

    ASSERT_EQ(spd().Spd->maxRows(), 2);
    ASSERT_EQ(spd().Spd->maxCols(), 12);
    showAsScreen(*screen);
    checkCaptions(*screen, u"FrmRuiji"_s);
    QStringList headers;
    for (int c = 3; c <= 12; ++c)
        headers << spd().Spd->text(c, 0);
    EXPECT_EQ(headers, (QStringList{u"印"_s, u"類似地域符号"_s, u"標準地-符号"_s, u"標準地-現所在地"_s,
                                    u"標準地-現所有者(氏名)"_s, u"標準地-現所有者(住所)"_s, u"標準地-類型"_s,
                                    u"標準地-建付減価補正 (％)"_s, u"標準地-固定資産価格 (円/㎡)"_s,
                                    u"標準地-相続税路線価格 (円/㎡)"_s}));
    // Hidden columns still carry data: column 1 holds the F_CODE of the row and column 10 the
    // building correction, and both are read below.
    for (int c : {1, 2, 10})
        EXPECT_TRUE(spd().CellHidden(c, -4)) << c;
    EXPECT_EQ(spd().CellValue(1, 1).toLong(), first);
    EXPECT_EQ(spd().CellValue(1, 2).toLong(), second);
    QStringList firstRow;
    for (int c = 4; c <= 9; ++c)
        firstRow << cell(c, 1);
    EXPECT_EQ(firstRow, (QStringList{u"R1"_s, u"S1"_s, u"所在1"_s, u"山田"_s, u"東京"_s, u"借地"_s}));
    EXPECT_EQ(spd().CellValue(12, 1).toLong(), 2000);
    EXPECT_DOUBLE_EQ(spd().CellValue(10, 2).toDouble(), 1.5);
    EXPECT_EQ(spd().CellValue(11, 2).toLong(), 30000);
    // The land-type column is a pick list, and its choices have to be set on each row, added ones
    // included.
    EXPECT_EQ(spd().CellCboData(9, 2), MduValmora::LandCondList());
}

// A stored number a grid cell cannot show is blank, named once by its row, the row's symbol and
// its header (a column the grid hides by its own name) as the neighbourhood opens; the row's other
// cells show as stored.
TEST_F(FrmRuijiTest, StoredNumbersTheGridCannotShowAreBlankAndNamed)
{
    const qint32 a = addRegion(1, 12);
    const qint32 r1 = addSimilar(a, u"R1"_s, 1, {{"F_TATE_HOSEI", 1.5}});
    const qint32 r2 = addSimilar(a, u"R2"_s, 2, {{"F_TATE_HOSEI", 1.5}});
    // Written by SQL to get past the screen's own input. 'abc' is no number at all, while '1e999'
    // exceeds the range of a double, so the two take different branches of the message.
    db()->execute(u"UPDATE T_RUIJI SET F_KOTEI = 'abc', F_SOURO = '1e999' WHERE F_CODE = ?"_s, {r1});
    db()->execute(u"UPDATE T_RUIJI SET F_TATE_HOSEI = 'abc' WHERE F_CODE = ?"_s, {r2});
    ASSERT_NE(open(), nullptr);
    // The scripted answers must be in place before openAt, because the message comes up while the
    // neighbourhood is loading.
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    openAt(0);
    // All three values are gathered into a single box. The non-numeric text is quoted, the
    // out-of-range one is not, and the hidden column 10 goes by a separate name because the user
    // cannot see its header.
    EXPECT_EQ(boxTexts(boxes), QStringList{u"次の値は表示できないため、空欄にしました。\r\n\r\n"
                                           u"1行目（符号 R1） 標準地-固定資産価格 (円/㎡)（abc：数値ではありません）\r\n"
                                           u"1行目（符号 R1） 標準地-相続税路線価格 (円/㎡)（範囲外の数値です）\r\n"
                                           u"2行目（符号 R2） 建付減価補正（画面に表示されない項目）（abc：数値ではありません）"_s});
    EXPECT_EQ(cell(11, 1), QString());
    EXPECT_EQ(cell(12, 1), QString());
    EXPECT_DOUBLE_EQ(spd().CellValue(10, 1).toDouble(), 1.5);
    EXPECT_EQ(cell(4, 1), u"R1"_s);
}

TEST_F(FrmRuijiTest, TheRomanSymbolFollowsTheStoredStandardLandSymbol)
{
    // Pairs on both sides of each limit: 1 and 100 have a numeral, 0 and 101 give an empty box. 49
    // checks the subtractive form, XLIX.
    const struct {
        qint32 hyojun;
        QString roman;
    } cases[] = {{0, QString()}, {1, u"I"_s}, {49, u"XLIX"_s}, {100, u"C"_s}, {101, QString()}};
    // Symbols rise with the case (0 becomes 1000, 49 becomes 1049), so the sorted list has the
    // same order as the array and index i serves both.
    for (const auto& c : cases)
        addRegion(c.hyojun + 1000, c.hyojun);
    ASSERT_NE(open(), nullptr);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].hyojun);
        openAt(i);
        EXPECT_EQ(text(u"ImTxt(1)"_s), cases[i].roman);
    }
}

TEST_F(FrmRuijiTest, SavingWritesTheStandardLandAndTheGridRows)
{
    const qint32 a = addRegion(1, 10, {{"F_HYOJUN_SHOYU", u"所有者"_s}});
    addRegion(2, 20);
    // F_TATE_KBN and F_TJIREI_01_NO1 have no column in the grid; they are set so that a save which
    // rebuilt the record from the grid alone would be noticed.
    const qint32 kept = addSimilar(a, u"R1"_s, 1,
                                   {{"F_HYOJUN_FUGOU", u"S1"_s}, {"F_TATE_HOSEI", 1.25}, {"F_TATE_KBN", 2},
                                    {"F_TJIREI_01_NO1", u"T-1"_s}, {"F_KOTEI", 500}});
    ASSERT_NE(open(), nullptr);
    openAt(0);

    // The standard-land symbol of another neighbourhood is accepted here.
    child<NumberInput>(u"ImNum(0)"_s)->setValue(20);
    // The apostrophe would end a text literal if the value were pasted into the SQL unescaped.
    child<TextInput>(u"ImTxt(2)"_s)->setText(u"新町'2"_s);
    // Trailing blanks are dropped on saving: "R1b  " is stored as "R1b".
    spd().CellValue(4, 1, u"R1b  "_s);
    // Emptying a price does not keep the old 500; the save writes 0.
    spd().CellValue(11, 1, QString());
    // A new row, with the symbol of the first: duplicates are accepted.
    screen->CsCmd_Click(0);
    ASSERT_EQ(spd().Spd->maxRows(), 2);
    EXPECT_EQ(spd().CellCboData(9, 2), MduValmora::LandCondList());
    // Entry c - 4 goes to column c, so the single blank lands in column 9 and must be stored as an
    // empty land type.
    const QStringList typed{u"R1b"_s, u"S9 "_s, u"所在 "_s, u"氏名"_s, u"住所 "_s, u" "_s};
    for (int c = 4; c <= 9; ++c)
        spd().CellValue(c, 2, typed[c - 4]);
    spd().CellValue(12, 2, 123456);
    screen->TBar_ToolClick(u"ID_FILE_SAVE"_s);

    // The symbol, the owner and the neighbourhood's own symbol show the limits of the write: the
    // first changes to 20, the other two keep their stored values.
    EXPECT_EQ(row(u"T_JYOKYO"_s, a, {u"F_HYOJUN_FUGOU"_s, u"F_HYOJUN_SHOZAI"_s, u"F_HYOJUN_SHOYU"_s, u"F_FUGOU"_s}),
              (QMap<QString, QString>{{u"F_HYOJUN_FUGOU"_s, u"20"_s}, {u"F_HYOJUN_SHOZAI"_s, u"新町'2"_s},
                                      {u"F_HYOJUN_SHOYU"_s, u"所有者"_s}, {u"F_FUGOU"_s, u"1"_s}}));
    EXPECT_EQ(stored(a), (QStringList{u"R1b|S1|1"_s, u"R1b|S9|2"_s}));
    // The rewritten row keeps its case slots and the columns the grid does not show.
    EXPECT_EQ(row(u"T_RUIJI"_s, kept, {u"F_TATE_HOSEI"_s, u"F_TATE_KBN"_s, u"F_TJIREI_01_NO1"_s, u"F_KOTEI"_s}),
              (QMap<QString, QString>{{u"F_TATE_HOSEI"_s, u"1.25"_s}, {u"F_TATE_KBN"_s, u"2"_s},
                                      {u"F_TJIREI_01_NO1"_s, u"T-1"_s}, {u"F_KOTEI"_s, u"0"_s}}));
    // A new row gets its F_CODE during the save, which puts it back into hidden column 1. Without
    // that, the second save below would insert the row again instead of rewriting it.
    const qint32 added = spd().CellValue(1, 2).toLong();
    EXPECT_GT(added, kept);
    EXPECT_EQ(row(u"T_RUIJI"_s, added,
                  {u"F_JYOKYO_CODE"_s, u"F_SHOZAI"_s, u"F_SHOYU"_s, u"F_SHOYU_ADDR"_s, u"F_RUIKEI"_s, u"F_TATE_HOSEI"_s,
                   u"F_KOTEI"_s, u"F_SOURO"_s}),
              (QMap<QString, QString>{{u"F_JYOKYO_CODE"_s, QString::number(a)}, {u"F_SHOZAI"_s, u"所在"_s},
                                      {u"F_SHOYU"_s, u"氏名"_s}, {u"F_SHOYU_ADDR"_s, u"住所"_s}, {u"F_RUIKEI"_s, QString()},
                                      {u"F_TATE_HOSEI"_s, u"0"_s}, {u"F_KOTEI"_s, u"0"_s}, {u"F_SOURO"_s, u"123456"_s}}));

    // A second save rewrites the same rows; the list keeps what it read at the start.
    ASSERT_TRUE(screen->SaveCurrent());
    EXPECT_EQ(countRows(*db(), u"T_RUIJI"_s), 2);
    // Still 10 although 20 is stored.
    EXPECT_EQ(list()->topLevelItem(0)->text(1), u"10"_s);
    // Zero is accepted as well.
    child<NumberInput>(u"ImNum(0)"_s)->setValue(0);
    ASSERT_TRUE(screen->SaveCurrent());
    EXPECT_EQ(row(u"T_JYOKYO"_s, a, {u"F_HYOJUN_FUGOU"_s}).value(u"F_HYOJUN_FUGOU"_s), u"0"_s);
}

TEST_F(FrmRuijiTest, SimilarRegionTextsAreStoredAsTyped)
{
    addRegion(1, 10);
    ASSERT_NE(open(), nullptr);
    openAt(0);
    // Pairs each free-text grid column with the T_RUIJI field it is saved to. Column 9 is a pick
    // list and is left out.
    expectTypedAsTyped(u"T_RUIJI"_s, {{4, "F_FUGOU"}, {5, "F_HYOJUN_FUGOU"}, {6, "F_SHOZAI"}, {7, "F_SHOYU"}, {8, "F_SHOYU_ADDR"}});
}

// Runs four faulty rows against three ways of leaving, twelve passes on one screen. Each pass must
// be refused without writing anything, then tidied up so that the next can start from the stored
// state.
TEST_F(FrmRuijiTest, ARowWithoutItsSymbolsCannotBeLeft)
{
    const qint32 a = addRegion(1, 10);
    addRegion(2, 20);
    addSimilar(a, u"R1"_s, 1, {{"F_HYOJUN_FUGOU", u"S1"_s}});
    // row is the grid row that gets the faulty values; activeCol is where the cursor must land, 4
    // for the symbol and 5 for the standard-land symbol.
    struct Case {
        const char* name;
        int row;
        QString symbol, hyojun;
        QString message;
        int activeCol;
    };
    // Three blanks count as empty. In the first case both symbols are missing and the message
    // names column 4, so the symbol is checked before the standard-land symbol.
    const Case cases[] = {
        {"added row left empty", 2, QString(), QString(), kNoSymbol, 4},
        {"symbol of blanks", 2, u"   "_s, u"S"_s, kNoSymbol, 4},
        {"no standard-land symbol", 2, u"R2"_s, QString(), kNoHyojun, 5},
        {"stored row emptied", 1, QString(), u"S1"_s, kNoSymbol, 4},
    };
    // Opening another neighbourhood, saving, and returning to the menu all have to pass the same
    // check.
    const std::function<void(FrmRuijiTest&)> leave[] = {
        [](FrmRuijiTest& t) { t.openAt(1); },
        [](FrmRuijiTest& t) { t.screen->TBar_ToolClick(u"ID_FILE_SAVE"_s); },
        [](FrmRuijiTest& t) { t.screen->TBar_ToolClick(u"ID_FILE_HOME"_s); },
    };
    ASSERT_NE(open(), nullptr);
    for (const Case& c : cases) {
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(std::string(c.name) + " way " + std::to_string(way));
            openAt(0);
            ASSERT_EQ(screen->OpenTag(), QString::number(a));
            screen->CsCmd_Click(0);
            // Row 2 is made valid first, then the case overwrites its own row. In the last case
            // row 1 is emptied, and the good row 2 must not hide that.
            spd().CellValue(4, 2, u"R2"_s);
            spd().CellValue(5, 2, u"S2"_s);
            spd().CellValue(4, c.row, c.symbol);
            spd().CellValue(5, c.row, c.hyojun);
            // An edit outside the grid, to show further down that a refused save leaves T_JYOKYO
            // untouched too and does not stop halfway.
            child<TextInput>(u"ImTxt(2)"_s)->setText(u"未保存"_s);
            ScriptedMessages boxes;
            boxes.answer(MessageAnswer::Ok);
            leave[way](*this);
            ASSERT_EQ(boxTexts(boxes), QStringList{c.message});
            EXPECT_EQ(boxes.shown().first().icon, MessageIcon::Warning);
            EXPECT_EQ(screen->OpenTag(), QString::number(a));
            EXPECT_TRUE(MduMain::IsFormLoaded(screen));
            // The cursor is placed on the faulty cell, so the user can correct it directly.
            EXPECT_EQ(spd().Spd->activeCol(), c.activeCol);
            EXPECT_EQ(spd().Spd->activeRow(), c.row);
            EXPECT_EQ(stored(a), QStringList{u"R1|S1|1"_s});
            EXPECT_EQ(row(u"T_JYOKYO"_s, a, {u"F_HYOJUN_SHOZAI"_s}).value(u"F_HYOJUN_SHOZAI"_s), QString());
            // Put right so that the next case can leave; the added row goes unsaved.
            spd().CellValue(4, c.row, u"R"_s + QString::number(c.row));
            // For row 1 this restores exactly the stored R1 and S1, so the save made when the next
            // pass reopens the neighbourhood changes nothing that stored() compares.
            spd().CellValue(5, c.row, u"S"_s + QString::number(c.row));
            // Column 3 is the check mark that selects a row for deletion; button 1 then removes
            // the added row after the Yes scripted here.
            spd().CellValue(3, 2, true);
            boxes.answer(MessageAnswer::Yes);
            screen->CsCmd_Click(1);
            // Without clearing it, the next openAt would save the typed text, and the check for an
            // empty F_HYOJUN_SHOZAI would fail.
            child<TextInput>(u"ImTxt(2)"_s)->setText(QString());
        }
    }
    // A neighbourhood without similar regions can be left at once.
    openAt(1);
    EXPECT_EQ(spd().Spd->maxRows(), 0);
    openAt(0);
    EXPECT_EQ(spd().Spd->maxRows(), 1);
}

TEST_F(FrmRuijiTest, CheckedRowsAreDeletedAtOnceWithTheirFactorRows)
{
    const qint32 a = addRegion(1, 10);
    const qint32 r1 = addSimilar(a, u"A"_s, 1, {{"F_HYOJUN_FUGOU", u"S"_s}});
    const qint32 r2 = addSimilar(a, u"B"_s, 2, {{"F_HYOJUN_FUGOU", u"S"_s}});
    // Each region gets one row in both factor tables, linked by F_PARENT_CODE. The parent's code
    // doubles as the row's own code, which is unique because there is one per parent.
    for (qint32 parent : {r1, r2}) {
        addRow(*db(), u"T_RUIJI_HYOJUN"_s, {{"F_CODE", parent}, {"F_PARENT_CODE", parent}});
        addRow(*db(), u"T_RUIJI_CHIIKI"_s, {{"F_CODE", parent}, {"F_PARENT_CODE", parent}});
    }
    ASSERT_NE(open(), nullptr);
    openAt(0);
    screen->CsCmd_Click(0); // row 3, not stored

    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    // With no row checked, the delete button only shows a notice and asks nothing.
    screen->CsCmd_Click(1);
    EXPECT_EQ(boxTexts(boxes), QStringList{u"削除対象の行の印にﾁｪｯｸを入れてください。"_s});

    // One stored row and one unsaved row are checked; both count, hence the 2 in the question.
    for (int r : {1, 3})
        spd().CellValue(3, r, true);
    // An unsaved edit in the row that stays. It must survive in the grid after the deletion, yet
    // not reach the table.
    spd().CellValue(4, 2, u"B edited"_s);
    boxes.answer(MessageAnswer::No);
    screen->CsCmd_Click(1);
    // The box list keeps growing over the test, so the newest entry is the one to examine.
    EXPECT_EQ(boxTexts(boxes).last(), u"2件のﾃﾞｰﾀを削除します。よろしいですか？"_s);
    EXPECT_EQ(boxes.shown().last().icon, MessageIcon::Question);
    EXPECT_EQ(boxes.shown().last().defaultButton, MessageAnswer::No);
    EXPECT_EQ(spd().Spd->maxRows(), 3);
    EXPECT_EQ(countRows(*db(), u"T_RUIJI"_s), 2);

    boxes.answer(MessageAnswer::Yes);
    screen->CsCmd_Click(1);
    ASSERT_EQ(spd().Spd->maxRows(), 1);
    EXPECT_EQ(cell(4, 1), u"B edited"_s);
    // The added row was never in the table, so the deletion takes away one record, r1, and leaves
    // r2.
    EXPECT_EQ(numbers(*db(), u"SELECT F_CODE FROM T_RUIJI"_s), QList<qint32>{r2});
    for (const char* table : {"T_RUIJI_HYOJUN", "T_RUIJI_CHIIKI"})
        EXPECT_EQ(numbers(*db(), u"SELECT F_PARENT_CODE FROM "_s + QString::fromLatin1(table)), QList<qint32>{r2})
            << table;
    // The other row's edit is not saved by the delete.
    EXPECT_EQ(stored(a), QStringList{u"B|S|2"_s});
}

TEST_F(FrmRuijiTest, ReorderedRowsGetTheirNewRowNumbersAndKeepTheirCaseSlots)
{
    const qint32 a = addRegion(1, 10);
    const qint32 r1 = addSimilar(a, u"A"_s, 1, {{"F_HYOJUN_FUGOU", u"S"_s}, {"F_TJIREI_01_NO1", u"A-1"_s}});
    const qint32 r2 = addSimilar(a, u"B"_s, 2, {{"F_HYOJUN_FUGOU", u"S"_s}, {"F_TJIREI_01_NO1", u"B-1"_s}});
    ASSERT_NE(open(), nullptr);
    openAt(0);
    // Column 6 is picked so that the checks after the move can tell a kept column from a reset
    // one.
    spd().MoveActiveCell(6, 1);
    screen->CsCmd_Click(2); // up on the first row: nothing
    EXPECT_EQ(cell(4, 1), u"A"_s);
    // Button 3 moves the active row down: A goes from row 1 to row 2, B moves up, and the cursor
    // follows A.
    screen->CsCmd_Click(3);
    EXPECT_EQ(cell(4, 1), u"B"_s);
    EXPECT_EQ(spd().Spd->activeRow(), 2);
    EXPECT_EQ(spd().Spd->activeCol(), 6);
    ASSERT_TRUE(screen->SaveCurrent());
    // Row numbers come from the grid position, while records are found by their code. So B is
    // renumbered from 2 to 1 and still holds its own slot value B-1.
    EXPECT_EQ(row(u"T_RUIJI"_s, r2, {u"F_GYO"_s, u"F_TJIREI_01_NO1"_s}),
              (QMap<QString, QString>{{u"F_GYO"_s, u"1"_s}, {u"F_TJIREI_01_NO1"_s, u"B-1"_s}}));
    EXPECT_EQ(row(u"T_RUIJI"_s, r1, {u"F_GYO"_s, u"F_TJIREI_01_NO1"_s}),
              (QMap<QString, QString>{{u"F_GYO"_s, u"2"_s}, {u"F_TJIREI_01_NO1"_s, u"A-1"_s}}));
}

TEST_F(FrmRuijiTest, OpeningANeighbourhoodDeletedMeanwhileWarns)
{
    addRegion(1, 10);
    const qint32 b = addRegion(2, 20);
    ASSERT_NE(open(), nullptr);
    // Deleted after the list was filled, so the entry can still be selected and the missing record
    // is noticed only on opening.
    db()->execute(u"DELETE FROM T_JYOKYO WHERE F_CODE = ?"_s, {Variant(b)});
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    openAt(1);
    EXPECT_EQ(boxTexts(boxes), QStringList{u"読み込もうとした符号は\r\n移動または削除されているため存在しません。"_s});
    EXPECT_EQ(boxes.shown().first().icon, MessageIcon::Warning);
    // A failed opening leaves the screen in its guide state, with no tag and the right-hand body
    // hidden.
    EXPECT_EQ(screen->OpenTag(), QString());
    EXPECT_TRUE(child<QWidget>(u"PanRightBody"_s)->isHidden());
}

TEST_F(FrmRuijiTest, ClosingSavesStoresThePaneWidthAndShowsTheOpener)
{
    const qint32 a = addRegion(1, 10);
    ASSERT_NE(open(), nullptr);
    openAt(0);
    // The added row is filled in but not saved by hand; closing has to store it.
    screen->CsCmd_Click(0);
    spd().CellValue(4, 1, u"R"_s);
    spd().CellValue(5, 1, u"S"_s);
    child<QSplitter>(u"Spt"_s)->setSizes({260, 700});
    const QString terrion = card.path() + u"/Terrion.MDB"_s;
    EXPECT_EQ(openConnections(terrion), 1);
    // A QPointer turns null when its object is destroyed, whereas the plain screen pointer would
    // be left dangling.
    QPointer<FrmRuiji> alive = screen;
    screen->TBar_ToolClick(u"ID_FILE_HOME"_s);
    // Deferred deletions wait for the event loop, which is not running here; posting them by hand
    // makes the destruction happen before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(opener->isVisible());
    EXPECT_EQ(openConnections(terrion), 0);
    // One connection was open and one close is counted, so the database was released through the
    // counted path and just once.
    EXPECT_EQ(closeCount(card.path(), u"Terrion.MDB"_s), u"1"_s);
    EXPECT_EQ(stored(a), QStringList{u"R|S|1"_s});
    const QString pane = IniFile::readString(AppPaths::findFile(program.path(), u"WindowPos.ini"_s), u"FrmRuiji"_s,
                                             u"SptPanesWidth:Spt:0"_s);
    // Checks that a width was stored, not which one, since a splitter may adjust the sizes it is
    // given to the space it has.
    EXPECT_FALSE(pane.isEmpty());
}

} // namespace

namespace {

TEST_F(FrmRuijiTest, TabWalksTheCardInItsLayoutOrder)
{
    addRegion(1, 10);
    ASSERT_NE(open(), nullptr);
    showAsScreen(*screen);
    // Keyboard focus belongs to the active window, so the screen is activated before the walk
    // begins.
    QApplication::setActiveWindow(screen->window());
    openAt(0);
    TabWalk::expectLayoutOrder(child<QWidget>(u"PanCard"_s));
}

} // namespace

TEST_F(FrmRuijiTest, EveryNumberBoxAndColumnShowsTheUnitItReadsIn)
{
    addSimilar(addRegion(1, 12), u"R1"_s, 3);
    ASSERT_NE(open(), nullptr);
    openAt(0);
    // With no rows, the grid checks below would have no data cells to look at.
    ASSERT_EQ(spd().Spd->maxRows(), 1);
    // The count must be above 0, otherwise the check would pass without having met a single number
    // box.
    EXPECT_GT(ShownUnits::checkBoxes(*screen, "FrmRuiji"), 0);
    ShownUnits::checkGrid(*spd().Spd, "FrmRuiji");
    // the standard lands' building correction (a hidden column) and prices
    FigureInputs::checkFiguresOfGrid(*spd().Spd, "T_RUIJI", "FrmRuiji",
                                     {{u"標準地-建付減価補正", "F_TATE_HOSEI"},
                                      {u"標準地-固定資産価格", "F_KOTEI"},
                                      {u"標準地-相続税路線価格", "F_SOURO"}});
}
