#pragma once
// Mouse input as a user gives it: a click at the middle of a widget or of a grid cell.
#include "widgets/grid/SpreadGrid.h"

#include <QApplication>
#include <QTest>

// The widget's window made the active one, so that clicks give the focus; false when it is not.
inline bool activate(QWidget& widget)
{
    QApplication::setActiveWindow(widget.window());
    return QTest::qWaitForWindowActive(widget.window());
}

inline void clickMiddle(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// The viewport under the cell's middle and the point there.
inline std::pair<QWidget*, QPoint> cellMiddle(SpreadGrid& grid, int col, int row)
{
    const QPoint middle = grid.cellRect(col, row).center();
    QWidget* target = grid.childAt(middle);
    return {target, target->mapFrom(&grid, middle)};
}

inline void clickCell(SpreadGrid& grid, int col, int row)
{
    const auto [target, point] = cellMiddle(grid, col, row);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, point);
}

// As a window system delivers it: press, release, the double-click, release.
inline void doubleClickCell(SpreadGrid& grid, int col, int row)
{
    const auto [target, point] = cellMiddle(grid, col, row);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, point);
}

// Types into a cell as a user does: a click on it, the first key opens its editor, Enter commits.
inline void typeIntoCell(SpreadGrid& grid, int col, int row, const QString& text)
{
    clickCell(grid, col, row);
    QTest::keyClicks(grid.viewOf(col, row), text.left(1));
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}
