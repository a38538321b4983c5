#include "foundation/MduValmora.h"
#include "records/RecordAccess.h"
#include "platform/Twips.h"
#include "platform/VbError.h"
#include "records/ClsTBunsho.h"
#include "records/TableRows.h"
#include "screens/MduMainForms.h"
#include "SheetFixture.h"
#include "sheets/frame/SheetScreen.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The smallest sheet: one neighbourhood's two texts and a number, written back on save. It logs
// its loads and writes; a write can be made to fail.
class ProbeSheet : public SheetScreen {
    Q_OBJECT
public:
    // The boxes, phrase buttons and scroll area are built here, while the focus order is left to
    // InitSheet. Multi-selection is switched on because the toolbar and open tests select several
    // neighbourhoods at once.
    ProbeSheet()
        : SheetScreen({.formName = u"ProbeSheet"_s, .title = u"試験表"_s, .listTitle = u" 近隣地域符号編集"_s,
                       .multiSelect = true})
    {
        first = new TextInput(PanRightBody);
        rate = new NumberInput(NumberUnit::Percent, PanRightBody);
        last = new TextInput(PanRightBody);
        memo = new TextInput(PanRightBody, TextInput::Lines::Multi);
        // The casts give the braced list one element type; a mix of TextInput* and NumberInput*
        // would leave it without one to deduce.
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(rate), static_cast<QWidget*>(last),
                           static_cast<QWidget*>(memo)})
            BodyLayout->addWidget(w);
        // The arguments are the button index, the phrase kind and the box served. Index 0
        // registers the text of `first` under kind 3, and index 1 fills `memo` with a phrase of
        // kind 4; the tests click by index and check by kind.
        BodyLayout->addWidget(PhraseButtons(0, 3, first));
        BodyLayout->addWidget(PhraseButtons(1, 4, memo));
        // Three tall cards in a scroll area, each with a box at its top.
        area = new QScrollArea(PanRightBody);
        auto* content = new QWidget;
        auto* v = new QVBoxLayout(content);
        for (int i = 0; i < 3; ++i) {
            cards << new QWidget(content);
            cards[i]->setFixedHeight(600);
            boxes << new TextInput(cards[i]);
            v->addWidget(cards[i]);
        }
        // The extra height below the cards lets the bar bring the top of the third card to the top
        // of the view. The bar ends at content height less view height, so with little below that
        // card it could stop short.
        v->addSpacing(1200);
        area->setWidget(content);
        area->setWidgetResizable(true);
        // Made after the loop because it takes the filled list of cards. The second text of a pair
        // becomes the button's tooltip, and the position in the list is the index PanJump_Click
        // takes.
        BodyLayout->addWidget(JumpPanels(area, {{"一", "一へ"}, {"二", "二へ"}, {"三", "三へ"}}, cards));
        BodyLayout->addWidget(area, 1);
    }

    TextInput* first;
    NumberInput* rate;
    TextInput* last;
    TextInput* memo;
    // Holds "load <code>" and "write <code>" in the order the frame made the calls. A load of a
    // missing row and a write that fails are logged too, since both methods log before they do
    // anything else.
    QStringList log;
    // While set, WriteRegion throws error 3022 instead of touching the row.
    bool failWrite = false;
    QScrollArea* area;
    QList<QWidget*> cards;
    QList<TextInput*> boxes;

    using SheetScreen::ScrollIntoView;

