/*
 * Drives SpreadGrid through its calls and through simulated keys, clicks, clipboard and input
 * method events, then checks contents, formats, the active cell and raised signals. Tests that act
 * as a user mostly go through a shown Grid, whose helpers send keys to the view holding the active
 * cell and find the open editor; the others call an unshown SpreadGrid directly. Addresses give
 * the column before the row and count from 1, with 0 for the headers and -1 in a block for a whole
 * row or column. The clipboard and the InputNote text outlive a single grid, so the paste cases
 * reset both before each run.
 */
#include "platform/VbError.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/InputNote.h"

#include "Printers.h"
#include "UserClicks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A shown grid of cols x rows edit cells.
struct Grid {
    SpreadGrid grid;
    Grid(int cols, int rows)
    {
        // The fixed size keeps a 30 x 200 grid larger than its window, which the scrolling test
        // depends on.
        grid.resize(640, 400);
        grid.setMaxCols(cols);
        grid.setMaxRows(rows);
        grid.show();
    }
    // x is the column and y the row, the same order as in the grid's addresses.
    QPoint active() const { return {grid.activeCol(), grid.activeRow()}; }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The view is looked up for each key, because with frozen rows or columns the active cell
        // can move from one view to another.
        QTest::keyClick(grid.viewOf(grid.activeCol(), grid.activeRow()), Qt::Key(key), modifiers);
    }
    // Finds the open editor among the visible descendants. The line edit inside an editable combo
    // box is passed over so that the combo box itself is returned, and null means that no editor
    // is open.
    QWidget* editor() const
    {
        for (QWidget* w : grid.findChildren<QWidget*>()) {
            const bool line = qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget());
            if ((line || qobject_cast<QComboBox*>(w)) && w->isVisible())
                return w;
        }
        return nullptr;
    }
    // Types on the active cell as a user would: the first key opens the editor, Enter commits.
    void type(const QString& text)
    {
        // The text must not be empty, and its first character must be Latin-1, since toLatin1
        // turns others into 0.
        QTest::keyClick(grid.viewOf(grid.activeCol(), grid.activeRow()), text.at(0).toLatin1());
        // Looked up only now, because the key above is what opens the editor. A failed assertion
        // returns from this helper alone, and the calling test runs on.
        QWidget* edit = editor();
        ASSERT_NE(edit, nullptr) << "no editor opened";
        QTest::keyClicks(edit, text.mid(1));
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

// Passes only when f throws a VbError with the subscript number. A normal return or another number
// is recorded as a failure and the test goes on, while an exception of another type leaves this
// function.
void expectRaises(const std::function<void()>& f, const char* what)
{
    try {
        f();
        ADD_FAILURE() << what << " did not raise";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), VbError::SubscriptOutOfRange) << what;
    }
}

} // namespace

