/*
 * Keeps the contents, formats and sizes of a grid and presents them to Qt's views. Program writes
 * pass through put, typed ones through userWrite; both have SpreadText turn the value into stored
 * form by the cell's format, and setContent places it in the row. A row's kept items have to go
 * into cells, by storeItems, before anything touches those columns, and reads answer from
 * whichever of the two the row has. Grid addresses count from 1 and Qt's from 0, so index
 * arithmetic shifts by one at the model calls. Operations that renumber or drop rows or columns
 * clear the undo steps first.
 */
#include "widgets/grid/SpreadModel.h"

#include "platform/VbError.h"
#include "widgets/grid/SpreadText.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

// Counts in base 26 without a zero digit, which is why 1 is taken off before each remainder and
// division. Column 28 gives 27 % 26 = 1, "B", then 27 / 26 = 1, "A", so "AB"; 26 gives "Z". Column
// 0 gives an empty string.
QString columnLetters(int col)
{
    QString name;
    for (; col > 0; col = (col - 1) / 26)
        name.prepend(QChar(u'A' + (col - 1) % 26));
    return name;
}

// Spent characters a row keeps before it compacts its texts.
constexpr qsizetype kSpentKept = 4096;

// The most bytes of items a row keeps: its item starts are held in 16 bits.
constexpr qsizetype kMaxKeptBytes = 0xFFFF;

}

// A count of size_t(-1) means up to the end. Neither the erase nor the loop adds col to count
// before limiting it, so that value cannot wrap round. The texts are counted as spent while their
// cells still exist, and compact comes last because it walks the cells that remain.
void SpreadModel::Line::dropCells(size_t col, size_t count)
{
    const auto drop = [col, count](auto& items) {
        if (col < items.size())
            items.erase(items.begin() + qsizetype(col), items.begin() + qsizetype(col + qMin(count, items.size() - col)));
    };
    for (size_t c = col; c < cells.size() && c - col < count; ++c)
        spent += cells[c].size;
    drop(cells);
    drop(styles);
    compact();
}

// Rebuilds the texts only when at least kSpentKept characters are spent and they make up at least
// half of the string, so the cost of copying is spread over many writes. With 10,000 characters,
// 4,500 spent leaves the row alone and 5,000 spent rebuilds it.
void SpreadModel::Line::compact()
{
    if (spent < kSpentKept || spent * 2 < texts.size())
        return;
    QString kept;
    kept.reserve(texts.size() - spent);
    for (Cell& cell : cells) {
        // Only a cell with text may have `from` set: in a number cell the same bytes hold the
        // number.
        if (cell.size > 0) {
            const QStringView text = textOf(cell);
            cell.from = qint32(kept.size());
            kept += text;
        }
    }
    texts = std::move(kept);
    spent = 0;
}

// Decodes a single item by handing `decode` just its two starts. Their difference counts the
// item's bytes and the one that ends it, which leaves room for the closing zero: starts 0 and 4
// for "abc" give room for 4, decode writes 4, and the last is cut off again.
std::optional<QString> SpreadModel::Line::lineText(int col) const
{
    const int i = reading->lineItem(size_t(col - itemsCol));
    if (i < 0)
        return std::nullopt;
    QString text(itemStarts[i + 1] - itemStarts[i], Qt::Uninitialized);
    const std::array<quint16, 2> starts{itemStarts[i], itemStarts[i + 1]};
    std::array<quint16, 2> decoded;
    text.resize(reading->decode(items, starts, reinterpret_cast<char16_t*>(text.data()), decoded.data()) - 1);
    return text;
}

// Decodes the whole line in one call. The byte ending the last item lies past `items`, hence the
// one extra character of room for its zero.
SpreadModel::DecodedItems::DecodedItems(const Line& line)
    : texts(line.items.size() + 1, Qt::Uninitialized), starts(line.itemStarts.size())
{
    texts.resize(line.reading->decode(line.items, line.itemStarts, reinterpret_cast<char16_t*>(texts.data()), starts.data()));
}