protected:
    // Answers the area just for controls inside its content widget. `first` sits beside the area,
    // so it gets null and ScrollIntoView leaves the bar alone.
    QScrollArea* ScrollAreaOf(QWidget* control) const override
    {
        return area->widget()->isAncestorOf(control) ? area : nullptr;
    }
    // `memo` heads the order although it is laid out after the other three, so a move that
    // followed the layout would show up in the Enter test.
    void InitSheet() override { BuildFocusOrder({memo, first, rate, last}); }
    // Reads the row by its code and fills `first`. When the row is gone it warns and returns
    // before SetOpenCode, which is how the frame goes on holding the region that was open before.
    void LoadRegion(qint32 code) override
    {
        log << u"load %1"_s.arg(code);
        ClsTTRJyokyo rec;
        if (!ReadJyokyo(code, rec)) {
            Warn(u"存在しません。"_s);
            return;
        }
        first->setText(RecordAccess::Value(rec, u"F_KOUJI_NO"_s).toString());
        // Comes last, so that a region counts as open once its row has been read and its text is
        // in the box.
        SetOpenCode(code);
    }
    // Stores the text of `first` in the row of the given code and passes on what editRow answers.
    // A planted failure leaves as an exception, which the frame has to turn into a message and a
    // cancelled action.
    bool WriteRegion(qint32 code) override
    {
        log << u"write %1"_s.arg(code);
        if (failWrite)
            throw VbError(3022, u"planted"_s);
        ClsTTRJyokyo rec;
        return editRow(cardDb(), rec, code, [&] { rec.COLDATA(u"F_KOUJI_NO"_s, first->text()); });
    }
};

// The phrase picker as the frame finds it by name: answers 1 with its phrase, or 2.
class ProbePicker : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Bunsho READ Bunsho)
public:
    // Static because the frame creates the picker itself by form name, so a test has no instance
    // to set up. The value outlives a test, and the picker test sets it before each call.
    static inline int answer = 2;
    static inline QList<std::pair<QString, int>> calls;
    // Notes its arguments and answers at once without showing a dialog, so no test waits for a
    // user.
    Q_INVOKABLE int Disp(const QString& szPath, int eBunKbn)
    {
        calls.append({szPath, eBunKbn});
        return answer;
    }
    QString Bunsho() const { return u"呼び出した文章"_s; }
};

struct SheetFrame : SheetTest {
    ProbeSheet* sheet = nullptr;
    // codes[i] belongs to list item i, since the symbols are given out from 1 upwards and the list
    // is sorted by symbol.
    QList<qint32> codes; // the neighbourhoods made, in symbol order

    // Registers the two probe forms by name on top of what the base fixture prepares. The picker
    // takes the name the frame looks up for phrases.
    void SetUp() override
    {
        SheetTest::SetUp();
        MduMain::RegisterForm(u"ProbeSheet"_s, [] { return new ProbeSheet; });
        MduMain::RegisterForm(u"FrmBunsho"_s, [] { return new ProbePicker; });
    }
    // Makes neighbourhoods with the symbols 1 to count; number i carries the text "公i", so a
    // loaded box tells which row it came from. The tests call it before openSheet and find the
    // rows in the list afterwards.
    void addRegions(int count)
    {
        auto d = db();
        for (int i = 1; i <= count; ++i)
            codes << CaseDb::addNeighbourhood(*d, i, 1, u"住宅地"_s, {{"F_KOUJI_NO", u"公%1"_s.arg(i)}});
    }
    // Has to run before list(), openButton(), select() and openItem(), which all work on the
    // `sheet` it sets.
    ProbeSheet* openSheet() { return sheet = open<ProbeSheet>(u"ProbeSheet"_s); }
    QTreeWidget* list() const { return child<QTreeWidget>(sheet, u"Lvw"_s); }
    QPushButton* openButton() const { return child<QPushButton>(sheet, u"CsCmdOpen"_s); }
    // Clears first, so that the selection is exactly the given items and nothing is left from an
    // earlier call.
    void select(std::initializer_list<int> items) const
    {
        list()->clearSelection();
        for (int i : items)
            list()->topLevelItem(i)->setSelected(true);
    }
    // Does what a user does: selects one item, clicks it and presses open. The click handler is
    // called by hand because setSelected emits no itemClicked.
    void openItem(int item) const
    {
        select({item});
        sheet->Lvw_ItemClick();
        sheet->CsCmdOpen_Click();
    }
    // Reads the stored value from the database and not from the box, so it shows whether a write
    // really arrived.
    QString storedNo(qint32 code) const
    {
        auto rs = db()->openSnapshot(u"SELECT F_KOUJI_NO FROM T_JYOKYO WHERE F_CODE = ?"_s, {code});
        return RecordAccess::Field(*rs, u"F_KOUJI_NO"_s).toString();
    }
};

