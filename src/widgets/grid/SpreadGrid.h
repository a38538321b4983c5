#pragma once
// The grid control: a spreadsheet of typed cells addressed (column, row) from 1, with 0 the
// header row or column and -1 every row or column of a block. Cells are edit, number, date,
// time, check-box, button, combo or label cells with their formats (SpreadCellStyle); rows and
// columns can be hidden, sized, frozen, inserted, deleted and sorted. Program writes never
// raise `changed`; a cell the user edits does. An address outside the grid raises VbError.
// Delete empties the selected cells the user may edit. What the user changes (a typed cell, a
// paste, a Delete) is one step each that Ctrl+Z takes back and Ctrl+Y (or Ctrl+Shift+Z) makes
// again, step by step; the cells given back count as edited. A number cell takes typed and
// pasted text by NumberEntry's rule and shows a refusal beside itself.
#include "widgets/grid/SpreadModel.h"

#include <QFrame>
#include <QPoint>

#include <functional>

class QGridLayout;
class QItemSelectionModel;
class QScrollBar;
class SpreadPane;

class SpreadGrid : public QFrame {
    Q_OBJECT
public:
    explicit SpreadGrid(QWidget* parent = nullptr);

    SpreadModel* model() const { return m_model; }

    int maxRows() const { return m_model->maxRows(); }
    int maxCols() const { return m_model->maxCols(); }
    void setMaxRows(int rows);
    void setMaxCols(int cols);

    // The active cell; (1, 1) while there is none.
    int activeCol() const;
    int activeRow() const;
    void setActiveCell(int col, int row);

    // The selected block (the active cell when nothing is selected).
    SpreadBlock selectedBlock() const;
    void selectBlock(const SpreadBlock& block);
    void clearSelection();

    // The cell's text (numbers plain with their decimals, a button its caption) and value
    // (numbers in shortest form, dates and times as digits, check boxes "1" or "0").
    QString text(int col, int row) const;
    QString value(int col, int row) const;
    void setText(int col, int row, const QString& text) { setText(SpreadBlock(col, row), text); }
    void setText(const SpreadBlock& block, const QString& text);
    // A number cell's number rounded to its decimals (0 when it holds none); a number written
    // as it is (other cells take its text).
    double number(int col, int row) const;
    void setNumber(const SpreadBlock& block, double value);
    bool isChecked(int col, int row) const;
    void setChecked(const SpreadBlock& block, bool checked);
    // A combo cell's entry shown (the first entry equal to its text), -1 for none.
    int comboIndex(int col, int row) const;
    void setComboIndex(int col, int row, int index);

    const SpreadCellStyle& cellStyle(int col, int row) const
    {
        if (col >= 0 && row >= 0)
            m_model->checkCell(col, row);
        else if (col != -1 || row != -1)
            m_model->checkBlock(SpreadBlock(col, row));
        return m_model->style(col, row);
    }
    void changeStyle(const SpreadBlock& block, const std::function<void(SpreadCellStyle&)>& change);
    void setCellKind(const SpreadBlock& block, SpreadCellKind kind);
    void setLocked(const SpreadBlock& block, bool locked);
    void setBackColor(const SpreadBlock& block, const QColor& color);
    void setForeColor(const SpreadBlock& block, const QColor& color);

    // Insert empty rows or columns before the given one (max + 1 appends), delete from it.
    void insertRows(int row, int count = 1);
    void removeRows(int row, int count = 1);
    void insertCols(int col, int count = 1);
    void removeCols(int col, int count = 1);

    // Column 0 is the row-header column and row 0 the column-header row; -1 every one.
    bool isColHidden(int col) const;
    bool isRowHidden(int row) const;
    void setColHidden(int col, bool hidden);
    void setRowHidden(int row, bool hidden);
    // Widths in characters of the grid's font, heights in points.
    double colWidth(int col) const;
    double rowHeight(int row) const;
    void setColWidth(int col, double width);
    void setRowHeight(int row, double height);
    // The width, in the same characters, that the widest text of the block needs.
    double textWidth(const SpreadBlock& block) const;
    // The width in characters a cell needs to show the line whole, with its margins and grid line.
    double widthFor(const QString& line) const;
    // The height, in points, that the column's header caption needs, wrapped at its width.
    double captionHeight(int col) const;

    // Rows and columns from 1 that stay in place while the rest scrolls.
    int frozenRows() const { return m_frozenRows; }
    int frozenCols() const { return m_frozenCols; }
    void setFrozenRows(int rows);
    void setFrozenCols(int cols);

