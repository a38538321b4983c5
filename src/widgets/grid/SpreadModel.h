#pragma once
// The cells of a grid and the settings of its rows and columns, addressed from 1 with 0 the
// header row or column. Cells are kept sparse: one vector per row that grows only as far as
// cells were written, each cell a number or a span of its row's one string of texts. A row
// filled from a line of a file may instead keep the line's items as the file's CP932 bytes, each
// decoded and stored by its cell's format when it is read; all of them go into cells once one is
// written, formatted or cut off, or a column is put among them. Formats are shared with the row, the column and the sheet;
// a cell holds one of its own only where it was formatted apart. A cell's format is its own, else
// its row's, else its column's, else the sheet's; formatting a whole row, column or the sheet also
// reformats the cells under it, so the last write wins.
#include "platform/HugePageAllocator.h"
#include "platform/SharedSlices.h"
#include "widgets/grid/SpreadCellStyle.h"
#include "widgets/grid/SpreadText.h"
#include "widgets/grid/SpreadUndo.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVarLengthArray>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

// A cell, a block of cells, or with -1 on an axis every row or column (from 1) on that axis.
struct SpreadBlock {
    int col1 = -1, row1 = -1, col2 = -1, row2 = -1;

    SpreadBlock() = default; // the whole sheet
    SpreadBlock(int col, int row) : col1(col), row1(row), col2(col), row2(row) {}
    SpreadBlock(int c1, int r1, int c2, int r2) : col1(c1), row1(r1), col2(c2), row2(r2) {}

    bool allCols() const { return col1 < 0; }
    bool allRows() const { return row1 < 0; }
};

// A value an item takes from elsewhere than its line (SpreadItemReading::held).
using SpreadHeld = std::variant<double, QString>;

// How a row reads the items of a line it keeps (SpreadModel::keepItems): item i is held[i] where
// the reading holds a value for it, else the line's next item, a number read by `number` where
// numbers[i] (a plain decimal such as "-12.50" as its nearest double), else a text. The items
// kept are decoded by `decode`: item k of `items` from starts[k] up to the byte before
// starts[k + 1], into `out` one after another, each followed by a zero, item k's start there
// written to outStarts[k] and a last start past the last zero; `out` has room for items.size() + 1
// characters; it gives the characters written.
class SpreadItemReading {
public:
    using Decode = qsizetype (*)(QByteArrayView items, std::span<const quint16> starts, char16_t* out, quint16* outStarts);

    SpreadItemReading(std::vector<bool> numbers, double (*number)(QStringView item), Decode decode)
        : numbers(std::move(numbers)), number(number), decode(decode)
    {
    }

    const std::vector<bool> numbers;
    double (*const number)(QStringView item);
    const Decode decode;

    // This reading holding, one per item, the values of items a line does not give (a line
    // stopping short); the line gives those for which `values` has none.
    std::shared_ptr<const SpreadItemReading> holding(std::vector<std::optional<SpreadHeld>> values) const;
    // The value held for item i; null when the line gives it.
    const SpreadHeld* held(size_t i) const { return m_held.empty() || !m_held[i] ? nullptr : &*m_held[i]; }
    // The items a line gives.
    qsizetype lineItemCount() const { return qsizetype(numbers.size()) - m_heldCount; }
    // The line's item that is item i, -1 for a value held.
    int lineItem(size_t i) const { return m_held.empty() ? int(i) : m_lineItems[i]; }

private:
    std::vector<std::optional<SpreadHeld>> m_held; // none, or one per item
    std::vector<int> m_lineItems;                  // with values held
    qsizetype m_heldCount = 0;
};

struct SpreadSortKey {
    int col = 1;
    bool ascending = true;
};

class SpreadModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SpreadModel(QObject* parent = nullptr);

    int maxRows() const { return int(m_rows.size()) - 1; }
    int maxCols() const { return int(m_cols.size()) - 1; }
    // Rows and columns beyond a lower count are dropped; new ones are empty.
    void setMaxRows(int rows);
    void setMaxCols(int cols);
    // Room for this many rows, so that growing to them moves none; the count stays.
    void reserveRows(int rows) { m_rows.reserve(size_t(std::max(rows, 0)) + 1); }

    // Raise VbError (subscript out of range) unless the address lies in 0..max, or is -1 where
    // a block allows it.
    void checkCell(int col, int row) const
    {
        if (col < 0 || col > maxCols() || row < 0 || row > maxRows())
            outOfRange();
    }
    void checkBlock(const SpreadBlock& block) const;

    // The format in force; with -1 on an axis the format of the row, the column or the sheet.
    const SpreadCellStyle& style(int col, int row) const;
    void changeStyle(const SpreadBlock& block, const std::function<void(SpreadCellStyle&)>& change);

    SpreadStored stored(int col, int row) const;
    QString storedText(int col, int row) const { return stored(col, row).toText(); }
    QString displayText(int col, int row) const;
    // What an editor starts from (SpreadText::edit); a kept item the cell reads as it stands
    // shares its row's storage.
    QString editText(int col, int row) const { return editText(col, row, style(col, row)); }
    // The same, the cell's format given.
    QString editText(int col, int row, const SpreadCellStyle& style) const;
    // A program write: stored by each cell's format, announced to the views, never as an edit.
    void write(const SpreadBlock& block, const QString& text);
    // The same for a number: number cells keep it as it is.
    void write(const SpreadBlock& block, double number);
    // The same for the cells of a row from column `col` on, one value each, announced once (a text
    // is copied into the row while written). A cell (not a header) whose kind `apart` accepts is
    // not written: its column is given back, in order, for the caller to write as that kind needs.
    QVarLengthArray<int, 4> writeRow(int col, int row, std::span<const SpreadWritten> values,
                                     bool (*apart)(SpreadCellKind) = nullptr);
    // A typed write: refused (false) on a locked cell, and in a number cell on text that is no
    // number of its range (NumberEntry's rule), which numberRefused announces; a changed text is
    // announced by cellEdited and kept as an undo step. An edit cell keeps what fits its limit
    // and announces the cut by limitReached first.
    bool userWrite(int col, int row, const QString& text);
    // The cells of a row from column `col` on take the items of a line as writeRow takes those
    // values, each decoded (by the reading's `decode`) and stored only when it is read: `items`
    // holds the items the line gives in CP932 one after another, item i from starts[i] up to the
    // byte before starts[i + 1], the one that ends it (the last item's lies past `items`);
    // `reading` places them among the values it holds. The row keeps a copy of both among those
    // of other rows. False, nothing kept, unless the row holds no text, no format of its own and
    // no cell from `col` on, or the items take more than 65,534 bytes.
    bool keepItems(int col, int row, QByteArrayView items, std::span<const qint32> starts,
                   std::shared_ptr<const SpreadItemReading> reading);
    // Whether the row keeps items not yet stored into its cells.
    bool keepsItems(int row) const { return !m_rows[size_t(row)].itemStarts.empty(); }
    // The bytes of the items the row keeps, as keepItems was given them; empty when it keeps none.
    QByteArrayView keptItems(int row) const { return m_rows[size_t(row)].items; }

    // Typed writes between beginStep and endStep are one undo step (a paste, a Delete).
    void beginStep() { m_undo.open(); }
    void endStep() { m_undo.close(); }
    // Gives back the cells of the last step, or writes them again; each cell changed is announced
    // by cellEdited. False when there was no step.
    bool undo();
    bool redo();

    bool colHidden(int col) const { return m_cols[col].hidden; }
    bool rowHidden(int row) const { return m_rows[row].hidden; }
    void setColHidden(int col, bool hidden); // -1: every column
    void setRowHidden(int row, bool hidden);
    // Column widths in characters, row heights in points; a default until set.
    double colWidth(int col) const;
    double rowHeight(int row) const;
    void setColWidth(int col, double width); // -1: every column
    void setRowHeight(int row, double height);
    double defaultColWidth() const { return m_defaultColWidth; }
    double defaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(double height);

    // Insert empty rows before `row` (maxRows + 1 appends) and delete rows; the counts change.
    void addRows(int row, int count);
    void deleteRows(int row, int count);
    void addCols(int col, int count);
    void deleteCols(int col, int count);

    // Orders the rows of the block by the keys; only the block's cells move.
    void sortRows(const SpreadBlock& block, const QList<SpreadSortKey>& keys);

    // Distinct formats held (cells formatted alike share one).
    qsizetype styleCount() const { return m_pool.size(); }

    // While off, writes and formats tell the views nothing; switching on refreshes them once.
    void setNotifying(bool on);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    static int colOf(const QModelIndex& index) { return index.column() + 1; }
    static int rowOf(const QModelIndex& index) { return index.row() + 1; }
    QModelIndex cellIndex(int col, int row) const { return index(row - 1, col - 1); }