// With no neighbourhood there is nothing to select or save. The log must still be empty after the
// close, which shows that closing writes nothing when no region is open.
TEST_F(SheetFrame, EmptyCardListsNothingAndClosesWithoutWriting)
{
    openSheet();
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_FALSE(openButton()->isEnabled());
    // The handler is called directly although the button is disabled, to check that it copes with
    // an empty selection by itself.
    sheet->CsCmdOpen_Click();
    EXPECT_TRUE(sheet->OpenTag().isEmpty());
    EXPECT_FALSE(child<QWidget>(sheet, u"PanRightBody"_s)->isVisible());
    EXPECT_EQ(child<QLabel>(sheet, u"PanRightText"_s)->text(),
              u"左の近隣地域一覧より編集したい符号を選んで『開く』のﾎﾞﾀﾝを押して下さい。\r\n"_s);
    EXPECT_EQ(sheet->windowTitle(), u"試験表:【"_s + card.path() + u"】"_s);
    EXPECT_TRUE(sheet->close());
    EXPECT_TRUE(sheet->log.isEmpty());
    EXPECT_TRUE(opener->isVisible());
}

TEST_F(SheetFrame, ListShowsEveryNeighbourhoodBySymbolWithItsKey)
{
    addRegions(3);
    openSheet();
    ASSERT_EQ(list()->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list()->topLevelItem(i)->text(0), QString::number(i + 1));
        // The item's key is "K" followed by the region code, and it stands in the user data of
        // column 0.
        EXPECT_EQ(list()->topLevelItem(i)->data(0, Qt::UserRole).toString(), u"K%1"_s.arg(codes[i]));
        EXPECT_EQ(list()->topLevelItem(i)->text(3), u"住宅地"_s);
    }
    EXPECT_EQ(list()->headerItem()->text(0), u"近隣地域符号"_s);
}

// Follows an edit through a change of region: the log proves the order, and the stored row proves
// that the edited text was written.
TEST_F(SheetFrame, OpeningWritesTheOpenRegionBeforeLoadingTheNext)
{
    addRegions(2);
    openSheet();
    openItem(0);
    EXPECT_EQ(sheet->OpenCode(), codes[0]);
    EXPECT_EQ(sheet->first->text(), u"公1"_s);
    // Differs from the loaded "公1", so the stored value can have come from nothing but the write.
    sheet->first->setText(u"書き換え"_s);
    openItem(1);
    EXPECT_EQ(sheet->log, (QStringList{u"load %1"_s.arg(codes[0]), u"write %1"_s.arg(codes[0]),
                                       u"load %1"_s.arg(codes[1])}));
    EXPECT_EQ(storedNo(codes[0]), u"書き換え"_s);
    EXPECT_EQ(sheet->OpenCode(), codes[1]);
    // The region already open is written and read again.
    openItem(1);
    // Skips the three entries of the first part and looks at what reopening added.
    EXPECT_EQ(sheet->log.mid(3), (QStringList{u"write %1"_s.arg(codes[1]), u"load %1"_s.arg(codes[1])}));
}

TEST_F(SheetFrame, TheLastSelectedItemInListOrderOpens)
{
    addRegions(3);
    openSheet();
    // Item 2 is selected first and item 0 second. Opening item 2 shows that the place in the list
    // decides, not the order of the clicks.
    list()->topLevelItem(2)->setSelected(true);
    list()->topLevelItem(0)->setSelected(true); // selected last, but first in the list
    sheet->CsCmdOpen_Click();
    EXPECT_EQ(sheet->OpenCode(), codes[2]);
}

TEST_F(SheetFrame, AMissingRegionKeepsThePreviousOneOpen)
{
    addRegions(2);
    openSheet();
    openItem(0);
    // Deleted after the list was filled, so its item is still there to be opened while the row
    // behind it is gone.
    db()->execute(u"DELETE FROM T_JYOKYO WHERE F_CODE = ?"_s, {codes[1]});
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    openItem(1);
    EXPECT_EQ(boxTexts(boxes), QStringList{u"存在しません。"_s});
    EXPECT_EQ(sheet->OpenCode(), codes[0]);
    // Asks whether the panel would show within the sheet, which does not depend on the sheet
    // itself being on screen.
    EXPECT_TRUE(child<QWidget>(sheet, u"PanRightBody"_s)->isVisibleTo(sheet));
}