TEST(SpreadGrid, EnterMovesByItsActionPassingOverLockedLabelAndHiddenCells)
{
    // 4 x 4 grid; (2,2) locked, (2,3) a label, row 3 also hidden at (3,*) via column 3 hidden.
    struct Case {
        // As the cases show, 0 stays, 1 goes up, 2 down, 3 left, 4 right and 5 to the next cell
        // row by row. When no cell that can be entered lies ahead, the active cell stays where it
        // is.
        int action;
        QPoint from, to;
    };
    const Case cases[] = {
        {2, {2, 1}, {2, 4}}, // down over locked (2,2) and label (2,3)
        {1, {2, 4}, {2, 1}},
        {4, {1, 2}, {4, 2}}, // right over locked (2,2) and hidden column 3
        {3, {4, 2}, {1, 2}},
        {5, {4, 1}, {1, 2}}, // next: wraps to the start of the next row
        {5, {1, 2}, {4, 2}}, // next: over (2,2) locked and hidden column 3
        {5, {4, 4}, {4, 4}}, // the last cell: nowhere to go
        {2, {1, 4}, {1, 4}},
        {0, {1, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        // Each case gets its own grid, so the locks and the active cell of one never reach the
        // next.
        Grid g(4, 4);
        g.grid.setLocked(SpreadBlock(2, 2), true);
        g.grid.setCellKind(SpreadBlock(2, 3), SpreadCellKind::Label);
        g.grid.setColHidden(3, true);
        g.grid.setEnterAction(c.action);
        g.grid.setActiveCell(c.from.x(), c.from.y());
        g.key(Qt::Key_Return);
        EXPECT_EQ(g.active(), c.to) << "action " << c.action << " from " << c.from.x() << "," << c.from.y();
    }
}

TEST(SpreadGrid, TypedEditsRaiseChangedAndProgramWritesDoNot)
{
    Grid g(3, 3);
    // Action 2 moves down, so the entry typed in (2, 2) leaves (2, 3) active for the refused entry
    // that follows.
    g.grid.setEnterAction(2);
    g.grid.changeStyle(SpreadBlock(2, -1), [](SpreadCellStyle& s) {
        s.kind = SpreadCellKind::Float;
        s.decimals = 1;
        s.minimum = 0;
        s.maximum = 999;
    });
    QSignalSpy changed(&g.grid, &SpreadGrid::changed);

    // One decimal is kept, so 12.34 is stored as 12.3, and the write raises no signal because the
    // program made it.
    g.grid.setText(2, 1, u"12.34"_s);
    g.grid.setText(1, 1, u"abc"_s);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(g.grid.text(2, 1), u"12.3"_s);

    g.grid.setActiveCell(2, 2);
    g.type(u"45.6"_s);
    ASSERT_EQ(changed.count(), 1);
    // The signal carries the column and then the row of the edited cell.
    EXPECT_EQ(changed[0], (QVariantList{2, 2}));
    EXPECT_EQ(g.grid.value(2, 2), u"45.6"_s);
    EXPECT_EQ(g.active(), QPoint(2, 3)) << "Enter in the editor commits and moves";

    // 1000 lies above 999, so the cell stays empty and the count of changes stays at 1.
    g.type(u"1000"_s); // above the maximum: refused
    EXPECT_EQ(g.grid.text(2, 3), QString());
    EXPECT_EQ(changed.count(), 1);

    g.grid.setActiveCell(1, 2);
    g.grid.setLocked(SpreadBlock(1, 2), true);
    g.key(Qt::Key_X);
    EXPECT_EQ(g.editor(), nullptr) << "a locked cell opens no editor";
}

TEST(SpreadGrid, InputMethodTextStartsEditingLikeAKey)
{
    Grid g(2, 2);
    g.grid.changeStyle(SpreadBlock(1, 1), [](SpreadCellStyle& s) { s.maxLength = 10; });
    QSignalSpy changed(&g.grid, &SpreadGrid::changed);
    // Carries only text still being composed and no commit string, as when an input method is
    // first used on a cell. It goes to the view, which must open the editor for it.
    QInputMethodEvent composed(u"とち"_s, {});
    QApplication::sendEvent(g.grid.viewOf(1, 1), &composed);
    QWidget* edit = g.editor();
    ASSERT_NE(edit, nullptr);
    // Without this attribute the editor would get no input method events, and composing would end
    // as soon as it opened.
    EXPECT_TRUE(edit->testAttribute(Qt::WA_InputMethodEnabled));
    // The finished text goes to the editor and not to the view, and Return then stores it in the
    // cell as one change.
    QInputMethodEvent commit;
    commit.setCommitString(u"土地"_s);
    QApplication::sendEvent(edit, &commit);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(g.grid.text(1, 1), u"土地"_s);
    EXPECT_EQ(changed.count(), 1);
}

TEST(SpreadGrid, CheckBoxesToggleBySpaceAndReportAClick)
{
    Grid g(2, 2);
    g.grid.setCellKind(SpreadBlock(1, -1), SpreadCellKind::Check);
    QSignalSpy changed(&g.grid, &SpreadGrid::changed);
    QSignalSpy clicked(&g.grid, &SpreadGrid::buttonClicked);
    // A program write may check the box but must not count as a change.
    g.grid.setChecked(SpreadBlock(1, 2), true);
    EXPECT_TRUE(g.grid.isChecked(1, 2));
    EXPECT_EQ(changed.count(), 0);

    g.grid.setActiveCell(1, 1);
    g.key(Qt::Key_Space);
    EXPECT_TRUE(g.grid.isChecked(1, 1));
    EXPECT_EQ(g.grid.value(1, 1), u"1"_s);
    // One press of Space raises both signals once: the value changed, and the box was clicked.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(clicked.count(), 1);

    // The box is checked at this point, so a toggle that got past the lock would show as
    // unchecked.
    g.grid.setLocked(SpreadBlock(1, 1), true);
    g.key(Qt::Key_Space);
    EXPECT_TRUE(g.grid.isChecked(1, 1)) << "a locked check box stays";
}

TEST(SpreadGrid, ComboCellsSelectByIndexAndText)
{
    Grid g(1, 2);
    g.grid.changeStyle(SpreadBlock(1, -1), [](SpreadCellStyle& s) {
        s.kind = SpreadCellKind::Combo;
        s.items = QStringList{u"宅地"_s, u"田"_s, u"畑"_s};
    });
    // Entries count from 0, so index 2 is the third name.
    g.grid.setComboIndex(1, 1, 2);
    EXPECT_EQ(g.grid.text(1, 1), u"畑"_s);
    g.grid.setText(1, 2, u"田"_s);
    EXPECT_EQ(g.grid.comboIndex(1, 2), 1);
    g.grid.setText(1, 2, u"山林"_s); // not an entry: shown, nothing selected
    EXPECT_EQ(g.grid.comboIndex(1, 2), -1);
    EXPECT_EQ(g.grid.text(1, 2), u"山林"_s);
    // Index -1 selects nothing and empties the cell.
    g.grid.setComboIndex(1, 1, -1);
    EXPECT_EQ(g.grid.text(1, 1), QString());
    // Three entries have the indexes 0 to 2, so 3 is the first one that raises.
    expectRaises([&] { g.grid.setComboIndex(1, 1, 3); }, "index past the entries");

    // A user choice in the editor is an edit.
    QSignalSpy changed(&g.grid, &SpreadGrid::changed);
    // The cell was emptied above, so choosing entry 1 is a real change of its value.
    g.grid.setActiveCell(1, 1);
    g.key(Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(g.editor());
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(1);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the test emits it by hand to stand for the click.
    emit combo->activated(1);
    EXPECT_EQ(g.grid.comboIndex(1, 1), 1);
    EXPECT_EQ(changed.count(), 1);
}

TEST(SpreadGrid, NumberCellsStoreRoundedValuesAndShowTheirFormat)
{
    // For one written string, text has the cell's fixed number of decimals, value drops the
    // trailing zeros, and shown adds separators, the yen sign or the percent sign. A written 12.5
    // with two decimals gives "12.50", "12.5" and "12.50".
    struct Case {
        SpreadCellKind kind;
        int decimals;
        bool separator, money;
        QString written, text, value, shown;
    };
    // Halves round away from zero: -1,234.5 without decimals becomes -1235, and 12.25 with one
    // becomes 12.3. Commas and full-width digits are read as part of the number, an integer cell
    // ignores its decimals setting, and text that is no number leaves the cell empty. A value that
    // rounds to zero loses its minus sign, so -0.001 shows as 0.00.
    const Case cases[] = {
        {SpreadCellKind::Float, 2, true, false, u"1234567.891"_s, u"1234567.89"_s, u"1234567.89"_s, u"1,234,567.89"_s},
        {SpreadCellKind::Float, 0, true, true, u"-1,234.5"_s, u"-1235"_s, u"-1235"_s, u"-\u00A51,235"_s},
        {SpreadCellKind::Float, 2, false, false, u"１２．５"_s, u"12.50"_s, u"12.5"_s, u"12.50"_s},
        {SpreadCellKind::Integer, 2, false, false, u"7.6"_s, u"8"_s, u"8"_s, u"8"_s},
        {SpreadCellKind::Percent, 1, false, false, u"12.25"_s, u"12.3"_s, u"12.3"_s, u"12.3%"_s},
        {SpreadCellKind::Number, 2, true, false, u"abc"_s, QString(), QString(), QString()},
        {SpreadCellKind::Float, 2, true, false, u"-0.001"_s, u"0.00"_s, u"0"_s, u"0.00"_s},
    };
    for (const Case& c : cases) {
        SpreadGrid grid;
        grid.setMaxCols(1);
        grid.setMaxRows(1);
        grid.changeStyle(SpreadBlock(1, 1), [&](SpreadCellStyle& s) {
            s.kind = c.kind;
            s.decimals = c.decimals;
            s.separator = c.separator;
            s.money = c.money;
        });
        grid.setText(1, 1, c.written);
        EXPECT_EQ(grid.text(1, 1), c.text) << c.written.toStdString();
        EXPECT_EQ(grid.value(1, 1), c.value) << c.written.toStdString();
        EXPECT_EQ(grid.model()->displayText(1, 1), c.shown) << c.written.toStdString();
    }
}

TEST(SpreadGrid, LaterFormatsWinOverEarlierOnesOfRowsColumnsAndCells)
{
    SpreadGrid grid;
    grid.setMaxCols(3);
    grid.setMaxRows(4);
    grid.setLocked(SpreadBlock(2, -1), true);                 // column 2
    grid.setBackColor(SpreadBlock(-1, 3), Qt::red);           // row 3
    // The column's lock and the row's colour are different properties, so the cell where they
    // cross has both.
    EXPECT_TRUE(grid.cellStyle(2, 3).locked);
    EXPECT_EQ(grid.cellStyle(2, 3).backColor, QColor(Qt::red));
    // Both formats now set the lock, and the later one decides: (2, 3) is unlocked, while (2, 4),
    // outside row 3, keeps the column's lock.
    grid.setLocked(SpreadBlock(-1, 3), false);                // row 3 after column 2
    EXPECT_FALSE(grid.cellStyle(2, 3).locked);
    EXPECT_TRUE(grid.cellStyle(2, 4).locked);
    grid.setBackColor(SpreadBlock(2, -1), Qt::blue);          // column 2 after row 3
    EXPECT_EQ(grid.cellStyle(2, 3).backColor, QColor(Qt::blue));
    // Colouring column 2 changes only the crossing cell of row 3, so its neighbour in column 1
    // stays red.
    EXPECT_EQ(grid.cellStyle(1, 3).backColor, QColor(Qt::red));
    // A block made without arguments stands for the whole sheet.
    grid.setForeColor(SpreadBlock(), Qt::green);              // the sheet after all of them
    EXPECT_EQ(grid.cellStyle(2, 3).foreColor, QColor(Qt::green));
    EXPECT_EQ(grid.cellStyle(3, 1).foreColor, QColor(Qt::green));
    // The corners are given as column, row, column, row. Cell (3, 2) is the last one inside, and
    // (3, 3) lies just below and keeps the unlocked format of its row.
    grid.setLocked(SpreadBlock(1, 1, 3, 2), true);            // a block
    EXPECT_TRUE(grid.cellStyle(3, 2).locked);
    EXPECT_FALSE(grid.cellStyle(3, 3).locked);
}

TEST(SpreadGrid, CellsFormattedOneByOneShareTheirFormats)
{
    SpreadGrid grid;
    grid.setMaxCols(30);
    grid.setMaxRows(5000);
    // Locks columns 1, 4, 7 and so on up to 28 in each row, which makes 50,000 separate calls with
    // the same result.
    for (int r = 1; r <= 5000; ++r) {
        for (int c = 1; c <= 30; c += 3)
            grid.setLocked(SpreadBlock(c, r), true);
    }
    // The bound is far below the number of formatted cells, so it fails if each cell or each row
    // gets a style entry of its own.
    EXPECT_LT(grid.model()->styleCount(), 10);
}

TEST(SpreadGrid, RowsAndColumnsInsertAndDeleteWithTheirContents)
{
    SpreadGrid grid;
    // With no rows yet, position 1 is still a valid place to insert before, and the count grows
    // from 0 to 2.
    grid.insertRows(1, 2); // on an empty grid
    grid.insertCols(1, 2);
    ASSERT_EQ(grid.maxRows(), 2);
    ASSERT_EQ(grid.maxCols(), 2);
    grid.setText(1, 1, u"a"_s);
    grid.setText(2, 2, u"b"_s);
    grid.setBackColor(SpreadBlock(-1, 2), Qt::yellow);
    grid.setRowHidden(2, true);
    // The new row goes in before row 2, so the text, the colour and the hidden state of the old
    // row 2 all move to row 3, and the new row starts empty and visible.
    grid.insertRows(2, 1);
    EXPECT_EQ(grid.text(2, 3), u"b"_s);
    EXPECT_EQ(grid.cellStyle(1, 3).backColor, QColor(Qt::yellow));
    EXPECT_TRUE(grid.isRowHidden(3));
    EXPECT_FALSE(grid.isRowHidden(2));
    EXPECT_EQ(grid.text(2, 2), QString());
    // Moves "a" from column 1 to 2 and "b" from column 2 to 3.
    grid.insertCols(1, 1);
    EXPECT_EQ(grid.text(2, 1), u"a"_s);
    grid.removeCols(1, 1);
    // Removes two rows from row 1 on. With column 1 gone again, "b" moves up from (2, 3) to (2,
    // 1).
    grid.removeRows(1, 2);
    EXPECT_EQ(grid.maxRows(), 1);
    EXPECT_EQ(grid.text(2, 1), u"b"_s);
    // One row is left, so row 2 is already past the end.
    expectRaises([&] { grid.removeRows(2, 1); }, "delete past the last row");
}

// A row keeps its cells' texts in one string: each cell keeps its own text however often the
// others are written again, columns come and go, and sorted rows take their texts and their
// own formats with them.
TEST(SpreadGrid, EachCellKeepsItsTextWhateverItsRowGoesThrough)
{
    SpreadGrid grid;
    grid.setMaxCols(4);
    grid.setMaxRows(3);
    grid.setCellKind(SpreadBlock(4, -1), SpreadCellKind::Float);
    // Reads up to the current column count, so the lists compared below get shorter or longer with
    // the grid.
    const auto rowTexts = [&](int row) {
        QStringList texts;
        for (int c = 1; c <= grid.maxCols(); ++c)
            texts << grid.text(c, row);
        return texts;
    };
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c)
            grid.setText(c, r, u"行%1列%2"_s.arg(r).arg(c));
        // Row 1 gets a number with 14 digits, which a float or a short text form could not hold
        // exactly. Rows 2 and 3 get 21 and 31.5.
        grid.setNumber(SpreadBlock(4, r), r == 1 ? 1234567890123.3 : 10.5 * r); // all its bits matter
    }
    // Only one cell is written over and over, and its neighbours in the row are compared
    // afterwards.
    for (int i = 0; i < 2000; ++i)   // far more than the row holds: spent texts are let go
        grid.setText(2, 1, u"書き直し%1――――――――"_s.arg(i));
    EXPECT_EQ(rowTexts(1), (QStringList{u"行1列1"_s, u"書き直し1999――――――――"_s, u"行1列3"_s, u"1234567890123.30"_s}));
    grid.setText(2, 1, QString());
    EXPECT_EQ(grid.text(2, 1), QString());

    grid.setBackColor(SpreadBlock(3, 2), Qt::cyan);
    // Columns 2, 3 and 4 move to 1, 2 and 3, and the insertion then pushes the last two back to 3
    // and 4. The cyan cell therefore ends in column 3 again, with an empty column 2 before it.
    grid.removeCols(1, 1);
    grid.insertCols(2, 1);
    EXPECT_EQ(rowTexts(2), (QStringList{u"行2列2"_s, QString(), u"行2列3"_s, u"21.00"_s}));
    EXPECT_EQ(grid.cellStyle(3, 2).backColor, QColor(Qt::cyan)) << "its own format goes with the cell";
    EXPECT_FALSE(grid.cellStyle(4, 2).backColor.isValid());
    // Narrowing drops the number column's contents for good, so widening again brings back an
    // empty column.
    grid.setMaxCols(3);
    grid.setMaxCols(4);
    EXPECT_EQ(rowTexts(3), (QStringList{u"行3列2"_s, QString(), u"行3列3"_s, QString()}));

    grid.setBackColor(SpreadBlock(3, 1), Qt::yellow);
    // Sorts descending by column 3, where the texts differ only in their row number, so the old
    // row 3 comes first and the old row 1, with its yellow cell, comes last.
    grid.sortRows(SpreadBlock(), {{3, false}});
    EXPECT_EQ(rowTexts(1), (QStringList{u"行3列2"_s, QString(), u"行3列3"_s, QString()}));
    EXPECT_EQ(rowTexts(3), (QStringList{QString(), QString(), u"行1列3"_s, QString()}));
    EXPECT_EQ(grid.cellStyle(3, 3).backColor, QColor(Qt::yellow));
    // The row now on top had no colour of its own, so yellow left behind at the old position would
    // be caught here.
    EXPECT_FALSE(grid.cellStyle(3, 1).backColor.isValid());
}

TEST(SpreadGrid, AddressesOutsideTheGridRaise)
{
    SpreadGrid grid;
    grid.setMaxCols(2);
    grid.setMaxRows(2);
    expectRaises([&] { grid.text(3, 1); }, "column past the last");
    expectRaises([&] { grid.setText(1, 3, u"x"_s); }, "row past the last");
    // -1 stands for a whole line in a block, so -2 checks that other negative numbers are not
    // taken the same way.
    expectRaises([&] { grid.cellStyle(-2, 1); }, "-2 is no grid address");
    expectRaises([&] { grid.setActiveCell(0, 1); }, "the header as the active cell");
    expectRaises([&] { grid.setLocked(SpreadBlock(1, 1, 3, 1), true); }, "block past the last column");
    expectRaises([&] { grid.setMaxRows(-1); }, "negative row count");
    // Column 0 is the row header. It takes a text, though a header cell cannot become the active
    // cell.
    EXPECT_NO_THROW(grid.setText(0, 1, u"row head"_s));
    // The model counts header sections from 0, so section 0 belongs to row 1.
    EXPECT_EQ(grid.model()->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), u"row head"_s);
}

