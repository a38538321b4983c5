/*
 * Shows one SpreadModel through one body pane and, once lines are frozen, three more that share
 * the model and a single selection. Columns and rows count from 1 here, with 0 for the headers,
 * while Qt's sections count from 0, so indexes shift by one at that border. Model signals drive
 * syncAxis, which copies sizes and hidden states into the panes and ends in relayout; m_syncing
 * keeps those changes from being written back as resizes by the user. Keys from panes and closed
 * editors end in moveTo, and onCurrentChanged then handles focus, scrolling and leaveCell.
 */
#include "widgets/grid/SpreadGrid.h"

#include "platform/VbError.h"
#include "widgets/EditKeys.h"
#include "widgets/NumberEntry.h"
#include "widgets/grid/SpreadDelegate.h"
#include "widgets/grid/SpreadHeader.h"
#include "widgets/grid/SpreadPane.h"
#include "widgets/grid/SpreadText.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace {
constexpr int widthPadding = 5; // pixels a column has beyond its characters
constexpr double rowHeaderWidth = 5;
}

SpreadGrid::SpreadGrid(QWidget* parent)
    : QFrame(parent),
      m_model(new SpreadModel(this)),
      m_selection(new QItemSelectionModel(m_model, this)),
      m_layout(new QGridLayout(this)),
      m_vbar(new QScrollBar(Qt::Vertical, this)),
      m_hbar(new QScrollBar(Qt::Horizontal, this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_layout->setContentsMargins(frameWidth(), frameWidth(), frameWidth(), frameWidth());
    m_layout->setSpacing(0);

    connect(m_model, &SpreadModel::cellEdited, this, &SpreadGrid::changed);
    connect(m_model, &SpreadModel::limitReached, this, &SpreadGrid::onLimitReached);
    connect(m_model, &SpreadModel::numberRefused, this, &SpreadGrid::onNumberRefused);
    connect(m_model, &SpreadModel::numberUnusual, this, &SpreadGrid::onNumberUnusual);
    connect(m_model, &SpreadModel::axisChanged, this, &SpreadGrid::syncAxis);
    connect(m_selection, &QItemSelectionModel::currentChanged, this, &SpreadGrid::onCurrentChanged);

    // The body must exist before its line signals are connected and its scroll bars are followed.
    // It goes to layout cell 1,1, leaving row 0 and column 0 free for the frozen panes.
    m_body = makePane(true);
    connectLineSignals();
    m_layout->addWidget(m_body, 1, 1);
    m_layout->addWidget(m_vbar, 1, 2);
    m_layout->addWidget(m_hbar, 2, 1);
    m_vbar->hide();
    m_hbar->hide();
    // Links a bar inside the body to the visible one at the grid's edge, in both directions. The
    // two do not chase each other, because setValue emits valueChanged only when the value really
    // changes. The visible bar shows itself only while there is something to scroll.
    const auto follow = [this](QScrollBar* own, QScrollBar* shown) {
        connect(own, &QScrollBar::rangeChanged, this, [own, shown](int min, int max) {
            shown->setRange(min, max);
            shown->setPageStep(own->pageStep());
            shown->setSingleStep(own->singleStep());
            shown->setVisible(max > min);
        });
        connect(own, &QScrollBar::valueChanged, shown, &QScrollBar::setValue);
        connect(shown, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    };
    follow(m_body->verticalScrollBar(), m_vbar);
    follow(m_body->horizontalScrollBar(), m_hbar);
    setFocusProxy(m_body);
    m_model->setColWidth(0, rowHeaderWidth);
    setFont(QFont(QStringLiteral("IPAGothic"), 9));
    // Called outright so that the metrics are right even when setFont brought no FontChange event.
    updateMetrics();
}

// Panes

SpreadPane* SpreadGrid::makePane(bool scrollsItself)
{
    auto* pane = new SpreadPane(this, scrollsItself);
    pane->setModel(m_model);
    // setModel gave the pane a selection model of its own, and setSelectionModel does not delete
    // the one it replaces. The pointer is therefore taken first and freed after the swap.
    QItemSelectionModel* own = pane->selectionModel();
    pane->setSelectionModel(m_selection);
    delete own;
    // Each pane has its own delegate, owned by the pane, so a dropNextList request reaches only
    // the pane whose arrow was clicked.
    auto* delegate = new SpreadDelegate(m_model, pane);
    pane->setItemDelegate(delegate);

    connect(delegate, &SpreadDelegate::buttonClicked, this, &SpreadGrid::buttonClicked);
    connect(delegate, &SpreadDelegate::editorKey, this, &SpreadGrid::onEditorKey);
    connect(delegate, &SpreadDelegate::limitReached, this, &SpreadGrid::onLimitReached);
    // The request is set first because createEditor reads it while the editor opens. Making the
    // cell current before that lets onCurrentChanged settle focus and scrolling, so the editor
    // opens over the cell's final place.
    connect(delegate, &SpreadDelegate::dropDownRequested, pane, [pane, delegate](const QModelIndex& index) {
        delegate->dropNextList();
        pane->setCurrentIndex(index);
        pane->openEditor(index);
    });
    connect(pane, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { emit clicked(SpreadModel::colOf(i), SpreadModel::rowOf(i)); });
    connect(pane, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit doubleClicked(SpreadModel::colOf(i), SpreadModel::rowOf(i)); });
    connect(pane, &QWidget::customContextMenuRequested, this, [this, pane](const QPoint& pos) {
        const QModelIndex i = pane->indexAt(pos);
        if (i.isValid())
            emit rightClicked(SpreadModel::colOf(i), SpreadModel::rowOf(i), pane->viewport()->mapToGlobal(pos));
    });
    for (SpreadHeader* header : {pane->columnHeader(), pane->rowHeader()}) {
        const bool columns = header->orientation() == Qt::Horizontal;
        header->setContextMenuPolicy(Qt::CustomContextMenu);
        // Section 2 of a column header is reported as clicked(3, 0), the same section of a row
        // header as clicked(0, 3).
        connect(header, &QHeaderView::sectionClicked, this,
                [this, columns](int s) { columns ? emit clicked(s + 1, 0) : emit clicked(0, s + 1); });
        connect(header, &QWidget::customContextMenuRequested, this, [this, header, columns](const QPoint& pos) {
            const int s = header->logicalIndexAt(pos);
            // logicalIndexAt gives -1 beyond the last section, and such a click is not reported.
            if (s >= 0)
                emit rightClicked(columns ? s + 1 : 0, columns ? 0 : s + 1, header->mapToGlobal(pos));
        });
        connect(header, &QHeaderView::sectionResized, this,
                [this, header](int s, int, int size) { onSectionResized(header->orientation(), s, size); });
    }
    return pane;
}

// The panes' headers take inserted and removed lines in the order they were connected; the grid
// syncs the sections after all of them, so it connects again whenever panes are made.
void SpreadGrid::connectLineSignals()
{
    // The former connections have to go first, or each inserted or removed line would be handled
    // once more for every time panes were made.
    for (const QMetaObject::Connection& connection : std::as_const(m_lineConnections))
        disconnect(connection);
    // The model reports 0-based lines: rows 2 to 4 inserted arrive in onLinesInserted as 3 to 5.
    // For removed lines only the first is passed, as the lines after it have moved up into its
    // place.
    m_lineConnections = {
        connect(m_model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { onLinesInserted(Qt::Vertical, first + 1, last + 1); }),
        connect(m_model, &QAbstractItemModel::columnsInserted, this,
                [this](const QModelIndex&, int first, int last) { onLinesInserted(Qt::Horizontal, first + 1, last + 1); }),
        connect(m_model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int) { onLinesRemoved(Qt::Vertical, first + 1); }),
        connect(m_model, &QAbstractItemModel::columnsRemoved, this,
                [this](const QModelIndex&, int first, int) { onLinesRemoved(Qt::Horizontal, first + 1); }),
    };
}