// A text comes back as a view into the decoded line or into the reading's held value, so both must
// outlive the result. With no line text the reading must hold a value for item i, since held(i) is
// dereferenced unchecked.
SpreadWritten SpreadModel::itemWritten(std::optional<QStringView> lineText, const SpreadItemReading& reading, size_t i)
{
    if (!lineText) {
        const SpreadHeld& held = *reading.held(i);
        if (const double* number = std::get_if<double>(&held))
            return *number;
        return QStringView(std::get<QString>(held));
    }
    if (reading.numbers[i])
        return reading.number(*lineText);
    return *lineText;
}

// Numbers the items the line still gives, skipping those held: for values none, held, none the
// line items become 0, -1, 1 and the held count is 3 - 2 = 1. The copy starts from the three
// constructor fields, so values this reading already held are not carried over.
std::shared_ptr<const SpreadItemReading> SpreadItemReading::holding(std::vector<std::optional<SpreadHeld>> values) const
{
    Q_ASSERT(values.size() == numbers.size());
    auto with = std::make_shared<SpreadItemReading>(numbers, number, decode);
    int next = 0;
    for (const std::optional<SpreadHeld>& value : values)
        with->m_lineItems.push_back(value ? -1 : next++);
    with->m_heldCount = qsizetype(values.size()) - next;
    with->m_held = std::move(values);
    return with;
}

// Both vectors start with the header's entry at 0, so the counts, size less one, begin at 0.
SpreadModel::SpreadModel(QObject* parent) : QAbstractTableModel(parent), m_rows(1), m_cols(1)
{
    m_sheet = m_pool.defaultStyle();
}

// Grid row n is Qt's row n - 1, so growing from 3 to 5 rows announces Qt rows 3 to 4. Only
// shrinking clears the undo steps, as growing leaves each address valid.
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

// When shrinking, kept items that reach past the new last column go into cells first, while m_cols
// still has the columns whose formats they are stored by. dropCells then cuts the rows to the new
// width, the header row included.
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
        for (int r = 1; r <= maxRows(); ++r)
            storeItems(r, cols + 1, old);
        beginRemoveColumns({}, cols, old - 1);
        m_cols.resize(size_t(cols) + 1);
        for (Line& line : m_rows)
            line.dropCells(size_t(cols) + 1, size_t(-1));
        endRemoveColumns();
    }
}

void SpreadModel::outOfRange()
{
    throw VbError(VbError::SubscriptOutOfRange);
}

// An axis is either -1 at both ends or an ordered range within 0..max; a -1 at one end only is
// refused.
void SpreadModel::checkBlock(const SpreadBlock& b) const
{
    const auto axisOk = [](int first, int last, int max) {
        return first == -1 ? last == -1 : first >= 0 && first <= last && last <= max;
    };
    if (!axisOk(b.col1, b.col2, maxCols()) || !axisOk(b.row1, b.row2, maxRows()))
        outOfRange();
}

// The -1 span leaves out the header, and on an axis with no rows or columns it becomes 1..0, so
// the callers' loops do not run. The block is checked here, before a caller changes anything.
void SpreadModel::blockSpan(const SpreadBlock& b, int& c1, int& r1, int& c2, int& r2) const
{
    checkBlock(b);
    c1 = b.allCols() ? 1 : b.col1;
    c2 = b.allCols() ? maxCols() : b.col2;
    r1 = b.allRows() ? 1 : b.row1;
    r2 = b.allRows() ? maxRows() : b.row2;
}

// Null means the cell was never written, which reads as an empty text. Kept items are not seen
// here.
const SpreadModel::Cell* SpreadModel::cellAt(int col, int row) const
{
    // A header may ask for a section the model no longer holds.
    if (row < 0 || size_t(row) >= m_rows.size())
        return nullptr;
    const Line& line = m_rows[size_t(row)];
    return size_t(col) < line.cells.size() ? &line.cells[size_t(col)] : nullptr;
}

