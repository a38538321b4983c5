#include "widgets/InputNote.h"
#include "widgets/grid/SpreadGrid.h"

#include "UserClicks.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A shown grid: a name column and a width column of one place within ±9999.9, four rows.
struct Sheet {
    SpreadGrid grid;
    Sheet()
    {
        grid.resize(400, 300);
        grid.setMaxCols(2);
        grid.setMaxRows(4);
        grid.changeStyle(SpreadBlock(2, -1), [](SpreadCellStyle& s) {
            s.kind = SpreadCellKind::Float;
            s.decimals = 1;
            s.minimum = -9999.9;
            s.maximum = 9999.9;
        });
        for (int r = 1; r <= 4; ++r) {
            grid.setText(1, r, u"道%1"_s.arg(r));
            grid.setText(2, r, QString::number(r));
        }
        grid.show();
    }
    QStringList column(int col) const
    {
        QStringList cells;
        for (int r = 1; r <= grid.maxRows(); ++r)
            cells << grid.value(col, r);
        return cells;
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(grid.viewOf(grid.activeCol(), grid.activeRow()), Qt::Key(key), modifiers);
    }
    void paste(int col, int row, const QString& text)
    {
        grid.setActiveCell(col, row);
        QApplication::clipboard()->setText(text);
        key(Qt::Key_V, Qt::ControlModifier);
    }
};

const QStringList kWidths{u"1"_s, u"2"_s, u"3"_s, u"4"_s};

} // namespace

// A column pasted with Ctrl+V is one step: Ctrl+Z gives back every cell it wrote at once, Ctrl+Y
// writes them again, and the cells given back count as edited. A pasted number is read as typed
// (full-width forms as ASCII); one that is no number of the range is refused whole, its cell
// keeps its value and the refusal shows beside it.
TEST(SpreadUndo, APastedColumnIsOneUndoStep)
{
    Sheet s;
    ASSERT_TRUE(activate(s.grid));
    InputNote::hide();
    QSignalSpy changed(&s.grid, &SpreadGrid::changed);
    s.paste(2, 1, u"３．５\r\n12番\r\n－2\r\n7.25\r\n"_s);
    EXPECT_EQ(s.column(2), (QStringList{u"3.5"_s, u"2"_s, u"-2"_s, u"4"_s}));
    EXPECT_EQ(InputNote::text(), u"数値以外の文字は入力できません。入力できるのは -9999.9～9999.9 の数値（小数 1 桁まで）です。"_s)
        << "the first refusal, at row 2";
    const QRect cell = s.grid.cellRect(2, 2);
    EXPECT_GT(InputNote::geometry().left(), s.grid.mapToGlobal(cell.topRight()).x());
    EXPECT_EQ(changed.count(), 2);

    changed.clear();
    s.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(s.column(2), kWidths) << "one Ctrl+Z undoes the whole paste";
    EXPECT_EQ(changed.count(), 2);
    s.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(s.column(2), kWidths) << "nothing before it";
    s.key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(s.column(2), (QStringList{u"3.5"_s, u"2"_s, u"-2"_s, u"4"_s}));
}

// Each typed cell, each paste and each Delete is a step of its own, undone last first and done
// again in order; a new edit ends what could be done again.
TEST(SpreadUndo, StepsAreUndoneLastFirstAndRedoneInOrder)
{
    Sheet s;
    ASSERT_TRUE(activate(s.grid));
    typeIntoCell(s.grid, 2, 1, u"10"_s);
    s.paste(1, 1, u"国道\r\n県道\r\n"_s);
    s.grid.setActiveCell(2, 2);
    s.key(Qt::Key_Delete);
    const QStringList names{u"国道"_s, u"県道"_s, u"道3"_s, u"道4"_s};
    ASSERT_EQ(s.column(1), names);
    ASSERT_EQ(s.column(2), (QStringList{u"10"_s, QString(), u"3"_s, u"4"_s}));

    s.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(s.column(2), (QStringList{u"10"_s, u"2"_s, u"3"_s, u"4"_s})) << "the Delete";
    s.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(s.column(1), (QStringList{u"道1"_s, u"道2"_s, u"道3"_s, u"道4"_s})) << "the paste";
    s.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(s.column(2), kWidths) << "the typed cell";
    s.key(Qt::Key_Y, Qt::ControlModifier);
    s.key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(s.column(1), names);
    EXPECT_EQ(s.column(2), (QStringList{u"10"_s, u"2"_s, u"3"_s, u"4"_s}));

    typeIntoCell(s.grid, 2, 4, u"8"_s);
    s.key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(s.column(2), (QStringList{u"10"_s, u"2"_s, u"3"_s, u"8"_s})) << "the Delete is not made again";
}

// Undo never writes over what the program wrote since: a program write into a cell a step holds
// (another record shown), or rows that moved, end every step.
TEST(SpreadUndo, ProgramWritesToItsCellsAndMovedRowsEndTheSteps)
{
    const struct {
        const char* what;
        std::function<void(SpreadGrid&)> program;
        QStringList widths; // after Ctrl+Z
    } cases[] = {
        {"a write to another cell", [](SpreadGrid& g) { g.setText(2, 4, u"40"_s); }, {u"1"_s, u"2"_s, u"3"_s, u"40"_s}},
        {"the same value again", [](SpreadGrid& g) { g.setText(2, 1, u"10"_s); }, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}},
        {"a write to the cell", [](SpreadGrid& g) { g.setText(2, 1, u"11"_s); }, {u"11"_s, u"2"_s, u"3"_s, u"4"_s}},
        {"a row inserted", [](SpreadGrid& g) { g.insertRows(1); }, {QString(), u"10"_s, u"2"_s, u"3"_s, u"4"_s}},
        {"rows sorted", [](SpreadGrid& g) { g.sortRows(SpreadBlock(-1, -1), {{2, false}}); },
         {u"10"_s, u"4"_s, u"3"_s, u"2"_s}},
    };
    for (const auto& c : cases) {
        Sheet s;
        ASSERT_TRUE(activate(s.grid));
        typeIntoCell(s.grid, 2, 1, u"10"_s);
        c.program(s.grid);
        s.grid.setActiveCell(1, 1);
        s.key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(s.column(2), c.widths) << c.what;
    }
}
