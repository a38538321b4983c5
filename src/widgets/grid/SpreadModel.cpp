#include "widgets/grid/SpreadModel.h"

#include "platform/VbError.h"
#include "widgets/grid/SpreadText.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <unordered_map>

namespace {

QString columnLetters(int col)
{
    QString name;
    for (; col > 0; col = (col - 1) / 26)
        name.prepend(QChar(u'A' + (col - 1) % 26));
    return name;
}

[[noreturn]] void outOfRange()
{
    throw VbError(VbError::SubscriptOutOfRange);
}

const SpreadStored& nothing()
{
    static const SpreadStored empty;
    return empty;
}

}

SpreadModel::SpreadModel(QObject* parent) : QAbstractTableModel(parent), m_rows(1), m_cols(1)
{
    m_sheet = m_pool.defaultStyle();
}

void SpreadModel::setMaxRows(int rows)
{
    if (rows < 0)
        outOfRange();
    const int old = maxRows();
    if (rows > old) {
        beginInsertRows({}, old, rows - 1);
        m_rows.resize(size_t(rows) + 1);
        endInsertRows();
    } else if (rows < old) {
        forgetSteps();
        beginRemoveRows({}, rows, old - 1);
        m_rows.resize(size_t(rows) + 1);
        endRemoveRows();
    }
}

void SpreadModel::setMaxCols(int cols)
{
    if (cols < 0)
        outOfRange();
    const int old = maxCols();
    if (cols > old) {
        beginInsertColumns({}, old, cols - 1);
        m_cols.resize(size_t(cols) + 1);
        endInsertColumns();
    } else if (cols < old) {
        forgetSteps();
        beginRemoveColumns({}, cols, old - 1);
        m_cols.resize(size_t(cols) + 1);
        for (Line& line : m_rows) {
            if (line.cells.size() > size_t(cols) + 1)
                line.cells.resize(size_t(cols) + 1);
        }
        endRemoveColumns();
    }
}

void SpreadModel::checkCell(int col, int row) const
{
    if (col < 0 || col > maxCols() || row < 0 || row > maxRows())
        outOfRange();
}

void SpreadModel::checkBlock(const SpreadBlock& b) const
{
    const auto axisOk = [](int first, int last, int max) {
        return first == -1 ? last == -1 : first >= 0 && first <= last && last <= max;
    };
    if (!axisOk(b.col1, b.col2, maxCols()) || !axisOk(b.row1, b.row2, maxRows()))
        outOfRange();
}

void SpreadModel::blockSpan(const SpreadBlock& b, int& c1, int& r1, int& c2, int& r2) const
{
    checkBlock(b);
    c1 = b.allCols() ? 1 : b.col1;
    c2 = b.allCols() ? maxCols() : b.col2;
    r1 = b.allRows() ? 1 : b.row1;
    r2 = b.allRows() ? maxRows() : b.row2;
}

const SpreadModel::Cell* SpreadModel::cellAt(int col, int row) const
{
    // A header may ask for a section the model no longer holds.
    if (row < 0 || size_t(row) >= m_rows.size())
        return nullptr;
    const Line& line = m_rows[size_t(row)];
    return size_t(col) < line.cells.size() ? &line.cells[size_t(col)] : nullptr;
}

SpreadModel::Cell& SpreadModel::cellRef(int col, int row)
{
    Line& line = m_rows[size_t(row)];
    if (line.cells.size() <= size_t(col))
        line.cells.resize(size_t(col) + 1);
    return line.cells[size_t(col)];
}

const SpreadCellStyle& SpreadModel::style(int col, int row) const
{
    if (row >= 0) {
        const Line& line = m_rows[size_t(row)];
        if (col >= 0) {
            if (const Cell* cell = cellAt(col, row); cell && cell->style)
                return *cell->style;
        }
        if (line.style)
            return *line.style;
    }
    if (col >= 0 && m_cols[size_t(col)].style)
        return *m_cols[size_t(col)].style;
    return *m_sheet;
}