// Grows the row up to the column, so it is for writing only; the reference lasts until the row's
// cells grow again. The address must already have been checked.
SpreadModel::Cell& SpreadModel::cellRef(int col, int row)
{
    Line& line = m_rows[size_t(row)];
    if (line.cells.size() <= size_t(col))
        line.cells.resize(size_t(col) + 1);
    return line.cells[size_t(col)];
}

const SpreadStylePtr& SpreadModel::ownStyle(int col, int row) const
{
    static const SpreadStylePtr none;
    if (row < 0 || size_t(row) >= m_rows.size())
        return none;
    const std::vector<SpreadStylePtr>& styles = m_rows[size_t(row)].styles;
    return size_t(col) < styles.size() ? styles[size_t(col)] : none;
}

SpreadStylePtr& SpreadModel::ownStyleRef(int col, int row)
{
    std::vector<SpreadStylePtr>& styles = m_rows[size_t(row)].styles;
    if (styles.size() <= size_t(col))
        styles.resize(size_t(col) + 1);
    return styles[size_t(col)];
}

// A cell never written equals an empty text. The decimals are compared first because they tell
// which member of the cell's union may be read.
bool SpreadModel::holds(int col, int row, double number, int decimals, QStringView text) const
{
    const Cell* cell = cellAt(col, row);
    if (!cell)
        return decimals < 0 && text.isEmpty();
    if (cell->decimals != decimals)
        return false;
    return decimals < 0 ? m_rows[size_t(row)].textOf(*cell) == text : cell->number == number;
}

// Text is only ever appended: replacing "abc" by "de" adds 3 to the spent characters and 2 to the
// string, and compact reclaims the old ones later. The old size must be counted before it is
// overwritten; a number has size 0 and adds nothing.
void SpreadModel::setContent(int col, int row, double number, int decimals, QStringView text)
{
    Cell& cell = cellRef(col, row);
    Line& line = m_rows[size_t(row)];
    Q_ASSERT(decimals < 0 || text.isEmpty());
    line.spent += cell.size;
    if (decimals >= 0)
        cell.number = number;
    else
        cell.from = qint32(line.texts.size());
    cell.decimals = decimals;
    cell.size = qint32(text.size());
    line.texts += text;
    line.compact();
}