TEST(SpreadGrid, SortsABlockByKeysNumbersByValue)
{
    SpreadGrid grid;
    grid.setMaxCols(2);
    grid.setMaxRows(4);
    grid.setCellKind(SpreadBlock(1, -1), SpreadCellKind::Float);
    // Compared as text, "100" would come before "9", so the expected order holds only if the
    // numbers are compared by value.
    const QString numbers[] = {u"10"_s, u"9"_s, u"100"_s, u"9"_s};
    const QString names[] = {u"a"_s, u"d"_s, u"b"_s, u"c"_s};
    for (int r = 1; r <= 4; ++r) {
        grid.setText(1, r, numbers[r - 1]);
        grid.setText(2, r, names[r - 1]);
    }
    // Each key names a column, with true for ascending. By value the order is 9, 9, 10, 100, and
    // the two nines are settled by the names in descending order, d before c.
    grid.sortRows(SpreadBlock(), {{1, true}, {2, false}});
    QStringList order;
    for (int r = 1; r <= 4; ++r)
        order << grid.text(2, r);
    EXPECT_EQ(order, (QStringList{u"d"_s, u"c"_s, u"a"_s, u"b"_s}));
}

TEST(SpreadGrid, CopiesABlockAsTabbedLines)
{
    SpreadGrid grid;
    grid.setMaxCols(2);
    grid.setMaxRows(2);
    grid.setText(1, 0, u"名前"_s);
    grid.setText(2, 0, u"面積"_s);
    grid.setText(1, 1, u"宅地"_s);
    grid.setText(2, 2, u"12"_s);
    grid.copyToClipboard(SpreadBlock(1, 0, 2, 2));
    // The block starts at row 0, so the captions come first. Tabs separate the cells, an empty
    // cell leaves its field empty, and each line ends with CR LF, the last one included.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"名前\t面積\r\n宅地\t\r\n\t12\r\n"_s);
}