signals:
    void cellEdited(int col, int row);
    void limitReached(int col, int row);
    void numberRefused(int col, int row, const QString& text);
    // A typed number was taken past the cell's usual bound.
    void numberUnusual(int col, int row, double value);
    // Hidden flags or sizes changed for columns (Horizontal) or rows (Vertical) first..last.
    void axisChanged(Qt::Orientation orientation, int first, int last);

private:
    friend class SpreadRowReader;
    [[noreturn]] static void outOfRange();

    // What a cell holds: a number (decimals 0 or more), else `size` characters at `from` in its
    // row's texts. A number holds no text, so the two share their room.
    struct Cell {
        union {
            double number = 0;
            qint32 from; // while size > 0
        };
        qint32 size = 0;
        qint32 decimals = -1;
    };
    static_assert(sizeof(Cell) == 16);
    struct Line { // a row
        std::vector<Cell> cells;
        QString texts;      // the texts of its cells, one after another
        qsizetype spent = 0; // characters of `texts` no cell holds any more
        std::vector<SpreadStylePtr> styles; // a cell's own format, where it has one
        SpreadStylePtr style;
        double height = -1;
        bool hidden = false;
        // Items kept (keepItems), item i the cell of column itemsCol + i: its CP932 bytes in
        // `items` from itemStarts[i].
        QByteArray items;
        QList<quint16> itemStarts;
        std::shared_ptr<const SpreadItemReading> reading;
        int itemsCol = 0;

        QStringView textOf(const Cell& cell) const
        {
            return cell.size > 0 ? QStringView(texts).sliced(cell.from, cell.size) : QStringView();
        }
        int itemCount() const { return itemStarts.empty() ? 0 : int(reading->numbers.size()); }
        // Whether columns c1..c2 meet the items kept.
        bool keepsItems(int c1, int c2) const
        {
            return !itemStarts.empty() && c2 >= itemsCol && c1 < itemsCol + itemCount();
        }
        // The kept item of column `col` decoded, when the line gives it; else none (a value held).
        std::optional<QString> lineText(int col) const;
        // Lets go of the cells from `col` on, or of `count` of them from `col`.
        void dropCells(size_t col, size_t count);
        // Keeps only the texts cells hold, once as much is spent as held.
        void compact();
    };
    struct Column {
        SpreadStylePtr style;
        double width = -1;
        bool hidden = false;
    };

    Cell& cellRef(int col, int row);
    const Cell* cellAt(int col, int row) const;
    // The cell's own format; null when it has none.
    const SpreadStylePtr& ownStyle(int col, int row) const;
    SpreadStylePtr& ownStyleRef(int col, int row);
    // Whether the cell holds that content.
    bool holds(int col, int row, double number, int decimals, QStringView text) const;
    // Puts the content into the cell.
    void setContent(int col, int row, double number, int decimals, QStringView text);
    void setContent(int col, int row, const SpreadStored& value) { setContent(col, row, value.number, value.decimals, value.text); }
    // Last real index of the block's columns and rows; -1 spans 1..max.
    void blockSpan(const SpreadBlock& block, int& c1, int& r1, int& c2, int& r2) const;
    void announce(int c1, int r1, int c2, int r2);
    // Stores into each cell of the block what its format makes of the written value.
    void store(const SpreadBlock& block, const SpreadWritten& written);
    // The format a program write goes by: a header cell keeps text as an edit cell does.
    const SpreadCellStyle& writtenStyle(int col, int row) const;
    // Stores what a cell is written by the program, as stored by its format; into a cell never
    // written (`fresh`) without comparing.
    void put(int col, int row, const SpreadWritten& written, const SpreadCellStyle& style, bool fresh = false);
    // Stores the items a row keeps into its cells when columns c1..c2 meet them.
    void storeItems(int row, int c1, int c2);
    // What a kept item's cell holds.
    SpreadStored itemStored(const Line& line, int col, int row) const;
    // The kept items of a row decoded: item i from starts[i] in `texts`, followed by a zero, and a
    // last start past the last zero.
    struct DecodedItems {
        QString texts;
        QList<quint16> starts;

        explicit DecodedItems(const Line& line);
        // Item i of the row (the reading's) as its line gave it; none for a value held.
        std::optional<QStringView> lineText(const SpreadItemReading& reading, size_t i) const
        {
            const int at = reading.lineItem(i);
            if (at < 0)
                return std::nullopt;
            return QStringView(texts).sliced(starts[at], starts[at + 1] - starts[at] - 1);
        }
    };
    // Kept item i of a row as the line gave it (nullopt: a value held) or its held value, as written.
    static SpreadWritten itemWritten(std::optional<QStringView> lineText, const SpreadItemReading& reading, size_t i);
    // Kept item i of a row (its decoded text, none for a value held, and reading) where a cell of
    // this format edits it from its text alone: that text, or the text held for it, and the zeros
    // its edit text adds (SpreadText::zerosToEdit; 0: it stands as it is).
    struct ItemEdit {
        QStringView text;
        qsizetype zeros = 0;
    };
    static std::optional<ItemEdit> itemEdit(std::optional<QStringView> lineText, const SpreadItemReading& reading,
                                            size_t i, const SpreadCellStyle& s);
    // Writes the cells of an undo step as they were before it or after it.
    bool replay(const SpreadUndo::Step& step, bool before);
    // Rows or columns moved or went: no step can be given back.
    void forgetSteps() { m_undo.clear(); }

    std::vector<Line, HugePageAllocator<Line>> m_rows; // a large grid's rows come in a few faults
    std::vector<Column> m_cols;
    SpreadStylePool m_pool;
    SpreadStylePtr m_sheet;
    double m_defaultColWidth = 9;
    double m_defaultRowHeight = 12;
    bool m_notifying = true;
    SpreadUndo m_undo;
    bool m_replaying = false;
    // The items and item starts rows keep (keepItems).
    SharedSlices<QByteArray> m_keptItems;
    SharedSlices<QList<quint16>> m_keptStarts;
};