TEST_F(SheetFrame, AMissingFirstRegionLeavesTheGuide)
{
    addRegions(1);
    openSheet();
    db()->execute(u"DELETE FROM T_JYOKYO"_s);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    openItem(0);
    // No region was open before, so the failed load leaves the tag empty and the guide text in
    // place of the panel.
    EXPECT_TRUE(sheet->OpenTag().isEmpty());
    EXPECT_FALSE(child<QWidget>(sheet, u"PanRightBody"_s)->isVisibleTo(sheet));
    EXPECT_TRUE(child<QLabel>(sheet, u"PanRightText"_s)->isVisibleTo(sheet));
}

// Both opening another region and closing write the open one first. If that write fails, the
// unsaved text must stay on screen, so neither action may go through.
TEST_F(SheetFrame, AFailedSaveCancelsTheCloseAndTheOpen)
{
    addRegions(2);
    openSheet();
    openItem(0);
    sheet->failWrite = true;
    {
        ScriptedMessages boxes;
        // One answer for the box of the refused open and one for the box of the refused close.
        boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
        openItem(1);
        EXPECT_EQ(sheet->OpenCode(), codes[0]);
        EXPECT_FALSE(sheet->close());
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_FALSE(opener->isVisible());
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_TRUE(boxes.shown().at(1).text.contains(u"ｴﾗｰ番号：3022"_s));
    }
    // With the failure lifted the same close goes through, which shows that the refusal left the
    // sheet usable.
    sheet->failWrite = false;
    EXPECT_TRUE(sheet->close());
    EXPECT_TRUE(opener->isVisible());
}

TEST_F(SheetFrame, ToolbarCommands)
{
    addRegions(2);
    openSheet();
    openItem(1);
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        sheet->TBar_ToolClick(u"ID_NOT_THERE"_s);
        // One box is expected for both calls, so this one must pass silently while the unknown
        // name above is reported.
        sheet->TBar_ToolClick(u"ID_FILE"_s); // a menu heading has no command
        EXPECT_EQ(boxTexts(boxes), QStringList{u"[ ID_NOT_THERE ] が存在しません！"_s});
        EXPECT_EQ(boxes.shown().at(0).icon, MessageIcon::Critical);
    }
    sheet->first->setText(u"保存"_s);
    sheet->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    EXPECT_EQ(storedNo(codes[1]), u"保存"_s);

    sheet->TBar_ToolClick(u"ID_EDIT_SELECT"_s);
    EXPECT_EQ(list()->selectedItems().size(), 2);
    // Item 1 alone is left selected. The next command swaps the two, so item 0 ends up selected
    // and item 1 not.
    list()->topLevelItem(0)->setSelected(false);
    sheet->TBar_ToolClick(u"ID_EDIT_SELECTAS"_s);
    EXPECT_TRUE(list()->topLevelItem(0)->isSelected());
    EXPECT_FALSE(list()->topLevelItem(1)->isSelected());
    sheet->TBar_ToolClick(u"ID_EDIT_SELECTCLA"_s);
    EXPECT_TRUE(list()->selectedItems().isEmpty());
    EXPECT_FALSE(openButton()->isEnabled());
    EXPECT_EQ(sheet->OpenCode(), codes[1]); // the open region stays open

    // No page code yet: the print tools stay disabled; the clipboard tools too.
    for (const char* id : {"ID_FILE_PREVIEW", "ID_FILE_PRINT", "ID_FILE_COMPACT", "ID_EDIT_COPY"})
        EXPECT_FALSE(child<QAction>(sheet, QString::fromLatin1(id))->isEnabled()) << id;
    EXPECT_FALSE(child<QAction>(sheet, u"ID_FILE_EXIT"_s)->isVisible());
    EXPECT_TRUE(child<QAction>(sheet, u"ID_FILE_SAVE"_s)->isEnabled());
    sheet->TBar_ToolClick(u"ID_FILE_PRINT"_s); // nothing, not even a box
    // Closes the sheet and brings the opener back. From here `sheet` serves as nothing but the
    // argument of IsFormLoaded.
    sheet->TBar_ToolClick(u"ID_FILE_HOME"_s);
    EXPECT_FALSE(MduMain::IsFormLoaded(sheet));
    EXPECT_TRUE(opener->isVisible());
}