TEST(SpreadGrid, RedrawOffHoldsNotificationsUntilSwitchedOn)
{
    SpreadGrid grid;
    grid.setMaxCols(3);
    grid.setMaxRows(3);
    // Listens to the model, because these are the notifications that make the views repaint.
    QSignalSpy data(grid.model(), &QAbstractItemModel::dataChanged);
    grid.setRedraw(false);
    grid.setText(1, 1, u"a"_s);
    grid.setBackColor(SpreadBlock(), Qt::red);
    EXPECT_EQ(data.count(), 0);
    grid.setRedraw(true);
    // The two writes made in the meantime are reported together, by one signal.
    EXPECT_EQ(data.count(), 1);
    grid.setText(1, 1, u"b"_s);
    // With redraw on again, each write is reported at once.
    EXPECT_EQ(data.count(), 2);
}

TEST(SpreadGrid, FrozenRowsAndColumnsStayInViewWhileTheBodyScrolls)
{
    Grid g(30, 200);
    g.grid.setText(1, 150, u"key"_s);
    g.grid.setFrozenCols(1);
    g.grid.setFrozenRows(1);
    // The frozen corner and the scrolling body are shown by different views, which is why keys are
    // sent through viewOf.
    EXPECT_NE(g.grid.viewOf(1, 1), g.grid.viewOf(2, 2));
    g.grid.setActiveCell(30, 150);
    // Lets pending layout and scroll events run before any cell positions are read.
    QApplication::processEvents();
    EXPECT_FALSE(g.grid.cellRect(30, 150).isEmpty()) << "the active cell is scrolled into view";
    EXPECT_FALSE(g.grid.cellRect(1, 150).isEmpty()) << "its frozen column shows beside it";
    EXPECT_FALSE(g.grid.cellRect(30, 1).isEmpty()) << "its frozen row shows above it";
    // A cell scrolled out of sight gives an empty rectangle, just as a hidden one does. Column 2
    // is the first that isn't frozen, so it has gone.
    EXPECT_TRUE(g.grid.cellRect(2, 150).isEmpty()) << "the columns between scrolled away";
    EXPECT_TRUE(g.grid.cellRect(1, 2).isEmpty());

    g.key(Qt::Key_Home); // into the frozen column: the keys follow to its view
    EXPECT_EQ(g.active(), QPoint(1, 150));
    // Leaves the frozen column for column 2, which was out of sight, so the body has to scroll
    // back to show it.
    g.key(Qt::Key_Right);
    EXPECT_EQ(g.active(), QPoint(2, 150));
    EXPECT_FALSE(g.grid.cellRect(2, 150).isEmpty());
}