void SpreadModel::changeStyle(const SpreadBlock& block, const std::function<void(SpreadCellStyle&)>& change)
{
    int c1, r1, c2, r2;
    blockSpan(block, c1, r1, c2, r2);
    // One derived format per distinct old format, so cells that shared a format still do.
    std::unordered_map<const SpreadCellStyle*, std::pair<SpreadStylePtr, SpreadStylePtr>> derived;
    const auto derive = [&](const SpreadStylePtr& from) {
        auto& entry = derived[from.get()];
        if (!entry.second) {
            SpreadCellStyle style = *from;
            change(style);
            entry = {from, m_pool.intern(style)};
        }
        return entry.second;
    };
    const auto rederive = [&](SpreadStylePtr& style) {
        if (style)
            style = derive(style);
    };

    if (block.allCols() && block.allRows()) {
        m_sheet = derive(m_sheet);
        for (Column& column : m_cols)
            rederive(column.style);
        for (Line& line : m_rows) {
            rederive(line.style);
            for (Cell& cell : line.cells)
                rederive(cell.style);
        }
    } else if (block.allRows()) {
        for (int c = c1; c <= c2; ++c) {
            Column& column = m_cols[size_t(c)];
            column.style = derive(column.style ? column.style : m_sheet);
        }
        for (int r = r1; r <= r2; ++r) {
            Line& line = m_rows[size_t(r)];
            for (int c = c1; c <= c2; ++c) {
                if (const Cell* cell = cellAt(c, r); cell && cell->style)
                    rederive(cellRef(c, r).style);
                else if (line.style) // the row's format would hide the column's
                    cellRef(c, r).style = derive(line.style);
            }
        }
    } else if (block.allCols()) {
        for (int r = r1; r <= r2; ++r) {
            Line& line = m_rows[size_t(r)];
            for (size_t c = 1; c < line.cells.size(); ++c)
                rederive(line.cells[c].style);
            if (!line.style) { // the new row format would hide the columns' formats
                for (int c = 1; c <= maxCols(); ++c) {
                    const Cell* cell = cellAt(c, r);
                    if (m_cols[size_t(c)].style && !(cell && cell->style))
                        cellRef(c, r).style = derive(m_cols[size_t(c)].style);
                }
            }
            line.style = derive(line.style ? line.style : m_sheet);
        }
    } else {
        for (int r = r1; r <= r2; ++r) {
            for (int c = c1; c <= c2; ++c) {
                const Cell* cell = cellAt(c, r);
                SpreadStylePtr from = cell && cell->style ? cell->style
                                      : m_rows[size_t(r)].style ? m_rows[size_t(r)].style
                                      : m_cols[size_t(c)].style ? m_cols[size_t(c)].style
                                                                : m_sheet;
                cellRef(c, r).style = derive(from);
            }
        }
    }
    announce(c1, r1, c2, r2);
}

const SpreadStored& SpreadModel::stored(int col, int row) const
{
    const Cell* cell = cellAt(col, row);
    return cell ? cell->content : nothing();
}

QString SpreadModel::displayText(int col, int row) const
{
    if (col == 0 || row == 0)
        return storedText(col, row);
    return SpreadText::display(style(col, row), stored(col, row));
}

template <typename Written>
void SpreadModel::put(int col, int row, const Written& written)
{
    static const SpreadCellStyle header; // a header cell keeps text as an edit cell does
    SpreadStored value = SpreadText::stored(col == 0 || row == 0 ? header : style(col, row), written);
    if (value == stored(col, row))
        return;
    if (!m_replaying && m_undo.holds(col, row))
        forgetSteps(); // the step can no longer give back what it found
    cellRef(col, row).content = std::move(value);
}

template <typename Written>
void SpreadModel::store(const SpreadBlock& block, const Written& written)
{
    int c1, r1, c2, r2;
    blockSpan(block, c1, r1, c2, r2);
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c)
            put(c, r, written);
    }
    announce(c1, r1, c2, r2);
}

void SpreadModel::write(const SpreadBlock& block, const QString& text) { store(block, text); }
void SpreadModel::write(const SpreadBlock& block, double number) { store(block, number); }

void SpreadModel::writeRow(int col, int row, const QList<SpreadWritten>& values)
{
    if (values.isEmpty())
        return;
    const int last = col + int(values.size()) - 1;
    checkBlock(SpreadBlock(col, row, last, row));
    Line& line = m_rows[size_t(row)];
    if (line.cells.size() <= size_t(last))
        line.cells.resize(size_t(last) + 1);
    for (int c = col; c <= last; ++c)
        std::visit([&](const auto& written) { put(c, row, written); }, values[c - col]);
    announce(col, row, last, row);
}

bool SpreadModel::userWrite(int col, int row, const QString& text)
{
    checkCell(col, row);
    const SpreadCellStyle& s = style(col, row);
    if (s.locked || col == 0 || row == 0)
        return false;
    SpreadStored value;
    if (isNumericKind(s.kind)) {
        const NumberEntry::Reading typed = NumberEntry::read(text, SpreadText::rangeOf(s));
        if (typed.verdict == NumberEntry::Reading::Refused) {
            emit numberRefused(col, row, text);
            return false;
        }
        if (typed.verdict == NumberEntry::Reading::Number)
            value = SpreadText::stored(s, typed.value);
    } else if (s.kind == SpreadCellKind::Edit) {
        const QString whole = SpreadText::cased(s.charCase, text);
        const QString fitted = s.limit().fitStart(whole);
        if (fitted.size() < whole.size())
            emit limitReached(col, row);
        value = SpreadText::stored(s, fitted);
    } else {
        value = SpreadText::stored(s, text);
    }
    if (value == stored(col, row))
        return true;
    m_undo.record({col, row, stored(col, row), value});
    cellRef(col, row).content = std::move(value);
    announce(col, row, col, row);
    emit cellEdited(col, row);
    return true;
}