void SpreadModel::changeStyle(const SpreadBlock& block, const std::function<void(SpreadCellStyle&)>& change)
{
    int c1, r1, c2, r2;
    blockSpan(block, c1, r1, c2, r2);
    // Items kept are stored by the format they were written under.
    for (int r = r1; r <= r2; ++r)
        storeItems(r, c1, c2);
    // One derived format per distinct old format, so cells that shared a format still do.
    std::unordered_map<const SpreadCellStyle*, std::pair<SpreadStylePtr, SpreadStylePtr>> derived;
    const auto derive = [&](const SpreadStylePtr& from) {
        auto& entry = derived[from.get()];
        if (!entry.second) {
            SpreadCellStyle style = *from;
            change(style);
            // The entry also holds the old format, so that its address, the map's key, cannot pass
            // to another format while the loops below replace the pointers to it.
            entry = {from, m_pool.intern(style)};
        }
        return entry.second;
    };
    const auto rederive = [&](SpreadStylePtr& style) {
        if (style)
            style = derive(style);
    };

    // Every format set at any level is changed in place of being removed, so a row or cell that
    // differed from the sheet in other properties still does.
    if (block.allCols() && block.allRows()) {
        m_sheet = derive(m_sheet);
        for (Column& column : m_cols)
            rederive(column.style);
        for (Line& line : m_rows) {
            rederive(line.style);
            for (SpreadStylePtr& own : line.styles)
                rederive(own);
        }
    } else if (block.allRows()) {
        // A cell with neither its own nor a row format needs no entry, since it falls through to
        // the column's new one.
        for (int c = c1; c <= c2; ++c) {
            Column& column = m_cols[size_t(c)];
            column.style = derive(column.style ? column.style : m_sheet);
        }
        for (int r = r1; r <= r2; ++r) {
            Line& line = m_rows[size_t(r)];
            for (int c = c1; c <= c2; ++c) {
                if (ownStyle(c, r))
                    rederive(ownStyleRef(c, r));
                else if (line.style) // the row's format would hide the column's
                    ownStyleRef(c, r) = derive(line.style);
            }
        }
    } else if (block.allCols()) {
        // The cells' own formats are changed first, then the columns' formats are copied into
        // cells that have none, and only then does the row get its format. Setting line.style
        // earlier would make the test below skip the columns' formats.
        for (int r = r1; r <= r2; ++r) {
            Line& line = m_rows[size_t(r)];
            for (size_t c = 1; c < line.styles.size(); ++c)
                rederive(line.styles[c]);
            if (!line.style) { // the new row format would hide the columns' formats
                for (int c = 1; c <= maxCols(); ++c) {
                    if (m_cols[size_t(c)].style && !ownStyle(c, r))
                        ownStyleRef(c, r) = derive(m_cols[size_t(c)].style);
                }
            }
            line.style = derive(line.style ? line.style : m_sheet);
        }
    } else {
        for (int r = r1; r <= r2; ++r) {
            for (int c = c1; c <= c2; ++c) {
                const SpreadStylePtr& own = ownStyle(c, r);
                // The same order as style() looks in, so the change builds on the format now in
                // force. Each cell of the block ends up with an entry of its own, shared through
                // `derived`.
                SpreadStylePtr from = own                     ? own
                                      : m_rows[size_t(r)].style ? m_rows[size_t(r)].style
                                      : m_cols[size_t(c)].style ? m_cols[size_t(c)].style
                                                                : m_sheet;
                ownStyleRef(c, r) = derive(from);
            }
        }
    }
    announce(c1, r1, c2, r2);
}

// A kept item is decoded anew at each read and stays kept; the row's cells have nothing for it, so
// it must be looked for first.
SpreadStored SpreadModel::stored(int col, int row) const
{
    if (row > 0 && size_t(row) < m_rows.size() && m_rows[size_t(row)].keepsItems(col, col))
        return itemStored(m_rows[size_t(row)], col, row);
    const Cell* cell = cellAt(col, row);
    if (!cell)
        return {};
    if (cell->decimals >= 0)
        return {QString(), cell->number, cell->decimals};
    return {m_rows[size_t(row)].textOf(*cell).toString()};
}

// Takes a short way for a kept item whose edit text follows from its own text, and otherwise goes
// through the stored value. A held number always takes the long way, as itemEdit gives nothing for
// it.
QString SpreadModel::editText(int col, int row, const SpreadCellStyle& s) const
{
    if (row > 0 && size_t(row) < m_rows.size() && m_rows[size_t(row)].keepsItems(col, col)) {
        const Line& line = m_rows[size_t(row)];
        const size_t i = size_t(col - line.itemsCol);
        const std::optional<QString> decoded = line.lineText(col);
        if (const std::optional<ItemEdit> edit = itemEdit(decoded, *line.reading, i, s)) {
            const QStringView text = edit->text;
            if (edit->zeros > 0) {
                QString filled;
                filled.reserve(text.size() + edit->zeros + 1);
                SpreadText::appendFilled(text, edit->zeros, filled);
                return filled;
            }
            if (text.isEmpty())
                return QString();
            // held(i) is null when the line gave the item, and std::get_if on null gives null, so
            // `decoded` has a value at the return below. Returning the held string itself shares
            // its characters instead of copying them.
            if (const QString* held = std::get_if<QString>(line.reading->held(i)))
                return *held;
            return *decoded;
        }
    }
    return SpreadText::edit(s, stored(col, row));
}

QString SpreadModel::displayText(int col, int row) const
{
    if (col == 0 || row == 0)
        return storedText(col, row);
    return SpreadText::display(style(col, row), stored(col, row));
}