// A header caption takes one line in a column wide enough for it and a line more each time the
// column's width runs out.
TEST(SpreadGrid, CaptionHeightCountsTheLinesOfTheWrappedCaption)
{
    Grid g(2, 1);
    const QString caption = u"取引及び公示基準価格円平米"_s; // 13 characters without a break
    g.grid.setText(1, 0, caption);
    g.grid.setText(2, 0, caption);
    // The measured width goes straight into setColWidth, so both use the same unit and the first
    // column just holds the caption.
    const double whole = g.grid.textWidth(SpreadBlock(1, 0));
    g.grid.setColWidth(1, whole);
    g.grid.setColWidth(2, whole / 4); // about 3 characters a line: 4 or 5 lines
    // Caption heights are in points and font metrics in pixels. A line spacing of 16 pixels at 96
    // dpi, for example, makes 12 points.
    const double pointsPerLine = g.grid.fontMetrics().lineSpacing() * 72.0 / g.grid.logicalDpiY();
    // The bounds are given in lines because the height may include some margin: under 2 for a
    // single line, and from 4 to under 6 for the wrapped caption.
    EXPECT_LT(g.grid.captionHeight(1), 2 * pointsPerLine);
    EXPECT_GE(g.grid.captionHeight(2), 4 * pointsPerLine);
    EXPECT_LT(g.grid.captionHeight(2), 6 * pointsPerLine);
}

TEST(SpreadGrid, ArrowKeysPassOverHiddenLinesAndShiftExtendsTheBlock)
{
    Grid g(4, 4);
    g.grid.setColHidden(2, true);
    g.grid.setActiveCell(1, 1);
    g.key(Qt::Key_Right);
    EXPECT_EQ(g.active(), QPoint(3, 1));
    // The block is anchored at (3, 1), and the two shifted keys take its far corner through (3, 2)
    // to (4, 2), which also becomes the active cell.
    g.key(Qt::Key_Down, Qt::ShiftModifier);
    g.key(Qt::Key_Right, Qt::ShiftModifier);
    const SpreadBlock block = g.grid.selectedBlock();
    EXPECT_EQ(QRect(QPoint(block.col1, block.row1), QPoint(block.col2, block.row2)), QRect(QPoint(3, 1), QPoint(4, 2)));
    // Created after the block is extended, so that it counts only the move made by the plain key.
    QSignalSpy leave(&g.grid, &SpreadGrid::leaveCell);
    g.key(Qt::Key_Up);
    ASSERT_EQ(leave.count(), 1);
    // The cell left comes first and the cell entered second, each as column and row.
    EXPECT_EQ(leave[0], (QVariantList{4, 2, 4, 1}));
}