// Makes the three extra panes together, so a set m_corner stands for all of them elsewhere. It
// must run only once; the callers test m_corner before. The panes stay when freezing ends, and
// relayout merely hides them.
void SpreadGrid::makeFrozenPanes()
{
    m_corner = makePane(false);
    m_top = makePane(false);
    m_left = makePane(false);
    m_layout->addWidget(m_corner, 0, 0);
    m_layout->addWidget(m_top, 0, 1);
    m_layout->addWidget(m_left, 1, 0);
    // The top band follows the body sideways and the left band follows it up and down, so their
    // lines stay level with the body's.
    connect(m_hbar, &QScrollBar::valueChanged, m_top->horizontalScrollBar(), &QScrollBar::setValue);
    connect(m_vbar, &QScrollBar::valueChanged, m_left->verticalScrollBar(), &QScrollBar::setValue);
    // A value set while the band's range was still too small was clipped to it. Once the range
    // changes, the position is taken again from the visible bar.
    connect(m_top->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { m_top->horizontalScrollBar()->setValue(m_hbar->value()); });
    connect(m_left->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { m_left->verticalScrollBar()->setValue(m_vbar->value()); });
    // The new headers connected to the model just now, so the grid reconnects to come after them.
    connectLineSignals();
    updateMetrics();
}

QList<SpreadPane*> SpreadGrid::panes() const
{
    if (!m_corner)
        return {m_body};
    return {m_body, m_top, m_left, m_corner};
}

SpreadPane* SpreadGrid::paneOf(int col, int row) const
{
    if (!m_corner)
        return m_body;
    const bool frozenRow = row <= m_frozenRows, frozenCol = col <= m_frozenCols;
    return frozenRow ? (frozenCol ? m_corner : m_top) : (frozenCol ? m_left : m_body);
}

QWidget* SpreadGrid::viewOf(int col, int row) const
{
    m_model->checkCell(col, row);
    return paneOf(col, row);
}

QRect SpreadGrid::cellRect(int col, int row) const
{
    m_model->checkCell(col, row);
    SpreadPane* pane = paneOf(col, row);
    const QRect r = pane->visualRect(m_model->cellIndex(col, row));
    if (!r.isValid() || !pane->isVisible())
        return {};
    // The rectangle is moved into the grid's coordinates and trimmed to its pane. A cell scrolled
    // out of sight comes back empty, and the message functions below then use the whole grid
    // instead.
    return QRect(pane->viewport()->mapTo(this, r.topLeft()), r.size()) & pane->geometry();
}

// Sizes and sections

int SpreadGrid::colPixels(int col) const
{
    // Widths are counted in characters. With 6 pixels a character, width 8 gives 48 + 5 = 53
    // pixels. Zero or less gives 0 without the padding, so such a column vanishes entirely.
    const double width = m_model->colWidth(col);
    return width <= 0 ? 0 : qRound(width * m_charPixels) + widthPadding;
}

int SpreadGrid::rowPixels(int row, int dpiY) const
{
    // Heights are in points, 72 to the inch: 13.5 points at 96 dpi are 18 pixels.
    return qRound(m_model->rowHeight(row) * dpiY / 72.0);
}