bool SpreadModel::undo()
{
    return replay(m_undo.takeUndo(), true);
}

bool SpreadModel::redo()
{
    return replay(m_undo.takeRedo(), false);
}

// A cell locked since keeps what it holds.
bool SpreadModel::replay(const SpreadUndo::Step& step, bool before)
{
    const QScopedValueRollback replaying(m_replaying, true);
    for (qsizetype i = 0; i < step.size(); ++i) {
        const SpreadUndo::Change& change = before ? step[step.size() - 1 - i] : step[i];
        if (change.col > maxCols() || change.row > maxRows() || style(change.col, change.row).locked)
            continue;
        cellRef(change.col, change.row).content = before ? change.before : change.after;
        announce(change.col, change.row, change.col, change.row);
        emit cellEdited(change.col, change.row);
    }
    return !step.isEmpty();
}

double SpreadModel::colWidth(int col) const
{
    const double width = m_cols[size_t(col)].width;
    return width < 0 ? m_defaultColWidth : width;
}

double SpreadModel::rowHeight(int row) const
{
    const double height = m_rows[size_t(row)].height;
    return height < 0 ? m_defaultRowHeight : height;
}

void SpreadModel::setColHidden(int col, bool hidden)
{
    int c1, r1, c2, r2;
    blockSpan(SpreadBlock(col, 0), c1, r1, c2, r2);
    for (int c = c1; c <= c2; ++c)
        m_cols[size_t(c)].hidden = hidden;
    emit axisChanged(Qt::Horizontal, c1, c2);
}

void SpreadModel::setRowHidden(int row, bool hidden)
{
    int c1, r1, c2, r2;
    blockSpan(SpreadBlock(0, row), c1, r1, c2, r2);
    for (int r = r1; r <= r2; ++r)
        m_rows[size_t(r)].hidden = hidden;
    emit axisChanged(Qt::Vertical, r1, r2);
}

void SpreadModel::setColWidth(int col, double width)
{
    int c1, r1, c2, r2;
    blockSpan(SpreadBlock(col, 0), c1, r1, c2, r2);
    for (int c = c1; c <= c2; ++c)
        m_cols[size_t(c)].width = qMax(0.0, width);
    emit axisChanged(Qt::Horizontal, c1, c2);
}

void SpreadModel::setRowHeight(int row, double height)
{
    int c1, r1, c2, r2;
    blockSpan(SpreadBlock(0, row), c1, r1, c2, r2);
    for (int r = r1; r <= r2; ++r)
        m_rows[size_t(r)].height = qMax(0.0, height);
    emit axisChanged(Qt::Vertical, r1, r2);
}

void SpreadModel::setDefaultRowHeight(double height)
{
    m_defaultRowHeight = height;
    emit axisChanged(Qt::Vertical, 0, maxRows());
}

void SpreadModel::addRows(int row, int count)
{
    if (row < 1 || row > maxRows() + 1 || count < 0)
        outOfRange();
    if (count == 0)
        return;
    forgetSteps();
    beginInsertRows({}, row - 1, row + count - 2);
    m_rows.insert(m_rows.begin() + row, size_t(count), Line{});
    endInsertRows();
}

void SpreadModel::deleteRows(int row, int count)
{
    if (row < 1 || row > maxRows() || count < 0)
        outOfRange();
    count = qMin(count, maxRows() - row + 1);
    if (count == 0)
        return;
    forgetSteps();
    beginRemoveRows({}, row - 1, row + count - 2);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
}

void SpreadModel::addCols(int col, int count)
{
    if (col < 1 || col > maxCols() + 1 || count < 0)
        outOfRange();
    if (count == 0)
        return;
    forgetSteps();
    beginInsertColumns({}, col - 1, col + count - 2);
    m_cols.insert(m_cols.begin() + col, size_t(count), Column{});
    for (Line& line : m_rows) {
        if (line.cells.size() > size_t(col))
            line.cells.insert(line.cells.begin() + col, size_t(count), Cell{});
    }
    endInsertColumns();
}