TEST(SpreadGrid, PastedAndTypedTextStopsAtTheCellLimitAndSaysSo)
{
    // Column 1 holds 6 CP932 bytes, column 2 four characters.
    struct Case {
        const char* what;
        QString paste;
        bool inEditor; // pasted into the open editor of cell (1, 1), else onto the grid
        QStringList cells; // (1, 1), (2, 1), (1, 2), (2, 2) afterwards
        // One entry for each shortened cell, as column and row, in the order in which the cells
        // are filled.
        QList<QVariantList> cuts;
        QString note;
    };
    // A double-byte character counts 2 and an ASCII letter 1. The three characters of the second
    // case fill 6 bytes exactly, and one more letter makes 7 and is dropped. In the fourth case
    // two letters and two double-byte characters reach 6, so the last character goes. Cells beyond
    // the grid are left out without a signal or a note, and when two cells are cut, the note shows
    // the limit of column 1.
    const Case cases[] = {
        {"fits", u"東京"_s, false, {u"東京"_s, {}, {}, {}}, {}, {}},
        {"exactly 6 bytes of double-byte characters", u"東京都"_s, false, {u"東京都"_s, {}, {}, {}}, {}, {}},
        {"one byte over", u"東京都a"_s, false, {u"東京都"_s, {}, {}, {}}, {{1, 1}},
         u"入力できるのは全角 3 文字（半角 6 文字）までです。"_s},
        {"a double-byte character across the limit", u"ab東京都"_s, false, {u"ab東京"_s, {}, {}, {}}, {{1, 1}},
         u"入力できるのは全角 3 文字（半角 6 文字）までです。"_s},
        {"one byte over in the editor", u"東京都a"_s, true, {u"東京都"_s, {}, {}, {}}, {{1, 1}},
         u"入力できるのは全角 3 文字（半角 6 文字）までです。"_s},
        {"several cells", u"東京都千代田区\tabcde\r\n大阪\tｱｲｳｴ\r\n"_s, false,
         {u"東京都"_s, u"abcd"_s, u"大阪"_s, u"ｱｲｳｴ"_s}, {{1, 1}, {2, 1}},
         u"入力できるのは全角 3 文字（半角 6 文字）までです。"_s},
        {"beyond the last row and column", u"a\tb\tc\r\nd\te\r\nf\r\n"_s, false, {u"a"_s, u"b"_s, u"d"_s, u"e"_s}, {},
         {}},
    };
    for (const Case& c : cases) {
        Grid g(2, 2);
        g.grid.changeStyle(SpreadBlock(1, -1), [](SpreadCellStyle& s) { s.maxBytes = 6; });
        g.grid.changeStyle(SpreadBlock(2, -1), [](SpreadCellStyle& s) { s.maxLength = 4; });
        // The note isn't tied to one grid, so a text left from the case before would be read as
        // this one's.
        InputNote::hide();
        QSignalSpy cut(&g.grid, &SpreadGrid::limitReached);
        QSignalSpy changed(&g.grid, &SpreadGrid::changed);
        QApplication::clipboard()->setText(c.paste);
        if (c.inEditor) {
            // The active cell of a new grid is (1, 1), so F2 opens the editor there.
            g.key(Qt::Key_F2);
            QWidget* edit = g.editor();
            ASSERT_NE(edit, nullptr) << c.what;
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Return);
        } else {
            g.key(Qt::Key_V, Qt::ControlModifier);
        }
        const QStringList cells{g.grid.text(1, 1), g.grid.text(2, 1), g.grid.text(1, 2), g.grid.text(2, 2)};
        EXPECT_EQ(cells, c.cells) << c.what;
        EXPECT_EQ(QList<QVariantList>(cut.begin(), cut.end()), c.cuts) << c.what;
        EXPECT_EQ(InputNote::text(), c.note) << c.what;
        // The cells start empty, so one signal is due for each cell that ends up with text. The
        // first case expects three empty cells out of four, hence one signal.
        EXPECT_EQ(changed.count(), qsizetype(c.cells.size() - c.cells.count(QString()))) << c.what;
    }
}

TEST(SpreadGrid, ACharacterLimitSaysHowManyCharacters)
{
    Grid g(1, 1);
    g.grid.changeStyle(SpreadBlock(1, 1), [](SpreadCellStyle& s) { s.maxLength = 4; });
    // Five characters are pasted and the first four are kept. The note for a character limit gives
    // one number, without the full-width and half-width counts of a byte limit.
    g.grid.paste(u"宅地見込地"_s);
    EXPECT_EQ(g.grid.text(1, 1), u"宅地見込"_s);
    EXPECT_EQ(InputNote::text(), u"入力できるのは 4 文字までです。"_s);
}