void SpreadGrid::updateMetrics()
{
    // The width of "0" is the unit for column widths. It is a divisor in several places, so it
    // must not be 0.
    m_charPixels = qMax(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
    {
        // Changing the default size can make the headers report resized sections, and the guard
        // keeps onSectionResized from storing those as widths the user chose.
        QScopedValueRollback guard(m_syncing, true);
        const int colDefault = qRound(m_model->defaultColWidth() * m_charPixels) + widthPadding;
        const int rowDefault = fontMetrics().height() + 6;
        for (SpreadPane* pane : panes()) {
            pane->columnHeader()->setDefaultSectionSize(colDefault);
            pane->rowHeader()->setDefaultSectionSize(rowDefault);
        }
        // The model keeps points: a font 12 pixels high gives 18 pixels, which at 96 dpi are
        // stored as 13.5.
        m_model->setDefaultRowHeight(rowDefault * 72.0 / logicalDpiY());
    }
    // Column pixels depend on the font through m_charPixels, so the columns are set anew, and
    // starting at 0 brings in the header thickness as well. Row heights are in points, which a
    // font change does not scale.
    syncAxis(Qt::Horizontal, 0, maxCols());
}

// Carries the model's sizes and hidden states for lines first to last into each pane. A range that
// starts at 0 also sets the thickness of both headers, whichever axis was named; for 0 to 0 the
// section loop then has nothing to do. relayout closes the work because the frozen bands' size
// depends on these lines.
void SpreadGrid::syncAxis(Qt::Orientation orientation, int first, int last)
{
    {
        QScopedValueRollback guard(m_syncing, true);
        if (first <= 0) {
            for (SpreadPane* pane : panes()) {
                pane->rowHeader()->setThickness(colPixels(0));
                pane->columnHeader()->setThickness(rowPixels(0));
            }
            first = 1;
        }
        // Callers may pass a frozen count larger than the grid, so the end is cut to the lines
        // that exist.
        last = qMin(last, orientation == Qt::Horizontal ? maxCols() : maxRows());
        for (SpreadPane* pane : panes())
            syncSections(pane, orientation, first, last);
    }
    relayout();
}

void SpreadGrid::syncSections(SpreadPane* pane, Qt::Orientation orientation, int first, int last)
{
    const int dpiY = logicalDpiY();
    for (int i = first; i <= last; ++i) {
        if (orientation == Qt::Horizontal) {
            pane->setColumnWidth(i - 1, colPixels(i));
            // A frozen column is hidden in the panes beside the frozen band, or it would appear
            // twice. The band itself keeps its other columns unhidden; the fixed width from
            // relayout is what leaves them out of view.
            pane->setColumnHidden(i - 1, m_model->colHidden(i) || (inRightBand(pane) && i <= m_frozenCols));
        } else {
            pane->setRowHeight(i - 1, rowPixels(i, dpiY));
            pane->setRowHidden(i - 1, m_model->rowHidden(i) || (inBottomBand(pane) && i <= m_frozenRows));
        }
    }
}

// Decides which pane carries the headers and how large the frozen bands are. It reads sizes from
// the model and not from the panes, so it works before the panes have been shown.
void SpreadGrid::relayout()
{
    const bool top = m_frozenRows > 0, left = m_frozenCols > 0;
    const bool colHeader = !m_model->rowHidden(0), rowHeader = !m_model->colHidden(0);
    const auto headers = [](SpreadPane* pane, bool columns, bool rows) {
        pane->horizontalHeader()->setVisible(columns);
        pane->verticalHeader()->setVisible(rows);
    };
    // A header belongs to the outermost visible pane on its side, so the body gives up its column
    // header to the top band and its row header to the left one.
    headers(m_body, colHeader && !top, rowHeader && !left);
    if (!m_corner)
        return;
    headers(m_top, colHeader, rowHeader && !left);
    headers(m_left, colHeader && !top, rowHeader);
    headers(m_corner, colHeader, rowHeader);
    // The band is as wide as the row header plus the frozen columns that are not hidden: 35 for
    // the header and two columns of 53 make 141. The loop stops at maxCols() because more lines
    // may be frozen than exist.
    int width = rowHeader ? colPixels(0) : 0;
    for (int c = 1; c <= qMin(m_frozenCols, maxCols()); ++c)
        width += m_model->colHidden(c) ? 0 : colPixels(c);
    int height = colHeader ? rowPixels(0) : 0;
    for (int r = 1; r <= qMin(m_frozenRows, maxRows()); ++r)
        height += m_model->rowHidden(r) ? 0 : rowPixels(r);
    m_corner->setFixedSize(width, height);
    // The bands share the corner's height and width, which keeps the lines aligned across the
    // seams.
    m_top->setFixedHeight(height);
    m_left->setFixedWidth(width);
    m_corner->setVisible(top && left);
    m_top->setVisible(top);
    m_left->setVisible(left);
}

void SpreadGrid::onLinesInserted(Qt::Orientation orientation, int first, int last)
{
    const int frozen = orientation == Qt::Horizontal ? m_frozenCols : m_frozenRows;
    syncAxis(orientation, first, last);
    // Lines pushed out of the frozen range must become visible in the body again. With 2 frozen
    // rows and one inserted at 1, rows 1 to 2 + 1 - 1 + 1 = 3 are synced, and row 3, formerly
    // frozen row 2, appears in the body.
    if (first <= frozen) // the bands' hidden lines moved
        syncAxis(orientation, 1, frozen + last - first + 1);
    // Gives the grid an active cell as soon as it has both rows and columns. NoUpdate leaves the
    // selection as it is.
    if (!m_selection->currentIndex().isValid() && maxRows() > 0 && maxCols() > 0)
        m_selection->setCurrentIndex(m_model->cellIndex(1, 1), QItemSelectionModel::NoUpdate);
}

void SpreadGrid::onLinesRemoved(Qt::Orientation orientation, int first)
{
    const int frozen = orientation == Qt::Horizontal ? m_frozenCols : m_frozenRows;
    // Lines have moved up into the frozen range and must now be hidden in the body. With 2 frozen
    // rows and row 1 removed, the former row 3 becomes frozen row 2. A removal below the range
    // changes nothing here.
    if (first <= frozen)
        syncAxis(orientation, 1, frozen);
}

void SpreadGrid::onSectionResized(Qt::Orientation orientation, int logical, int size)
{
    // Sizes the grid sets itself come back through the same header signal; only a change from
    // outside a sync is stored.
    if (m_syncing)
        return;
    if (orientation == Qt::Horizontal)
        m_model->setColWidth(logical + 1, qMax(0.0, double(size - widthPadding) / m_charPixels));
    else
        m_model->setRowHeight(logical + 1, size * 72.0 / logicalDpiY());
}

void SpreadGrid::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateMetrics();
}