const SpreadCellStyle& SpreadModel::writtenStyle(int col, int row) const
{
    static const SpreadCellStyle header;
    return col == 0 || row == 0 ? header : style(col, row);
}

// Drops a write that changes nothing, so that it costs no space and no undo steps. It tells the
// views nothing: each caller announces its whole range once. The call to storeItems ends at once
// when put is itself called from there, because the row's items are already let go.
void SpreadModel::put(int col, int row, const SpreadWritten& written, const SpreadCellStyle& s, bool fresh)
{
    storeItems(row, col, col);
    const QStringView* text = std::get_if<QStringView>(&written);
    // A text the cell keeps as it is goes in without a string of its own.
    const bool asWritten = text && SpreadText::keepsText(s);
    const SpreadStored value = asWritten ? SpreadStored() : SpreadText::stored(s, written);
    // For a text kept as it is, `value` stays an empty text with no decimals, and only `kept`
    // carries the characters.
    const QStringView kept = asWritten ? *text : QStringView(value.text);
    // A cell never written holds an empty text.
    if (fresh ? !value.isNumber() && kept.isEmpty() : holds(col, row, value.number, value.decimals, kept))
        return;
    if (!m_replaying && m_undo.holds(col, row))
        forgetSteps(); // the step can no longer give back what it found
    setContent(col, row, value.number, value.decimals, kept);
}

// Each cell is stored by its own format, so one written value may be held differently across the
// block.
void SpreadModel::store(const SpreadBlock& block, const SpreadWritten& written)
{
    int c1, r1, c2, r2;
    blockSpan(block, c1, r1, c2, r2);
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c)
            put(c, r, written, writtenStyle(c, r));
    }
    announce(c1, r1, c2, r2);
}

void SpreadModel::write(const SpreadBlock& block, const QString& text) { store(block, QStringView(text)); }
void SpreadModel::write(const SpreadBlock& block, double number) { store(block, number); }

QVarLengthArray<int, 4> SpreadModel::writeRow(int col, int row, std::span<const SpreadWritten> values,
                                              bool (*apart)(SpreadCellKind))
{
    QVarLengthArray<int, 4> left;
    if (values.empty())
        return left;
    // The last column counts the first: three values from column 4 end at 6.
    const int last = col + int(values.size()) - 1;
    checkBlock(SpreadBlock(col, row, last, row));
    storeItems(row, col, last);
    Line& line = m_rows[size_t(row)];
    // Taken after storeItems, which may have filled cells here, and before the resize below, which
    // would make the row look written.
    const bool fresh = line.cells.size() <= size_t(col); // no cell of these was written
    if (line.cells.size() <= size_t(last))
        line.cells.resize(size_t(last) + 1);
    qsizetype size = line.texts.size();
    for (const SpreadWritten& value : values) {
        if (const QStringView* text = std::get_if<QStringView>(&value))
            size += text->size();
    }
    // Room for all the texts at once; for cells that store something else or are left apart it is
    // merely an upper estimate.
    line.texts.reserve(size);
    for (int c = col; c <= last; ++c) {
        const SpreadCellStyle& s = writtenStyle(c, row);
        if (apart && c > 0 && row > 0 && apart(s.kind))
            left.append(c);
        else
            put(c, row, values[size_t(c - col)], s, fresh);
    }
    announce(col, row, last, row);
    return left;
}

