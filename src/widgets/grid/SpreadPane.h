#pragma once
// One of the up to four views of a grid: the body, and with frozen rows or columns the top
// band, the left band and their corner. Every pane shows the grid's model through the shared
// selection; keys go to the grid, and only the body scrolls by itself (the bands follow it).
#include <QTableView>

class SpreadDelegate;
class SpreadGrid;
class SpreadHeader;

class SpreadPane : public QTableView {
    Q_OBJECT
public:
    SpreadPane(SpreadGrid* grid, bool scrollsItself);

    SpreadHeader* columnHeader() const;
    SpreadHeader* rowHeader() const;
    SpreadDelegate* delegate() const;

    // Opens the cell's editor as F2 would.
    bool openEditor(const QModelIndex& index);

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void keyboardSearch(const QString&) override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    SpreadGrid* m_grid;
    bool m_scrollsItself;
};