// Size, active cell and selection

void SpreadGrid::setMaxRows(int rows)
{
    m_model->setMaxRows(rows);
}

void SpreadGrid::setMaxCols(int cols)
{
    m_model->setMaxCols(cols);
}

int SpreadGrid::activeCol() const
{
    const QModelIndex current = m_selection->currentIndex();
    // An empty grid also answers 1, so callers that go on to touch the cell must check maxRows()
    // and maxCols() first, as handleKey and paste do.
    return current.isValid() ? SpreadModel::colOf(current) : 1;
}

int SpreadGrid::activeRow() const
{
    const QModelIndex current = m_selection->currentIndex();
    return current.isValid() ? SpreadModel::rowOf(current) : 1;
}

void SpreadGrid::setActiveCell(int col, int row)
{
    m_model->checkCell(col, row);
    if (col < 1 || row < 1)
        throw VbError(VbError::SubscriptOutOfRange);
    moveTo(col, row);
}

SpreadBlock SpreadGrid::selectedBlock() const
{
    const QItemSelection selection = m_selection->selection();
    // Without a selection the active cell stands for the block, so copying and clearing still have
    // a target.
    if (selection.isEmpty())
        return SpreadBlock(activeCol(), activeRow());
    // Several ranges merge into the smallest block around them, unselected cells in between
    // included: cells (2, 2) and (4, 5) give columns 2 to 4 and rows 2 to 5.
    int top = INT_MAX, left = INT_MAX, bottom = 0, right = 0;
    for (const QItemSelectionRange& range : selection) {
        top = qMin(top, range.top() + 1);
        left = qMin(left, range.left() + 1);
        bottom = qMax(bottom, range.bottom() + 1);
        right = qMax(right, range.right() + 1);
    }
    return SpreadBlock(left, top, right, bottom);
}

void SpreadGrid::selectBlock(const SpreadBlock& block)
{
    m_model->checkBlock(block);
    const int c1 = block.allCols() ? 1 : qMax(1, block.col1), c2 = block.allCols() ? maxCols() : block.col2;
    const int r1 = block.allRows() ? 1 : qMax(1, block.row1), r2 = block.allRows() ? maxRows() : block.row2;
    if (c1 > c2 || r1 > r2)
        return;
    m_selection->select(QItemSelection(m_model->cellIndex(c1, r1), m_model->cellIndex(c2, r2)),
                        QItemSelectionModel::ClearAndSelect);
}

void SpreadGrid::clearSelection()
{
    m_selection->clearSelection();
}

void SpreadGrid::onCurrentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (!current.isValid())
        return;
    const int col = SpreadModel::colOf(current), row = SpreadModel::rowOf(current);
    // The anchor is the fixed corner of a selection extended with Shift. It follows the active
    // cell except while moveTo is extending.
    if (!m_extending)
        m_anchor = QPoint(col, row);
    SpreadPane* pane = paneOf(col, row);
    const QWidget* focus = QApplication::focusWidget();
    setFocusProxy(pane);
    // Focus goes to the pane that owns the new cell only if it was already somewhere in this grid.
    // A program that moves the active cell thus does not take the focus from another control.
    if (focus && isAncestorOf(focus) && !pane->hasFocus())
        pane->setFocus();
    ensureVisible(col, row);
    // Sent last, after the move is complete, so listeners find the new cell active. The very first
    // active cell has no predecessor and sends nothing.
    if (previous.isValid())
        emit leaveCell(SpreadModel::colOf(previous), SpreadModel::rowOf(previous), col, row);
}

// Only the body scrolls by itself; the bands follow through the visible bars. A cell in the corner
// is always in view and needs nothing.
void SpreadGrid::ensureVisible(int col, int row)
{
    const bool frozenRow = row <= m_frozenRows, frozenCol = col <= m_frozenCols;
    if (frozenRow && frozenCol)
        return;
    // A frozen axis keeps the body where it is on that axis.
    const int bodyRow = frozenRow ? m_body->rowAt(0) + 1 : row;
    // For a cell frozen on one axis, the body's first visible line stands in on that axis. With 2
    // frozen rows and row 12 topmost in the body, going to (7, 1) scrolls to (7, 12), which moves
    // sideways only. An empty body gives 0 here and is left alone.
    const int bodyCol = frozenCol ? m_body->columnAt(0) + 1 : col;
    if (bodyRow >= 1 && bodyCol >= 1)
        m_body->scrollTo(m_model->cellIndex(bodyCol, bodyRow));
}

// Content and formats