// A list cell narrower than its names opens a list in the screens' type size that still shows each name
// whole, whether or not the cell takes typing.
TEST(SpreadGrid, AListCellOpensItsListWideEnoughForEveryName)
{
    const QStringList names{u"第一種低層住居専用地域"_s, u"準工業地域"_s, u"市街化調整区域"_s};
    for (const bool editable : {false, true}) {
        SCOPED_TRACE(editable ? "typing" : "choosing only");
        Grid g(1, 1);
        // Much narrower than the longest name, so a list that only took the cell's width would cut
        // it off.
        g.grid.setColWidth(1, 4);
        g.grid.changeStyle(SpreadBlock(1, 1), [&names, editable](SpreadCellStyle& s) {
            s.kind = SpreadCellKind::Combo;
            s.comboEditable = editable;
            s.items = names;
        });
        ASSERT_TRUE(activate(g.grid));
        const QRect cell = g.grid.cellRect(1, 1);
        // Three pixels in from the right edge, where the cell draws its arrow.
        const QPoint arrow(cell.right() - 3, cell.center().y());
        // A click must go to the widget that really lies under the point, so the position is
        // mapped from the grid to that child's own coordinates.
        QWidget* target = g.grid.childAt(arrow);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(&g.grid, arrow));
        auto* combo = g.grid.findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr) << "no list opened";
        QAbstractItemView* list = combo->view();
        // The popup may appear only after further events have run, so the test waits for it before
        // measuring.
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
        for (int i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i].toStdString());
            // The entries carry their own font, and the names are measured with it, since the
            // grid's smaller font would ask for too little width.
            const QFont font = combo->itemData(i, Qt::FontRole).value<QFont>();
            EXPECT_GE(font.pointSize(), 10) << "the grid's own 9 pt";
            EXPECT_GE(list->visualRect(list->model()->index(i, 0)).width(),
                      QFontMetrics(font).horizontalAdvance(names[i]))
                << "the cell is " << cell.width() << " px wide";
        }
        // Closes the popup while its grid still exists, so that nothing stays open when the next
        // round builds a new one.
        combo->hidePopup();
    }
}

// Delete empties the selected cells the user may edit (not locked, label or check cells) as one
// change; Ctrl+Z takes it back as a whole, after the edits made since.
TEST(SpreadGrid, DeleteClearsTheSelectedEditableCellsAsOneUndoableChange)
{
    Grid g(3, 2);
    g.grid.setCellKind(SpreadBlock(2, -1), SpreadCellKind::Float);
    g.grid.setCellKind(SpreadBlock(3, 1), SpreadCellKind::Check);
    g.grid.setLocked(SpreadBlock(1, 2), true);
    // Listed row by row, three cells to a row: (3, 1) is the check box, (1, 2) the locked cell,
    // and (3, 2) lies outside the selected block.
    const QStringList start{u"宅地"_s, u"63800"_s, u"1"_s, u"locked"_s, u"12.5"_s, u"keep"_s};
    const auto cells = [&g] {
        return QStringList{g.grid.value(1, 1), g.grid.value(2, 1), g.grid.value(3, 1),
                           g.grid.value(1, 2), g.grid.value(2, 2), g.grid.value(3, 2)};
    };
    // Turns the position into an address: index 4 gives column 2 and row 2, which holds 12.5.
    for (int i = 0; i < 6; ++i)
        g.grid.setText(i % 3 + 1, i / 3 + 1, start[i]);
    QSignalSpy changed(&g.grid, &SpreadGrid::changed);

    clickCell(g.grid, 1, 1); // the block (1,1)-(2,2): shift+click on its far corner
    const auto [target, point] = cellMiddle(g.grid, 2, 2);
    QTest::mouseClick(target, Qt::LeftButton, Qt::ShiftModifier, point);
    g.key(Qt::Key_Delete);
    // The block has four cells. The locked one is passed over and the other three are emptied,
    // which makes the three changes counted next.
    EXPECT_EQ(cells(), (QStringList{QString(), QString(), u"1"_s, u"locked"_s, QString(), u"keep"_s}));
    EXPECT_EQ(changed.count(), 3) << "each emptied cell counts as edited";

    g.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cells(), start) << "undone as a whole";
    // The initial texts were written by the program and left no undo step, so a second Ctrl+Z must
    // not take them away.
    g.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cells(), start) << "nothing more to undo";

    clickCell(g.grid, 2, 1);
    g.key(Qt::Key_Delete);
    EXPECT_EQ(g.grid.value(2, 1), QString());
    clickCell(g.grid, 2, 2);
    // Typing replaces the 12.5 in (2, 2) and puts a second undo step on top of the Delete in (2,
    // 1).
    g.type(u"7"_s);
    g.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(g.grid.value(2, 1), QString()) << "a later edit is undone first";
    EXPECT_EQ(g.grid.value(2, 2), u"12.5"_s);
    g.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(g.grid.value(2, 1), u"63800"_s) << "then the Delete before it";
}

// A number cell refuses a negative number below a minimum of 0, and a value past its range, with
// a beep and its range under the cell; the cell keeps its value.
// A whole-number cell of 0 to 12 holding 7.
void monthCell(SpreadGrid& grid)
{
    // The refusal tests depend on these limits: the range appears word for word in the notes they
    // expect, and the 7 is the value that must survive.
    grid.changeStyle(SpreadBlock(1, 1), [](SpreadCellStyle& s) {
        s.kind = SpreadCellKind::Integer;
        s.minimum = 0;
        s.maximum = 12;
        s.decimals = 0;
    });
    grid.setText(1, 1, u"7"_s);
}

TEST(SpreadGrid, ANumberCellShowsItsRangeWhenItRefusesInput)
{
    // Each entry breaks a different rule and gets its own first sentence. 123 is above 12 as well,
    // but the note names the number of digits, since 12 allows only two.
    const struct {
        QString typed, note;
    } cases[] = {
        {u"-5"_s, u"マイナスの値は入力できません。入力できるのは 0～12 の整数です。"_s},
        {u"13"_s, u"範囲を超えています。入力できるのは 0～12 の整数です。"_s},
        {u"123"_s, u"桁数が多すぎます（整数は 2 桁まで）。入力できるのは 0～12 の整数です。"_s},
    };
    for (const auto& c : cases) {
        Grid g(1, 1);
        monthCell(g.grid);
        InputNote::hide();
        g.type(c.typed);
        EXPECT_EQ(InputNote::text(), c.note) << c.typed.toStdString();
        EXPECT_EQ(g.grid.value(1, 1), u"7"_s) << "the whole entry is refused";
    }
}