    // Off: changes are not painted until it is switched on again.
    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // Where Enter moves the active cell: 0 nowhere, 1 up, 2 down, 3 left, 4 right, 5 the next
    // cell to the right, from the end of a row to the start of the next; hidden, locked and
    // label cells are passed over.
    int enterAction() const { return m_enterAction; }
    void setEnterAction(int action);

    void sortRows(const SpreadBlock& block, const QList<SpreadSortKey>& keys);
    // The block's texts on the clipboard, tab-separated, one line per row.
    void copyToClipboard(const SpreadBlock& block) const;
    // Tab-separated lines into the cells from the active cell on, each as if typed (Ctrl+V), as
    // one undo step; what lies beyond the last row or column is left out. Texts cut to a cell's
    // limit are announced by limitReached and the limit of the first is shown once; a number
    // cell that refuses its text keeps its value, and the first refusal is shown.
    void paste(const QString& text);

    // The view that shows the cell (keys for the active cell go to it).
    QWidget* viewOf(int col, int row) const;
    // The cell's rectangle in the grid's coordinates (empty when it is not in view).
    QRect cellRect(int col, int row) const;

signals:
    void changed(int col, int row);
    void leaveCell(int col, int row, int newCol, int newRow);
    void buttonClicked(int col, int row);
    void clicked(int col, int row);
    void doubleClicked(int col, int row);
    void rightClicked(int col, int row, const QPoint& globalPos);
    // What the user typed or pasted into the cell did not fit its limit: it was cut, and the
    // grid beeped and showed the limit under the cell.
    void limitReached(int col, int row);

protected:
    void changeEvent(QEvent* event) override;

private:
    friend class SpreadPane;
    bool handleKey(SpreadPane* pane, QKeyEvent* event);
    void forwardWheel(QWheelEvent* event);

    SpreadPane* makePane(bool scrollsItself);
    void makeFrozenPanes();
    void connectLineSignals();
    QList<SpreadPane*> panes() const;
    SpreadPane* paneOf(int col, int row) const;
    bool inRightBand(const SpreadPane* pane) const { return pane == m_body || pane == m_top; }
    bool inBottomBand(const SpreadPane* pane) const { return pane == m_body || pane == m_left; }

    int colPixels(int col) const;
    int rowPixels(int row) const { return rowPixels(row, logicalDpiY()); }
    // At a resolution looked up once for many rows (logicalDpiY asks the screen).
    int rowPixels(int row, int dpiY) const;
    void updateMetrics();
    void syncAxis(Qt::Orientation orientation, int first, int last);
    void syncSections(SpreadPane* pane, Qt::Orientation orientation, int first, int last);
    void relayout();
    void onLinesInserted(Qt::Orientation orientation, int first, int last);
    void onLinesRemoved(Qt::Orientation orientation, int first);
    void onSectionResized(Qt::Orientation orientation, int logical, int size);
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void onEditorKey(int key, Qt::KeyboardModifiers modifiers);

    void moveTo(int col, int row, bool extend = false);
    void moveBy(int dCol, int dRow, bool extend);
    int nextShown(Qt::Orientation orientation, int from, int step) const;
    // Tab and Shift+Tab: the next (previous) cell that takes input, row by row; past the last, the
    // next (previous) control.
    void moveByTab(int step);
    void moveByEnter();
    void ensureVisible(int col, int row);
    void userToggle(int col, int row);
    void clearCells(const SpreadBlock& block);
    void onLimitReached(int col, int row);
    void showLimit(int col, int row);
    void onNumberRefused(int col, int row, const QString& text);
    void onNumberUnusual(int col, int row, double value);
    void showRefusal(int col, int row, const QString& text);

    SpreadModel* m_model;
    QItemSelectionModel* m_selection;
    QGridLayout* m_layout;
    QScrollBar* m_vbar;
    QScrollBar* m_hbar;
    SpreadPane* m_body = nullptr;
    SpreadPane* m_top = nullptr;
    SpreadPane* m_left = nullptr;
    SpreadPane* m_corner = nullptr;

    double m_charPixels = 7;
    int m_frozenRows = 0;
    int m_frozenCols = 0;
    int m_enterAction = 0;
    bool m_redraw = true;
    bool m_syncing = false;  // sections set by the grid, not dragged by the user
    QList<QMetaObject::Connection> m_lineConnections; // connected after every pane
    bool m_extending = false;
    bool m_pasting = false;
    QPoint m_pasteCut; // the first cell a paste cut; (0, 0) for none
    struct Refusal {
        int col = 0, row = 0;
        QString text; // empty for none
    };
    Refusal m_pasteRefused; // the first number a paste refused
    QPoint m_anchor{1, 1}; // the fixed corner of a block extended by keys
};