QString SpreadGrid::text(int col, int row) const
{
    m_model->checkCell(col, row);
    // Header cells have no editing form, so their stored text is returned as it is.
    if (col == 0 || row == 0)
        return m_model->storedText(col, row);
    return m_model->editText(col, row);
}

QString SpreadGrid::value(int col, int row) const
{
    m_model->checkCell(col, row);
    if (col == 0 || row == 0)
        return m_model->storedText(col, row);
    return SpreadText::value(m_model->style(col, row), m_model->stored(col, row));
}

void SpreadGrid::setText(const SpreadBlock& block, const QString& text)
{
    m_model->write(block, text);
}

double SpreadGrid::number(int col, int row) const
{
    m_model->checkCell(col, row);
    const SpreadStored& stored = m_model->stored(col, row);
    double v = 0;
    // Headers are read without a style, cells with theirs. A cell holding no number gives 0, which
    // the caller cannot tell from a stored 0.
    const bool held = col == 0 || row == 0 ? SpreadText::numberOf(stored, v)
                                           : SpreadText::number(m_model->style(col, row), stored, v);
    return held ? v : 0;
}

void SpreadGrid::setNumber(const SpreadBlock& block, double value)
{
    m_model->write(block, value);
}

bool SpreadGrid::isChecked(int col, int row) const
{
    m_model->checkCell(col, row);
    // "1" is the one text that counts as checked; an empty cell and a "0" both read as unchecked.
    return m_model->storedText(col, row) == QLatin1String("1");
}

void SpreadGrid::setChecked(const SpreadBlock& block, bool checked)
{
    m_model->write(block, checked ? QStringLiteral("1") : QStringLiteral("0"));
}

int SpreadGrid::comboIndex(int col, int row) const
{
    m_model->checkCell(col, row);
    const QString text = m_model->storedText(col, row);
    // An empty cell is -1 even if the list has an empty item. A text missing from the list is -1
    // too, and of equal items the first is reported.
    return text.isEmpty() ? -1 : int(m_model->style(col, row).items.indexOf(text));
}

void SpreadGrid::setComboIndex(int col, int row, int index)
{
    m_model->checkCell(col, row);
    const QStringList& items = m_model->style(col, row).items;
    // -1 is accepted as "no choice" and empties the cell; other indexes must exist in the list.
    if (index < -1 || index >= items.size())
        throw VbError(VbError::SubscriptOutOfRange);
    m_model->write(SpreadBlock(col, row), index < 0 ? QString() : items[index]);
}

void SpreadGrid::changeStyle(const SpreadBlock& block, const std::function<void(SpreadCellStyle&)>& change)
{
    m_model->changeStyle(block, change);
}

void SpreadGrid::setCellKind(const SpreadBlock& block, SpreadCellKind kind)
{
    changeStyle(block, [kind](SpreadCellStyle& s) { s.kind = kind; });
}

void SpreadGrid::setLocked(const SpreadBlock& block, bool locked)
{
    changeStyle(block, [locked](SpreadCellStyle& s) { s.locked = locked; });
}

void SpreadGrid::setBackColor(const SpreadBlock& block, const QColor& color)
{
    changeStyle(block, [color](SpreadCellStyle& s) { s.backColor = color; });
}

void SpreadGrid::setForeColor(const SpreadBlock& block, const QColor& color)
{
    changeStyle(block, [color](SpreadCellStyle& s) { s.foreColor = color; });
}

// Rows and columns

void SpreadGrid::insertRows(int row, int count)
{
    // The panes are not touched here: the model's insert signals reach onLinesInserted, which sets
    // the new sections. Removing works the same way through onLinesRemoved.
    m_model->addRows(row, count);
}

void SpreadGrid::removeRows(int row, int count)
{
    m_model->deleteRows(row, count);
}

void SpreadGrid::insertCols(int col, int count)
{
    m_model->addCols(col, count);
}

void SpreadGrid::removeCols(int col, int count)
{
    m_model->deleteCols(col, count);
}

bool SpreadGrid::isColHidden(int col) const
{
    m_model->checkCell(col, 0);
    return m_model->colHidden(col);
}

bool SpreadGrid::isRowHidden(int row) const
{
    m_model->checkCell(0, row);
    return m_model->rowHidden(row);
}

void SpreadGrid::setColHidden(int col, bool hidden)
{
    m_model->setColHidden(col, hidden);
}

void SpreadGrid::setRowHidden(int row, bool hidden)
{
    m_model->setRowHidden(row, hidden);
}

double SpreadGrid::colWidth(int col) const
{
    m_model->checkCell(col, 0);
    return m_model->colWidth(col);
}

double SpreadGrid::rowHeight(int row) const
{
    m_model->checkCell(0, row);
    return m_model->rowHeight(row);
}

void SpreadGrid::setColWidth(int col, double width)
{
    m_model->setColWidth(col, width);
}

void SpreadGrid::setRowHeight(int row, double height)
{
    m_model->setRowHeight(row, height);
}

// Gives the width in characters that the widest content of the block needs, in the unit
// setColWidth takes. Hidden lines are measured too, and a block without cells gives 0.
double SpreadGrid::textWidth(const SpreadBlock& block) const
{
    m_model->checkBlock(block);
    const int c1 = block.allCols() ? 1 : block.col1, c2 = block.allCols() ? maxCols() : block.col2;
    const int r1 = block.allRows() ? 1 : block.row1, r2 = block.allRows() ? maxRows() : block.row2;
    double widest = 0;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            const QString shown = c == 0 || r == 0 ? m_model->storedText(c, r) : m_model->displayText(c, r);
            // A check box and a combo arrow take room beside the text; the amounts match what
            // SpreadDelegate::paint sets aside for them.
            int extra = 0;
            if (c > 0 && r > 0) {
                const SpreadCellKind kind = m_model->style(c, r).kind;
                if (kind == SpreadCellKind::Check)
                    extra += style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 4;
                else if (kind == SpreadCellKind::Combo)
                    extra += 15;
            }
            // Line breaks split a text into lines that are measured one by one, since the longest
            // line decides and not their sum.
            for (const QString& line : shown.split(QLatin1Char('\n')))
                widest = qMax(widest, widthFor(line) + extra / m_charPixels);
        }
    }
    return widest;
}

