/*
 * Builds a twelve-column grid with a different cell kind or format in most columns, saves a
 * picture of it and samples a few pixels and cell rectangles. Column formats come first, then the
 * contents, then row, block and cell formats that lie over them, and the grid is shown before it
 * is grabbed. The checks read the same image that is saved, using the grid's own cell rectangles
 * to find the pixels.
 */
#include "widgets/grid/SpreadGrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Renders a grid with every kind of cell to spread-grid.png beside the test program, for a
// person to look at, and checks the colours and the hidden column in the picture.
TEST(SpreadGridPicture, ShowsEveryCellKindColoursAndHiddenColumns)
{
    SpreadGrid grid;
    grid.resize(900, 260);
    grid.setMaxCols(12);
    grid.setMaxRows(6);
    const QString heads[] = {u"印"_s,   u"符号"_s, u"所在地"_s, u"地積(㎡)"_s, u"単価"_s, u"変動率"_s,
                             u"件数"_s, u"価格時点"_s, u"時刻"_s, u"地目"_s,  u"操作"_s, u"隠し列"_s};
    // Row 0 is the header row, while the array counts from 0, so column 1 takes heads[0].
    for (int c = 1; c <= 12; ++c)
        grid.setText(c, 0, heads[c - 1]);
    grid.setRowHeight(0, 24);

    // The block (col, -1) covers the whole column. The extra settings run after the kind is set,
    // and an empty function is skipped.
    const auto kind = [&](int col, SpreadCellKind k, const std::function<void(SpreadCellStyle&)>& more = {}) {
        grid.changeStyle(SpreadBlock(col, -1), [&](SpreadCellStyle& s) {
            s.kind = k;
            if (more)
                more(s);
        });
    };
    kind(1, SpreadCellKind::Check, [](SpreadCellStyle& s) { s.centered = true; });
    kind(2, SpreadCellKind::Edit);
    kind(3, SpreadCellKind::Edit);
    kind(4, SpreadCellKind::Float, [](SpreadCellStyle& s) { s.separator = true; });
    kind(5, SpreadCellKind::Number, [](SpreadCellStyle& s) {
        s.decimals = 0;
        s.separator = true;
        s.money = true;
    });
    kind(6, SpreadCellKind::Percent, [](SpreadCellStyle& s) { s.decimals = 1; });
    kind(7, SpreadCellKind::Integer);
    kind(8, SpreadCellKind::Date);
    kind(9, SpreadCellKind::Time);
    kind(10, SpreadCellKind::Combo, [](SpreadCellStyle& s) { s.items = QStringList{u"宅地"_s, u"田"_s, u"畑"_s}; });
    kind(11, SpreadCellKind::Button, [](SpreadCellStyle& s) { s.caption = u"参照"_s; s.centered = true; });
    grid.setColWidth(3, 16);
    grid.setColWidth(4, 11);

    const QString places[] = {u"東京都千代田区一番町"_s, u"大阪市北区梅田"_s, u"名古屋市中区栄"_s,
                              u"札幌市中央区"_s, u"福岡市博多区"_s};
    for (int r = 1; r <= 5; ++r) {
        grid.setChecked(SpreadBlock(1, r), r % 2 == 1);
        grid.setText(2, r, u"A-%1"_s.arg(r));
        grid.setText(3, r, places[r - 1]);
        grid.setText(4, r, QString::number(1234.5 * r * r));
        grid.setText(5, r, QString::number(350000 * r));
        // Gives -0.5 in row 1 up to 3.5 in row 5, so the percent column shows a negative value as
        // well.
        grid.setText(6, r, QString::number(-1.5 + r));
        grid.setText(7, r, QString::number(r * 3));
        grid.setText(8, r, u"2024/0%1/15"_s.arg(r));
        grid.setText(9, r, u"09:3%1"_s.arg(r));
        // Indexes count from 0, so rows 1 to 5 pick entries 1, 2, 0, 1 and 2.
        grid.setComboIndex(10, r, r % 3);
        grid.setText(12, r, u"secret"_s);
    }
    // Set after the column formats, so row 6 becomes labels across all the columns, whatever kind
    // each column has.
    grid.changeStyle(SpreadBlock(-1, 6), [](SpreadCellStyle& s) {
        s.kind = SpreadCellKind::Label;
        s.shadow = true;
        s.hAlign = SpreadHAlign::Center;
    });
    grid.setText(SpreadBlock(2, 6), u"合計"_s);
    grid.setLocked(SpreadBlock(2, -1), true);
    grid.setBackColor(SpreadBlock(2, -1), QColor(255, 255, 192));
    grid.setForeColor(SpreadBlock(2, -1), QColor(0, 0, 255));
    grid.setBackColor(SpreadBlock(4, 2), QColor(255, 200, 200));
    grid.changeStyle(SpreadBlock(-1, 3), [](SpreadCellStyle& s) {
        s.borderEdges = BorderBottom;
        s.borderStyle = SpreadBorderStyle::Solid;
    });
    grid.setColHidden(12, true);
    grid.setFrozenCols(2);
    // Cell (3, 2) is neither of the two cells whose colour is sampled below.
    grid.setActiveCell(3, 2);
    grid.show();

    const QImage picture = grid.grab().toImage();
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(u"spread-grid.png"_s);
    ASSERT_TRUE(picture.save(path)) << path.toStdString();

    const auto colourAt = [&](int col, int row) {
        // Samples two pixels in from the bottom left corner, to stay off the cell's edges and
        // clear of text in its middle.
        const QRect r = grid.cellRect(col, row);
        return picture.pixelColor(r.left() + 2, r.bottom() - 2);
    };
    EXPECT_EQ(colourAt(2, 4), QColor(255, 255, 192)) << "locked column's background";
    EXPECT_EQ(colourAt(4, 2), QColor(255, 200, 200)) << "one coloured cell";
    EXPECT_TRUE(grid.cellRect(12, 1).isEmpty()) << "the hidden column takes no room";
    // The last shown column has a rectangle, so the empty one for column 12 comes from hiding and
    // not from a view too small.
    EXPECT_FALSE(grid.cellRect(11, 1).isEmpty());
}