void SpreadModel::deleteCols(int col, int count)
{
    if (col < 1 || col > maxCols() || count < 0)
        outOfRange();
    count = qMin(count, maxCols() - col + 1);
    if (count == 0)
        return;
    forgetSteps();
    beginRemoveColumns({}, col - 1, col + count - 2);
    m_cols.erase(m_cols.begin() + col, m_cols.begin() + col + count);
    for (Line& line : m_rows) {
        if (line.cells.size() > size_t(col)) {
            const size_t last = qMin(line.cells.size(), size_t(col + count));
            line.cells.erase(line.cells.begin() + col, line.cells.begin() + qsizetype(last));
        }
    }
    endRemoveColumns();
}

void SpreadModel::sortRows(const SpreadBlock& block, const QList<SpreadSortKey>& keys)
{
    int c1, r1, c2, r2;
    blockSpan(block, c1, r1, c2, r2);
    for (const SpreadSortKey& key : keys)
        checkCell(key.col, 0);
    if (r1 > r2 || c1 > c2)
        return;
    const auto compare = [this](int col, int a, int b) {
        const SpreadStored& sa = stored(col, a);
        const SpreadStored& sb = stored(col, b);
        double va = 0, vb = 0;
        if (isNumericKind(style(col, a).kind) && isNumericKind(style(col, b).kind)
            && SpreadText::numberOf(sa, va) && SpreadText::numberOf(sb, vb))
            return va < vb ? -1 : va > vb ? 1 : 0;
        return sa.toText().compare(sb.toText());
    };
    forgetSteps();
    std::vector<int> order;
    for (int r = r1; r <= r2; ++r)
        order.push_back(r);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const SpreadSortKey& key : keys) {
            if (const int cmp = compare(key.col, a, b))
                return key.ascending ? cmp < 0 : cmp > 0;
        }
        return false;
    });
    std::vector<Cell> moved(order.size());
    for (int c = c1; c <= c2; ++c) {
        for (size_t i = 0; i < order.size(); ++i) {
            const Cell* cell = cellAt(c, order[i]);
            moved[i] = cell ? *cell : Cell{};
        }
        for (size_t i = 0; i < order.size(); ++i) {
            if (moved[i].style || !moved[i].content.isEmpty() || cellAt(c, r1 + int(i)))
                cellRef(c, r1 + int(i)) = std::move(moved[i]);
        }
    }
    announce(c1, r1, c2, r2);
}

void SpreadModel::setNotifying(bool on)
{
    if (m_notifying == on)
        return;
    m_notifying = on;
    if (on)
        announce(0, 0, maxCols(), maxRows());
}

void SpreadModel::announce(int c1, int r1, int c2, int r2)
{
    if (!m_notifying)
        return;
    c2 = qMin(c2, maxCols());
    r2 = qMin(r2, maxRows());
    if (r1 == 0 && maxCols() > 0)
        emit headerDataChanged(Qt::Horizontal, qMax(c1, 1) - 1, c2 - 1);
    if (c1 == 0 && maxRows() > 0)
        emit headerDataChanged(Qt::Vertical, qMax(r1, 1) - 1, r2 - 1);
    r1 = qMax(r1, 1);
    c1 = qMax(c1, 1);
    if (r1 <= r2 && c1 <= c2)
        emit dataChanged(cellIndex(c1, r1), cellIndex(c2, r2));
}

int SpreadModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : maxRows();
}

int SpreadModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : maxCols();
}

QVariant SpreadModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int c = colOf(index), r = rowOf(index);
    const SpreadCellStyle& s = style(c, r);
    switch (role) {
    case Qt::DisplayRole: return SpreadText::display(s, stored(c, r));
    case Qt::EditRole: return SpreadText::edit(s, stored(c, r));
    case Qt::CheckStateRole:
        if (s.kind == SpreadCellKind::Check)
            return stored(c, r).text == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
        return {};
    default: return {};
    }
}

QVariant SpreadModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    const bool columns = orientation == Qt::Horizontal;
    const QString text = columns ? storedText(section + 1, 0) : storedText(0, section + 1);
    if (!text.isEmpty())
        return text;
    return columns ? columnLetters(section + 1) : QString::number(section + 1);
}

Qt::ItemFlags SpreadModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const SpreadCellStyle& s = style(colOf(index), rowOf(index));
    if (!s.locked && isEditableKind(s.kind))
        f |= Qt::ItemIsEditable;
    return f;
}

bool SpreadModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    if (role == Qt::CheckStateRole)
        return userWrite(colOf(index), rowOf(index), value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
    if (role != Qt::EditRole)
        return false;
    return userWrite(colOf(index), rowOf(index), value.toString());
}