TEST_F(SheetFrame, EnterMovesAlongTheOrderAndFromTheLastToTheFirst)
{
    addRegions(1);
    openSheet();
    openItem(0);
    // A widget receives the keyboard focus in an active window, so the sheet is activated before
    // any focus is checked.
    sheet->activateWindow();
    sheet->first->setFocus();
    QTest::keyClick(sheet->first->editor(), Qt::Key_Return);
    EXPECT_TRUE(hasFocus(sheet->rate));
    QTest::keyClick(sheet->rate, Qt::Key_Return);
    EXPECT_TRUE(hasFocus(sheet->last));
    sheet->memo->setFocus();
    // `memo` is the multi-line box. Return has to stay in it, although it stands in the focus
    // order.
    QTest::keyClick(sheet->memo->editor(), Qt::Key_Return); // a line break, not a move
    EXPECT_TRUE(hasFocus(sheet->memo));
    // `last` ends the order, so Return wraps round to `memo`, its first entry.
    sheet->last->setFocus();
    QTest::keyClick(sheet->last->editor(), Qt::Key_Return);
    EXPECT_TRUE(hasFocus(sheet->memo));
}

TEST_F(SheetFrame, JumpPanelsAndScrollIntoView)
{
    addRegions(1);
    openSheet();
    sheet->resize(900, 700);
    openItem(0);
    // Lets the layout settle after the resize and the opening; card positions and the bar's range
    // are read right below.
    QCoreApplication::processEvents();
    QScrollBar* bar = sheet->area->verticalScrollBar();
    // If the bar could not reach the third card's top, it would stop at its maximum and the jump
    // below could not land there.
    ASSERT_GT(bar->maximum(), sheet->cards[2]->y());
    EXPECT_EQ(child<QPushButton>(sheet, u"PanJump(2)"_s)->toolTip(), u"三へ"_s);
    sheet->PanJump_Click(2);
    EXPECT_EQ(bar->value(), sheet->cards[2]->y());
    sheet->PanJump_Click(0);
    EXPECT_EQ(bar->value(), sheet->cards[0]->y());
    // A box below the visible part comes up until its bottom meets the visible bottom (less the
    // margin); a box above it comes down to its top.
    TextInput* below = sheet->boxes[1];
    // Measured in the content's coordinates, the same scale as the bar's value.
    const int bottom = below->mapTo(sheet->area->widget(), QPoint()).y() + below->height();
    const int visible = sheet->area->viewport()->height() - Twips::toPixels(340);
    sheet->ScrollIntoView(below);
    // The box moves no further than needed: with a bottom at 1000 and 450 usable pixels the bar
    // stands at 550.
    EXPECT_EQ(bar->value(), bottom - visible);
    sheet->ScrollIntoView(sheet->boxes[0]);
    EXPECT_EQ(bar->value(), sheet->boxes[0]->mapTo(sheet->area->widget(), QPoint()).y());
    sheet->ScrollIntoView(sheet->first); // outside every area: nothing
    EXPECT_EQ(bar->value(), sheet->boxes[0]->mapTo(sheet->area->widget(), QPoint()).y());
}