// Refuses with false when the row cannot keep items, but raises when the columns lie outside the
// grid. The starts must rise, as only the last is tested against the 16-bit limit before all are
// narrowed.
bool SpreadModel::keepItems(int col, int row, QByteArrayView items, std::span<const qint32> starts,
                            std::shared_ptr<const SpreadItemReading> reading)
{
    if (!reading || reading->numbers.empty() || qsizetype(starts.size()) != reading->lineItemCount() + 1
        || starts.back() > kMaxKeptBytes)
        return false;
    const int last = col + int(reading->numbers.size()) - 1;
    checkBlock(SpreadBlock(col, row, last, row));
    Line& line = m_rows[size_t(row)];
    // An existing cell, text or format here would need merging with the items, and columns c1..c2
    // of a kept line are read without looking at cells. Cells before `col` may exist as long as
    // the row has no texts.
    if (col == 0 || row == 0 || !line.texts.isEmpty() || line.style || line.styles.size() > size_t(col)
        || line.cells.size() > size_t(col) || !line.itemStarts.empty())
        return false;
    QVarLengthArray<quint16, 256> held(qsizetype(starts.size()));
    std::copy(starts.begin(), starts.end(), held.begin());
    line.items = m_keptItems.copy({items.data(), size_t(items.size())});
    line.itemStarts = m_keptStarts.copy(held);
    line.reading = std::move(reading);
    line.itemsCol = col;
    announce(col, row, last, row);
    return true;
}

// Moves all of the row's items into cells, even if the given columns meet just one of them.
void SpreadModel::storeItems(int row, int c1, int c2)
{
    Line& line = m_rows[size_t(row)];
    if (!line.keepsItems(c1, c2))
        return;
    // Into cells never written, as writeRow puts values; the items read from the line as it was.
    const DecodedItems items(line);
    // The items are decoded and the row's fields emptied before the loop, as put calls storeItems
    // again and would otherwise recurse. The local pointer keeps the held values alive while put
    // reads views of them.
    const std::shared_ptr<const SpreadItemReading> reading = std::move(line.reading);
    const int itemsCol = line.itemsCol;
    line.items = QByteArray();
    line.itemStarts = QList<quint16>();
    for (size_t i = 0; i < reading->numbers.size(); ++i) {
        const int c = itemsCol + int(i);
        put(c, row, itemWritten(items.lineText(*reading, i), *reading, i), writtenStyle(c, row), true);
    }
}

// Goes through the same conversion as put, so a cell reads the same before and after its item is
// stored.
SpreadStored SpreadModel::itemStored(const Line& line, int col, int row) const
{
    // What put leaves in a fresh cell: an empty text is no text.
    const std::optional<QString> text = line.lineText(col);
    SpreadStored value = SpreadText::stored(writtenStyle(col, row), itemWritten(text, *line.reading, size_t(col - line.itemsCol)));
    return value.isEmpty() ? SpreadStored() : value;
}

// Headers and locked cells are refused before the text is looked at. A true result also covers
// text that leaves the content as it was, which makes no undo step and no cellEdited.
bool SpreadModel::userWrite(int col, int row, const QString& text)
{
    checkCell(col, row);
    const SpreadCellStyle& s = style(col, row);
    if (s.locked || col == 0 || row == 0)
        return false;
    SpreadStored value;
    // A verdict that is neither Refused nor Number leaves `value` empty, so the cell is cleared.
    if (isNumericKind(s.kind)) {
        const NumberEntry::Reading typed = NumberEntry::read(text, SpreadText::rangeOf(s));
        if (typed.verdict == NumberEntry::Reading::Refused) {
            emit numberRefused(col, row, text);
            return false;
        }
        if (typed.verdict == NumberEntry::Reading::Number) {
            value = SpreadText::stored(s, typed.value);
            if (!s.usual.holds(typed.value))
                emit numberUnusual(col, row, typed.value);
        }
    } else if (s.kind == SpreadCellKind::Edit) {
        // The case is applied before the limit, so the comparison below sees only what the limit
        // cut off.
        const QString whole = SpreadText::cased(s.charCase, text);
        const QString fitted = s.limit().fitStart(whole);
        if (fitted.size() < whole.size())
            emit limitReached(col, row);
        value = SpreadText::stored(s, fitted);
    } else {
        value = SpreadText::stored(s, text);
    }
    // holds looks only at cells, so a kept item must be stored before the comparison.
    storeItems(row, col, col);
    if (holds(col, row, value.number, value.decimals, value.text))
        return true;
    // The step has to be recorded before setContent, while stored() still gives the old content.
    m_undo.record({col, row, stored(col, row), value});
    setContent(col, row, value);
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
    // While this is set, a program write made by a slot of cellEdited does not clear the undo
    // steps.
    const QScopedValueRollback replaying(m_replaying, true);
    for (qsizetype i = 0; i < step.size(); ++i) {
        // Undo goes backwards so that a cell changed twice in a step ends at its first content:
        // for "a" to "b" to "c" it writes "b", then "a". Redo goes forwards and ends at "c".
        const SpreadUndo::Change& change = before ? step[step.size() - 1 - i] : step[i];
        if (change.col > maxCols() || change.row > maxRows() || style(change.col, change.row).locked)
            continue;
        // Written directly, without put: the content is already in stored form, and a cell in a
        // step has been written, so keepItems does not accept its column.
        setContent(change.col, change.row, before ? change.before : change.after);
        announce(change.col, change.row, change.col, change.row);
        emit cellEdited(change.col, change.row);
    }
    // True when there was a step, even if each of its cells was skipped.
    return !step.isEmpty();
}