double SpreadGrid::widthFor(const QString& line) const
{
    constexpr int kMargins = 7; // the text's margins and the grid line
    // With 6 pixels a character, a text of 41 pixels gives (41 + 7) / 6 = 8. colPixels turns that
    // into 53, enough for the text and the 3 pixel margins the delegate leaves on each side.
    return double(fontMetrics().horizontalAdvance(line) + kMargins) / m_charPixels;
}

double SpreadGrid::captionHeight(int col) const
{
    m_model->checkCell(col, 0);
    const QString caption = m_model->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString();
    // The caption is measured at the column's present width, so a width should be set before this
    // is asked. The result is in points, ready for setRowHeight.
    return SpreadHeader::captionHeight(font(), caption, colPixels(col)) * 72.0 / logicalDpiY();
}

void SpreadGrid::setFrozenRows(int rows)
{
    if (rows < 0)
        throw VbError(VbError::SubscriptOutOfRange);
    // The new count is stored before the panes are made, because makeFrozenPanes already lays them
    // out by it.
    const int old = std::exchange(m_frozenRows, rows);
    if (rows > 0 && !m_corner)
        makeFrozenPanes();
    // The larger of both counts covers lines that leave the band as well as those that join it.
    // Going from 3 to 1, rows 2 and 3 must be shown in the body again.
    syncAxis(Qt::Vertical, 1, qMax(old, rows));
}

void SpreadGrid::setFrozenCols(int cols)
{
    if (cols < 0)
        throw VbError(VbError::SubscriptOutOfRange);
    const int old = std::exchange(m_frozenCols, cols);
    if (cols > 0 && !m_corner)
        makeFrozenPanes();
    // Columns follow the same pattern as rows, and whichever axis is frozen first creates the
    // panes for both.
    syncAxis(Qt::Horizontal, 1, qMax(old, cols));
}

void SpreadGrid::setRedraw(bool on)
{
    // Calls do not nest: a single setRedraw(true) resumes drawing however often it was switched
    // off.
    if (m_redraw == on)
        return;
    m_redraw = on;
    setUpdatesEnabled(on);
    m_model->setNotifying(on);
}

void SpreadGrid::setEnterAction(int action)
{
    // The values are those moveByEnter acts on: 1 up, 2 down, 3 left, 4 right, 5 across and on to
    // the next row. With 0 the active cell stays.
    if (action < 0 || action > 5)
        throw VbError(VbError::SubscriptOutOfRange);
    m_enterAction = action;
}

void SpreadGrid::sortRows(const SpreadBlock& block, const QList<SpreadSortKey>& keys)
{
    m_model->sortRows(block, keys);
}