// Text an input method commits into a number cell stays in sight and is refused whole with the
// entry, never dropped unnoticed nor kept in part.
TEST(SpreadGrid, ANumberCellRefusesComposedTextWithTheWholeEntry)
{
    Grid g(1, 1);
    monthCell(g.grid);
    InputNote::hide();
    // Opens the editor with a valid digit, so the refusal below cannot come from the composed text
    // standing alone.
    g.key(Qt::Key_1);
    auto* edit = qobject_cast<QLineEdit*>(g.editor());
    ASSERT_NE(edit, nullptr) << "no editor opened";
    QInputMethodEvent commit;
    commit.setCommitString(u"有"_s);
    QApplication::sendEvent(edit, &commit);
    // The character is not filtered out while editing. It stays beside the digit until Return is
    // pressed.
    EXPECT_EQ(edit->text(), u"1有"_s);
    QTest::keyClick(edit, Qt::Key_Return);
    // Neither the 1 nor the composed character reaches the cell.
    EXPECT_EQ(g.grid.value(1, 1), u"7"_s);
    EXPECT_EQ(InputNote::text(), u"数値以外の文字は入力できません。入力できるのは 0～12 の整数です。"_s);
}

// Ctrl+Y and Ctrl+Shift+Z empty again what Ctrl+Z gave back after a Delete; Ctrl+Z then gives it
// back once more, and an edit ends both.
TEST(SpreadGrid, RedoKeysEmptyAgainTheCellsThatUndoGaveBack)
{
    for (const Qt::KeyboardModifiers redo :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        // The shifted form uses the same letter as undo, so Shift alone tells the two apart.
        const int redoKey = redo & Qt::ShiftModifier ? Qt::Key_Z : Qt::Key_Y;
        const std::string name = redo & Qt::ShiftModifier ? "Ctrl+Shift+Z" : "Ctrl+Y";
        Grid g(2, 1);
        g.grid.setText(1, 1, u"宅地"_s);
        g.grid.setText(2, 1, u"12"_s);
        const auto cells = [&g] { return QStringList{g.grid.value(1, 1), g.grid.value(2, 1)}; };
        QSignalSpy changed(&g.grid, &SpreadGrid::changed);
        clickCell(g.grid, 1, 1);
        const auto [target, point] = cellMiddle(g.grid, 2, 1);
        QTest::mouseClick(target, Qt::LeftButton, Qt::ShiftModifier, point);

        // The texts come from the program and nothing has been undone, so the redo key must do
        // nothing.
        g.key(redoKey, redo);
        EXPECT_EQ(cells(), (QStringList{u"宅地"_s, u"12"_s})) << name << ": nothing undone yet";
        g.key(Qt::Key_Delete);
        g.key(Qt::Key_Z, Qt::ControlModifier);
        // Drops the signals raised by the Delete and its undo, so that the count below belongs to
        // the redo alone.
        changed.clear();
        g.key(redoKey, redo);
        EXPECT_EQ(cells(), (QStringList{QString(), QString()})) << name;
        EXPECT_EQ(changed.count(), 2) << name << ": each emptied cell counts as edited";
        g.key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(cells(), (QStringList{u"宅地"_s, u"12"_s})) << name << ": undone again";

        // The undo just above makes a redo possible again. The typed 7 discards it, and if it did
        // not, the redo key would empty both cells.
        clickCell(g.grid, 2, 1);
        g.type(u"7"_s);
        g.key(redoKey, redo);
        EXPECT_EQ(cells(), (QStringList{u"宅地"_s, u"7"_s})) << name << ": an edit ends the redo";
    }
}

// Tab moves to the next cell that takes input, row by row, passing over locked cells and labels;
// from the last such cell it moves on to the next control. Shift+Tab goes back the same way.
TEST(SpreadGrid, TabPassesOverLockedCellsAndMovesOnFromTheLast)
{
    // Leaving the grid by Tab needs another control in the same window to receive the focus.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new SpreadGrid(&window);
    // Created after the grid, so it comes next in Qt's default tab order.
    auto* next = new QLineEdit(&window);
    layout->addWidget(grid);
    layout->addWidget(next);
    grid->setMaxCols(4);
    grid->setMaxRows(2);
    grid->changeStyle(SpreadBlock(3, -1), [](SpreadCellStyle& s) { s.locked = true; });
    grid->changeStyle(SpreadBlock(4, 2), [](SpreadCellStyle& s) { s.kind = SpreadCellKind::Label; });
    window.show();
    // Focus is compared at the end, so the window has to be on screen before any key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    grid->setActiveCell(1, 1);
    grid->setFocus();
    const auto key = [grid](int k) { QTest::keyClick(grid->viewOf(grid->activeCol(), grid->activeRow()), Qt::Key(k)); };
    // From (1, 1) the way leads over the locked column 3 to (4, 1), then on to row 2, where (2, 2)
    // is the last cell that takes input.
    const QPoint steps[] = {{2, 1}, {4, 1}, {1, 2}, {2, 2}};
    for (const QPoint& to : steps) {
        key(Qt::Key_Tab);
        EXPECT_EQ(QPoint(grid->activeCol(), grid->activeRow()), to);
    }
    key(Qt::Key_Backtab);
    EXPECT_EQ(QPoint(grid->activeCol(), grid->activeRow()), QPoint(1, 2));
    // The first Tab returns from (1, 2) to (2, 2), and only the second one finds no cell ahead.
    key(Qt::Key_Tab);
    key(Qt::Key_Tab); // (3, 2) is locked and (4, 2) a label: the grid is left
    EXPECT_TRUE(next->hasFocus());
}