// A negative width means none was set. The setter clamps to 0, so a set width cannot be mistaken
// for that.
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

// Row 0 merely fills the other axis with a valid address; only c1 and c2 are used. axisChanged is
// sent whether or not notifying is on.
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

// The signal covers all rows, though those with a height of their own keep it.
void SpreadModel::setDefaultRowHeight(double height)
{
    m_defaultRowHeight = height;
    emit axisChanged(Qt::Vertical, 0, maxRows());
}

// Inserting 2 rows before row 3 announces Qt rows 2 to 3. The undo steps go because they name
// cells by row number.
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
    // Cuts the count to the rows there are: 5 rows from row 9 of 10 become 2.
    count = qMin(count, maxRows() - row + 1);
    if (count == 0)
        return;
    forgetSteps();
    beginRemoveRows({}, row - 1, row + count - 2);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
}

// Kept items to the right of the new columns only move their start; items the columns would split
// go into cells. With items in columns 3 to 6, inserting 2 at 3 moves the start to 5, inserting at
// 5 stores them, and inserting at 7 leaves them alone.
void SpreadModel::addCols(int col, int count)
{
    if (col < 1 || col > maxCols() + 1 || count < 0)
        outOfRange();
    if (count == 0)
        return;
    forgetSteps();
    // This must precede the insert into m_cols, as storing goes by the columns' formats under
    // their old numbers. Row 0 is skipped because it never keeps items.
    for (size_t r = 1; r < m_rows.size(); ++r) {
        Line& line = m_rows[r];
        if (line.itemStarts.empty())
            continue;
        if (col <= line.itemsCol)
            line.itemsCol += count;
        else
            storeItems(int(r), col, col);
    }
    beginInsertColumns({}, col - 1, col + count - 2);
    m_cols.insert(m_cols.begin() + col, size_t(count), Column{});
    for (Line& line : m_rows) {
        // Rows that end before the new columns need no shift and stay short.
        if (line.cells.size() > size_t(col))
            line.cells.insert(line.cells.begin() + col, size_t(count), Cell{});
        if (line.styles.size() > size_t(col))
            line.styles.insert(line.styles.begin() + col, size_t(count), SpreadStylePtr());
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
    // Items wholly right of the deleted columns shift left, and items that meet them are stored so
    // dropCells can cut them. With items from column 5, deleting 3 and 4 gives 3 + 2 <= 5 and a
    // start of 3; deleting 4 and 5 stores them.
    for (size_t r = 1; r < m_rows.size(); ++r) {
        Line& line = m_rows[r];
        if (line.itemStarts.empty())
            continue;
        if (col + count <= line.itemsCol)
            line.itemsCol -= count;
        else
            storeItems(int(r), col, col + count - 1);
    }
    beginRemoveColumns({}, col - 1, col + count - 2);
    m_cols.erase(m_cols.begin() + col, m_cols.begin() + col + count);
    for (Line& line : m_rows)
        line.dropCells(size_t(col), size_t(count));
    endRemoveColumns();
}

// Contents move in stored form together with the cells' own formats; row formats, heights and
// hidden flags stay where they are. A key's column may lie outside the block, and it then orders
// the rows without moving itself.
void SpreadModel::sortRows(const SpreadBlock& block, const QList<SpreadSortKey>& keys)
{
    int c1, r1, c2, r2;
    blockSpan(block, c1, r1, c2, r2);
    for (const SpreadSortKey& key : keys)
        checkCell(key.col, 0);
    if (r1 > r2 || c1 > c2)
        return;
    // The contents are written back with setContent, which must not land on columns still covered
    // by kept items.
    for (int r = r1; r <= r2; ++r)
        storeItems(r, c1, c2);
    const auto compare = [this](int col, int a, int b) {
        const SpreadStored sa = stored(col, a);
        const SpreadStored sb = stored(col, b);
        double va = 0, vb = 0;
        // Numbers are compared as numbers only if both cells are of a numeric kind and both give
        // one; otherwise their texts are compared.
        if (isNumericKind(style(col, a).kind) && isNumericKind(style(col, b).kind)
            && SpreadText::numberOf(sa, va) && SpreadText::numberOf(sb, vb))
            return va < vb ? -1 : va > vb ? 1 : 0;
        return sa.toText().compare(sb.toText());
    };
    forgetSteps();
    std::vector<int> order;
    for (int r = r1; r <= r2; ++r)
        order.push_back(r);
    // Stable, so rows equal in all keys keep their order, and an empty key list changes nothing.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const SpreadSortKey& key : keys) {
            if (const int cmp = compare(key.col, a, b))
                return key.ascending ? cmp < 0 : cmp > 0;
        }
        return false;
    });
    std::vector<SpreadStored> contents(order.size());
    std::vector<SpreadStylePtr> styles(order.size());
    // A column is read in full before it is written, since its target rows are also source rows.
    // With order 3, 1, 2 the first row takes what row 3 held.
    for (int c = c1; c <= c2; ++c) {
        for (size_t i = 0; i < order.size(); ++i) {
            contents[i] = stored(c, order[i]);
            styles[i] = ownStyle(c, order[i]);
        }
        for (size_t i = 0; i < order.size(); ++i) {
            const int r = r1 + int(i);
            // Formats and contents are written only where there is something to place or to
            // overwrite, so short rows do not grow for nothing.
            if (styles[i] || ownStyle(c, r))
                ownStyleRef(c, r) = std::move(styles[i]);
            if (!contents[i].isEmpty() || cellAt(c, r))
                setContent(c, r, contents[i]);
        }
    }
    announce(c1, r1, c2, r2);
}

void SpreadModel::setNotifying(bool on)
{
    if (m_notifying == on)
        return;
    m_notifying = on;
    // The flag must be on by now, or announce would return at once.
    if (on)
        announce(0, 0, maxCols(), maxRows());
}

// Splits a range into header sections and cells. Columns 0..3 and rows 0..2 give horizontal
// sections 0 to 2, vertical sections 0 to 1, and the cells from Qt's (0, 0) to (1, 2). The checks
// on r1 and c1 must come before both are raised to 1.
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

// A table's cells have no children, so a valid parent has no rows.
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
    case Qt::EditRole: return editText(c, r);
    // Only a check cell gives a state; the empty value for other kinds makes a view draw no box.
    case Qt::CheckStateRole:
        if (s.kind == SpreadCellKind::Check)
            return storedText(c, r) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
        return {};
    default: return {};
    }
}

// A caption written into header cell 0 wins; without one, columns show letters and rows their
// number.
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

// A tick is written as "1" or "0" through userWrite, so it obeys the lock and makes an undo step
// like typed text.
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