void SpreadGrid::copyToClipboard(const SpreadBlock& block) const
{
    m_model->checkBlock(block);
    const int c1 = block.allCols() ? 1 : block.col1, c2 = block.allCols() ? maxCols() : block.col2;
    const int r1 = block.allRows() ? 1 : block.row1, r2 = block.allRows() ? maxRows() : block.row2;
    QStringList lines;
    for (int r = r1; r <= r2; ++r) {
        QStringList cells;
        // text() gives the editing form of a cell and not its display form, so a number too wide
        // for its column is copied whole.
        for (int c = c1; c <= c2; ++c)
            cells << text(c, r);
        lines << cells.join(QLatin1Char('\t'));
    }
    // Each row ends in CR LF, the last one included; paste removes exactly one final line break to
    // match.
    QGuiApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void SpreadGrid::paste(const QString& text)
{
    if (maxRows() == 0 || maxCols() == 0 || text.isEmpty())
        return;
    QString block = text;
    block.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Without this, a copied "a" plus its line break would split into "a" and an empty line, and
    // the paste would blank the cell below.
    if (block.endsWith(QLatin1Char('\n')))
        block.chop(1);
    const QStringList lines = block.split(QLatin1Char('\n'));
    const int col = activeCol(), row = activeRow();
    {
        // While this holds, refusals and cuts from the writes below are only noted, so a large
        // paste ends in one message at most. The guard ends before the messages are chosen.
        const QScopedValueRollback pasting(m_pasting, true);
        m_pasteCut = QPoint();
        m_pasteRefused = {};
        m_model->beginStep();
        // Pasting starts at the active cell, and lines or cells past the grid's edge are dropped;
        // the grid does not grow. Writes go through userWrite, as clearCells does, inside one step
        // of the model.
        for (int i = 0; i < lines.size() && row + i <= maxRows(); ++i) {
            const QStringList cells = lines[i].split(QLatin1Char('\t'));
            for (int j = 0; j < cells.size() && col + j <= maxCols(); ++j)
                m_model->userWrite(col + j, row + i, cells[j]);
        }
        m_model->endStep();
    }
    // A refusal takes precedence over a cut, since only one message is shown.
    if (!m_pasteRefused.text.isEmpty())
        showRefusal(m_pasteRefused.col, m_pasteRefused.row, m_pasteRefused.text);
    else if (!m_pasteCut.isNull())
        showLimit(m_pasteCut.x(), m_pasteCut.y());
}

// A cut is never silent: the limit shows under the cell, once for a paste at the first cell it cut.
void SpreadGrid::onLimitReached(int col, int row)
{
    // The signal goes out for every cut cell, in a paste too; only the message on screen is held
    // back.
    emit limitReached(col, row);
    if (!m_pasting)
        showLimit(col, row);
    else if (m_pasteCut.isNull())
        m_pasteCut = QPoint(col, row);
}

// A number cell that refuses a text says why beside itself, once for a paste at the first cell.
void SpreadGrid::onNumberRefused(int col, int row, const QString& text)
{
    // An empty text marks the record as unused, so later refusals in the same paste leave the
    // first one in place.
    if (!m_pasting)
        showRefusal(col, row, text);
    else if (m_pasteRefused.text.isEmpty())
        m_pasteRefused = {col, row, text};
}

// A typed number past the cell's usual bound is said to be unusual beside the cell; a paste says nothing.
void SpreadGrid::onNumberUnusual(int col, int row, double value)
{
    if (m_pasting)
        return;
    // If the cell is out of sight, the remark is placed by the whole grid so that it still
    // appears.
    const QRect cell = cellRect(col, row);
    NumberEntry::remark(this, cell.isEmpty() ? rect() : cell, SpreadText::rangeOf(m_model->style(col, row)), value);
}

void SpreadGrid::showRefusal(int col, int row, const QString& text)
{
    const QRect cell = cellRect(col, row);
    NumberEntry::refuse(this, cell.isEmpty() ? rect() : cell, SpreadText::rangeOf(m_model->style(col, row)), text);
}

void SpreadGrid::showLimit(int col, int row)
{
    const QRect cell = cellRect(col, row);
    m_model->style(col, row).limit().show(this, cell.isEmpty() ? rect() : cell);
}

// Keys

bool SpreadGrid::handleKey(SpreadPane* pane, QKeyEvent* event)
{
    // Copy, paste, undo and redo come before the test for an empty grid, so undo stays available
    // when there are no cells. A result of true means the key is used up; false hands it back to
    // the pane.
    if (event->matches(QKeySequence::Copy)) {
        copyToClipboard(selectedBlock());
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste(QGuiApplication::clipboard()->text());
        return true;
    }
    if (EditKeys::isUndo(*event)) {
        m_model->undo();
        return true;
    }
    if (EditKeys::isRedo(*event)) {
        m_model->redo();
        return true;
    }
    if (maxRows() == 0 || maxCols() == 0)
        return false;
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        clearCells(selectedBlock());
        return true;
    }
    const int col = activeCol(), row = activeRow();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: moveByEnter(); return true;
    case Qt::Key_Tab: moveByTab(1); return true;
    case Qt::Key_Backtab: moveByTab(-1); return true;
    case Qt::Key_Left: moveBy(-1, 0, shift); return true;
    case Qt::Key_Right: moveBy(1, 0, shift); return true;
    case Qt::Key_Up: moveBy(0, -1, shift); return true;
    case Qt::Key_Down: moveBy(0, 1, shift); return true;
    case Qt::Key_Home:
        moveTo(nextShown(Qt::Horizontal, 0, 1), ctrl ? nextShown(Qt::Vertical, 0, 1) : row, shift);
        return true;
    case Qt::Key_End:
        moveTo(nextShown(Qt::Horizontal, maxCols() + 1, -1), ctrl ? nextShown(Qt::Vertical, maxRows() + 1, -1) : row,
               shift);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // A page is the number of rows of the active row's height that fit, less one so that a row
        // stays in view as context: 300 pixels and rows of 18 give 16 - 1 = 15. Both qMax calls
        // guard against a row of height 0 and a very low grid.
        const int page = qMax(1, m_body->viewport()->height() / qMax(1, rowPixels(row)) - 1);
        moveBy(0, event->key() == Qt::Key_PageUp ? -page : page, shift);
        return true;
    }
    case Qt::Key_Space: {
        const SpreadCellStyle& s = m_model->style(col, row);
        if (s.kind == SpreadCellKind::Check || s.kind == SpreadCellKind::Button) {
            // A locked check box or button swallows the space bar without changing.
            if (!s.locked)
                userToggle(col, row);
            return true;
        }
        break;
    }
    default: break;
    }
    const QModelIndex current = m_model->cellIndex(col, row);
    if (!event->text().isEmpty() && !(m_model->flags(current) & Qt::ItemIsEditable))
        return true; // typing on a cell that takes no text
    // The pane that got the key may not be the one showing the active cell, and an editor has to
    // open in the latter. The key is sent on there; if the owner brings it back here, both panes
    // are equal and false is returned, so it is not passed round again.
    if (SpreadPane* owner = paneOf(col, row); owner != pane) {
        QCoreApplication::sendEvent(owner, event);
        return true;
    }
    return false;
}

void SpreadGrid::forwardWheel(QWheelEvent* event)
{
    // The frozen bands have no scrolling of their own; the body scrolls, and the visible bars
    // carry the bands along.
    QCoreApplication::sendEvent(m_body->viewport(), event);
}

// Moves on after the delegate has committed and closed an editor. Modifiers are ignored, so Shift
// does not extend the selection from here.
void SpreadGrid::onEditorKey(int key, Qt::KeyboardModifiers)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: moveByEnter(); break;
    case Qt::Key_Tab: moveByTab(1); break;
    case Qt::Key_Backtab: moveByTab(-1); break;
    case Qt::Key_Up: moveBy(0, -1, false); break;
    case Qt::Key_Down: moveBy(0, 1, false); break;
    default: break;
    }
}