inline std::optional<SpreadModel::ItemEdit> SpreadModel::itemEdit(std::optional<QStringView> lineText,
                                                                  const SpreadItemReading& reading, size_t i,
                                                                  const SpreadCellStyle& s)
{
    if (lineText) {
        const QStringView text = *lineText;
        if (!reading.numbers[i])
            return SpreadText::editsAsWritten(s, text, false) ? std::optional(ItemEdit{text}) : std::nullopt;
        const qsizetype zeros = SpreadText::zerosToEdit(s, text);
        return zeros >= 0 ? std::optional(ItemEdit{text, zeros}) : std::nullopt;
    }
    if (const QString* held = std::get_if<QString>(reading.held(i)); held && SpreadText::editsAsWritten(s, *held, false))
        return ItemEdit{*held};
    return std::nullopt;
}

inline const SpreadCellStyle& SpreadModel::style(int col, int row) const
{
    if (row >= 0) {
        const Line& line = m_rows[size_t(row)];
        if (col >= 0 && size_t(col) < line.styles.size() && line.styles[size_t(col)])
            return *line.styles[size_t(col)];
        if (line.style)
            return *line.style;
    }
    if (col >= 0 && m_cols[size_t(col)].style)
        return *m_cols[size_t(col)].style;
    return *m_sheet;
}