// Adds a master database in a folder of its own. Its phrases are numbered within a kind, and the
// tests read them back as "number:text".
struct PhraseMaster : SheetFrame {
    QString storage() const { return card.path() + u"/store"_s; }
    // The base runs first because storage() lies under the card folder it makes. The master is
    // closed before any sheet opens, and the static call list is emptied because it outlives a
    // test.
    void SetUp() override
    {
        SheetFrame::SetUp();
        QDir().mkpath(storage());
        auto mst = dao::Database::create(storage() + u"/Mst.MDB"_s);
        CaseDb::addVersion(*mst);
        const ClsTBunsho bunsho;
        CaseDb::createTables(*mst, {&bunsho});
        // Kind 3 holds number 4 and kind 4 holds number 9. The gap shows whether a new number is
        // counted within its own kind.
        mst->execute(u"INSERT INTO T_BUNSHO VALUES (1, 3, 4, '既にある文章'), (2, 4, 9, 'ほかの区分')"_s);
        mst->close();
        MduValmora::SetCardFolder(storage());
        ProbePicker::calls.clear();
    }
    QStringList phrases(int kbn) const
    {
        auto mst = dao::Database::open(storage() + u"/Mst.MDB"_s);
        auto rs = mst->openSnapshot(u"SELECT F_SEQ, F_BUNSHO FROM T_BUNSHO WHERE F_DATA_KBN = ? ORDER BY F_SEQ"_s, {kbn});
        QStringList rows;
        for (; !rs->eof(); rs->moveNext())
            rows << RecordAccess::Field(*rs, u"F_SEQ"_s).toString() + u":"_s + RecordAccess::Field(*rs, u"F_BUNSHO"_s).toString();
        return rows;
    }
};

// The rows share one master and build on each other, so their order matters. Blank text asks
// nothing. A known phrase with blanks behind it still asks but adds no row. A new phrase is stored
// without its trailing blanks as number 5, one more than the 4 of its own kind and not 10.
TEST_F(PhraseMaster, RegistrationAddsANewTextOnlyAfterTheQuestion)
{
    openSheet();
    const struct {
        const char* text;
        std::optional<MessageAnswer> answer; // none: no question is asked
        QStringList rows;
    } cases[] = {
        {"   ", std::nullopt, {u"4:既にある文章"_s}},
        {"既にある文章  ", MessageAnswer::Yes, {u"4:既にある文章"_s}},
        {"新しい文章", MessageAnswer::No, {u"4:既にある文章"_s}},
        {"新しい文章  ", MessageAnswer::Yes, {u"4:既にある文章"_s, u"5:新しい文章"_s}},
    };
    for (const auto& c : cases) {
        ScriptedMessages boxes;
        if (c.answer)
            boxes.answer(*c.answer);
        sheet->first->setText(QString::fromUtf8(c.text));
        sheet->CsCmdBunshoToroku_Click(0);
        EXPECT_EQ(boxTexts(boxes), c.answer ? QStringList{u"文章を登録します。よろしいですか？"_s} : QStringList{})
            << c.text;
        EXPECT_EQ(phrases(3), c.rows) << c.text;
    }
    EXPECT_EQ(phrases(4), QStringList{u"9:ほかの区分"_s});
}

TEST_F(PhraseMaster, ABusyMasterIsReported)
{
    openSheet();
    // Held open under the flag `true` while the sheet tries to register, which makes the master
    // count as in use.
    auto locked = dao::Database::open(storage() + u"/Mst.MDB"_s, true);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    sheet->first->setText(u"新しい文章"_s);
    sheet->CsCmdBunshoToroku_Click(0);
    EXPECT_EQ(boxTexts(boxes).last(), u"只今他のマシンで使用中です。しばらくしてもう一度実行してみてください。"_s);
    // Has to be let go before phrases() opens the same file.
    locked->close();
    EXPECT_EQ(phrases(3), QStringList{u"4:既にある文章"_s});
}

TEST_F(PhraseMaster, ThePickersPhraseReplacesTheBoxUnlessCancelled)
{
    openSheet();
    sheet->memo->setText(u"元の文章"_s);
    ProbePicker::answer = 2;
    sheet->CsCmdBunshoYobidashi_Click(1);
    EXPECT_EQ(sheet->memo->text(), u"元の文章"_s);
    ProbePicker::answer = 1;
    sheet->CsCmdBunshoYobidashi_Click(1);
    EXPECT_EQ(sheet->memo->text(), u"呼び出した文章"_s);
    // Both calls are noted, the cancelled one too, each with the card folder and kind 4, which
    // belongs to button index 1.
    EXPECT_EQ(ProbePicker::calls, (QList<std::pair<QString, int>>{{card.path(), 4}, {card.path(), 4}}));
}

} // namespace

#include "SheetScreenTest.moc"