void SpreadGrid::clearCells(const SpreadBlock& block)
{
    m_model->beginStep();
    // The corners are used as they stand, without resolving whole-row or whole-column blocks, so
    // the caller must pass plain coordinates, as selectedBlock returns them.
    for (int r = block.row1; r <= block.row2; ++r) {
        for (int c = block.col1; c <= block.col2; ++c) {
            // Cells the user could not edit, and those in hidden lines, keep their content even
            // when the selection spans them.
            const bool editable = m_model->flags(m_model->cellIndex(c, r)) & Qt::ItemIsEditable;
            if (editable && !m_model->colHidden(c) && !m_model->rowHidden(r))
                m_model->userWrite(c, r, QString());
        }
    }
    m_model->endStep();
}

void SpreadGrid::userToggle(int col, int row)
{
    // The keyboard's counterpart to a click: a check box is toggled before buttonClicked goes out,
    // a button only sends it. Locking is the caller's to check.
    if (m_model->style(col, row).kind == SpreadCellKind::Check)
        m_model->setData(m_model->cellIndex(col, row), isChecked(col, row) ? Qt::Unchecked : Qt::Checked,
                         Qt::CheckStateRole);
    emit buttonClicked(col, row);
}

// Returns the next line in the direction of step that is not hidden, starting after from: from 3
// with 4 hidden gives 5. If there is none, it returns from itself, brought into 1..max, so a move
// at the edge stays put. The grid must have at least one line on that axis.
int SpreadGrid::nextShown(Qt::Orientation orientation, int from, int step) const
{
    const bool cols = orientation == Qt::Horizontal;
    const int max = cols ? maxCols() : maxRows();
    for (int i = from + step; i >= 1 && i <= max; i += step) {
        if (!(cols ? m_model->colHidden(i) : m_model->rowHidden(i)))
            return i;
    }
    return qBound(1, from, max);
}

void SpreadGrid::moveBy(int dCol, int dRow, bool extend)
{
    int col = activeCol(), row = activeRow();
    // Steps are taken one shown line at a time, so hidden lines do not count: two down from row 3
    // with row 4 hidden ends on 6, not 5.
    for (int i = 0; i < std::abs(dCol); ++i)
        col = nextShown(Qt::Horizontal, col, dCol > 0 ? 1 : -1);
    for (int i = 0; i < std::abs(dRow); ++i)
        row = nextShown(Qt::Vertical, row, dRow > 0 ? 1 : -1);
    moveTo(col, row, extend);
}

// The point where moves by key, and those by setActiveCell, meet. The rest of a move happens in
// onCurrentChanged, which setCurrentIndex calls before it returns.
void SpreadGrid::moveTo(int col, int row, bool extend)
{
    const QModelIndex target = m_model->cellIndex(col, row);
    if (!target.isValid())
        return;
    if (extend) {
        // The guard must be up before the current cell changes, or onCurrentChanged would move the
        // anchor to the target and the selection would shrink to one cell. From anchor (2, 2) to
        // target (4, 5) the whole block between them is selected.
        QScopedValueRollback guard(m_extending, true);
        m_selection->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
        m_selection->select(QItemSelection(m_model->cellIndex(m_anchor.x(), m_anchor.y()), target),
                            QItemSelectionModel::ClearAndSelect);
    } else {
        m_selection->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    }
}

void SpreadGrid::moveByTab(int step)
{
    const int maxC = maxCols(), maxR = maxRows();
    int col = activeCol(), row = activeRow();
    while (true) {
        col += step;
        // Past a row's end the search goes on at the near end of the next row: with 3 columns, Tab
        // from (3, 1) looks at (1, 2) next. Backtab mirrors this from the last column of the row
        // above.
        if (col < 1 || col > maxC) {
            col = step > 0 ? 1 : maxC;
            row += step;
            if (row < 1 || row > maxR) {
                focusNextPrevChild(step > 0); // past the last cell that takes input: the next control
                return;
            }
        }
        const SpreadCellStyle& s = m_model->style(col, row);
        // Tab stops only at cells that can take input; hidden, locked and label cells are skipped.
        if (!m_model->colHidden(col) && !m_model->rowHidden(row) && !s.locked && s.kind != SpreadCellKind::Label)
            return moveTo(col, row);
    }
}

void SpreadGrid::moveByEnter()
{
    const int maxC = maxCols(), maxR = maxRows();
    // The same test as in moveByTab, so Enter and Tab agree on where they may stop.
    const auto enterable = [this](int c, int r) {
        if (m_model->colHidden(c) || m_model->rowHidden(r))
            return false;
        const SpreadCellStyle& s = m_model->style(c, r);
        return !s.locked && s.kind != SpreadCellKind::Label;
    };
    int col = activeCol(), row = activeRow();
    switch (m_enterAction) {
    case 1:
    case 2:
        // The search keeps to the active column and ends at the grid's edge; if no cell there
        // qualifies, the active cell stays.
        for (int step = m_enterAction == 1 ? -1 : 1, r = row + step; r >= 1 && r <= maxR; r += step) {
            if (enterable(col, r))
                return moveTo(col, r);
        }
        return;
    case 3:
    case 4:
        for (int step = m_enterAction == 3 ? -1 : 1, c = col + step; c >= 1 && c <= maxC; c += step) {
            if (enterable(c, row))
                return moveTo(c, row);
        }
        return;
    case 5:
        // Runs through the cells row by row like Tab, but at the end of the grid it stops without
        // passing the focus to another control.
        while (true) {
            if (++col > maxC) {
                col = 1;
                if (++row > maxR)
                    return;
            }
            if (enterable(col, row))
                return moveTo(col, row);
        }
    default: return;
    }
}
