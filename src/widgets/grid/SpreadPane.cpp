/*
 * Sets up a table view as one pane of a grid and hands over to the grid what its panes share. A
 * key reaches QTableView only when the grid's handleKey() declines it. m_scrollsItself decides the
 * rest: a pane without it ignores scrollTo() and passes the wheel to the grid.
 */
#include "widgets/grid/SpreadPane.h"

#include "widgets/grid/SpreadDelegate.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/grid/SpreadHeader.h"

SpreadPane::SpreadPane(SpreadGrid* grid, bool scrollsItself)
    : QTableView(grid), m_grid(grid), m_scrollsItself(scrollsItself)
{
    // columnHeader() and rowHeader() cast to SpreadHeader without a check, so no other header
    // class may be set on a pane.
    setHorizontalHeader(new SpreadHeader(Qt::Horizontal, this));
    setVerticalHeader(new SpreadHeader(Qt::Vertical, this));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setSelectionMode(ContiguousSelection);
    setTabKeyNavigation(true);
    setCornerButtonEnabled(false);
    setAutoScroll(scrollsItself);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

SpreadHeader* SpreadPane::columnHeader() const
{
    return static_cast<SpreadHeader*>(horizontalHeader());
}

SpreadHeader* SpreadPane::rowHeader() const
{
    return static_cast<SpreadHeader*>(verticalHeader());
}

SpreadDelegate* SpreadPane::delegate() const
{
    // Valid only once a SpreadDelegate has been set as the item delegate, which the constructor
    // does not do.
    return static_cast<SpreadDelegate*>(itemDelegate());
}

bool SpreadPane::openEditor(const QModelIndex& index)
{
    return edit(index, EditKeyPressed, nullptr);
}

void SpreadPane::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (m_scrollsItself)
        QTableView::scrollTo(index, hint);
}

void SpreadPane::keyPressEvent(QKeyEvent* event)
{
    if (!m_grid->handleKey(this, event))
        QTableView::keyPressEvent(event);
}

void SpreadPane::wheelEvent(QWheelEvent* event)
{
    if (m_scrollsItself)
        QTableView::wheelEvent(event);
    else
        m_grid->forwardWheel(event);
}
