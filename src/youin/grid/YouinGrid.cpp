/*
 * Lays out the factor grid and moves values between its cells and the ClsYouinAll object.
 * SetSpdYouinTitle must come first, since it binds the control and writes the hidden condition and
 * item keys by which later methods find a factor row. SetSpdFromLoadData then builds the entry
 * columns when the column count is not yet right, and fills them through writeRow. Later changes
 * come back through RedrawData for the data cell and RedrawRank for ranks, differences and totals,
 * while the *Row members translate a grid cell into an entry and keys for the object. Cell types
 * have to be in place before values, because writeData and writeRank choose by the type they find.
 */
#include "youin/grid/YouinGrid.h"

#include "foundation/StoredNumber.h"
#include "platform/Val.h"
#include "platform/VbError.h"
#include "youin/ClsYouinAll.h"
#include "youin/YouinItemCatalogue.h"

namespace {

// These numbers are also the ones handed to YouinLayoutRow::cellText, so a column can't be moved
// here alone.
enum FixedCol : qint32 { ColRowFlg = 1, ColDataFlg = 2, ColJyoken = 3, ColKomoku = 4, ColCaption = 5, ColLabel = 6 };

// Blue sits in the high byte and red in the low one: 0xFEEBD8 is blue FE (254), green EB (235),
// red D8 (216).
constexpr std::int32_t kLightBlue = 0xFEEBD8; // RGB(216, 235, 254)
constexpr std::int32_t kBlue = 0xFF0000;      // RGB(0, 0, 255)
constexpr std::int32_t kYellow = 0x00FFFF;    // RGB(255, 255, 0)
constexpr std::int32_t kGap = 0x9999FF;       // RGB(255, 153, 153)
const QString kTotal = QStringLiteral("合計");

// The headers of the columns that show a factor row's stored columns.
struct ColumnHeader {
    const char* column;
    const char* caption;
};
constexpr ColumnHeader kHeaders[] = {
    {"F_JYOKEN_NAME", "条件"}, {"F_KOMOKU_NAME", "要因項目名"}, {"F_DATA", "内容"},
    {"F_RANK", "ランク"},      {"F_SHUSEI_KAKUSA", "決定格差"},  {"F_CALC_KAKUSA", "計算格差"},
};

// Stops painting while the grid is rebuilt; the former state comes back at the end.
class RedrawOff {
public:
    // Restores the state it found and does not simply switch painting on, so a caller that had
    // already stopped painting keeps it stopped.
    explicit RedrawOff(SpreadGrid& grid) : m_grid(grid), m_was(grid.redraw()) { m_grid.setRedraw(false); }
    ~RedrawOff() { m_grid.setRedraw(m_was); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    SpreadGrid& m_grid;
    bool m_was;
};

} // namespace

YouinGrid::YouinGrid(ClsYouinAll& obYouin, QObject* parent) : QObject(parent), m_youin(obYouin) {}

QString YouinGrid::CaptionOf(const QString& column)
{
    for (const ColumnHeader& header : kHeaders)
        if (column == QLatin1StringView(header.column))
            return QString::fromUtf8(header.caption);
    return QString();
}

// Title and rows

void YouinGrid::SetSpdYouinTitle(SpreadGrid* spd)
{
    // Binding comes first, as the m_spd calls below work on the bound control.
    m_spd.StartObject(spd);
    const RedrawOff off(*spd);
    spd->setMaxRows(0);
    // Cutting the grid back to the fixed columns drops the former entry columns. SetSpdTblData
    // then sees a different column count and builds the groups afresh for the new rows.
    spd->setMaxCols(ColLabel);
    m_spd.CellValue(ColCaption, 0, Variant(CaptionOf(QStringLiteral("F_JYOKEN_NAME"))));
    m_spd.CellValue(ColLabel, 0, Variant(CaptionOf(QStringLiteral("F_KOMOKU_NAME"))));
    m_spd.ColWidth(ColCaption, 5);
    m_spd.ColWidth(ColLabel, 22);
    for (qint32 c = ColRowFlg; c <= ColKomoku; ++c)
        m_spd.CellHidden(c, -4, true);
    for (qint32 c = ColCaption; c <= ColLabel; ++c) {
        m_spd.CellBackColor(c, -1, kLightBlue);
        m_spd.CellForeColor(c, -1, kBlue);
    }
    for (qint32 c = ColRowFlg; c <= ColLabel; ++c)
        m_spd.SetupCellTypeEdit(c, -1, kLeft, kEditLength, kCharSet, kCharCase);

    // Without a usable region kind there is no item layout to ask for, so only the headers remain.
    if (m_youin.ChiikiKbn() < 1 || m_youin.ChiikiKbn() > 8)
        return;
    SetSpdLayout();
    if (m_youin.Tree())
        SetSpdTotalRows();
}

// The item rows of the region kind and factor kind, a line under each condition but the last,
// then every cell locked.
void YouinGrid::SetSpdLayout()
{
    SpreadGrid& g = *m_spd.Spd;
    const QVector<YouinLayoutRow> rows =
        YouinItemCatalogue::layoutRows(m_youin.YouinKbn(), m_youin.ChiikiKbn(), m_youin.YoutoName());
    // Rows are appended after those present; SetSpdYouinTitle has just emptied the grid, so this
    // is row 1 there.
    const qint32 first = g.maxRows() + 1;
    g.setMaxRows(g.maxRows() + qint32(rows.size()));
    for (qint32 i = 0; i < rows.size(); ++i) {
        const qint32 r = first + i;
        for (qint32 c = ColRowFlg; c <= ColLabel; ++c)
            g.setText(c, r, rows[i].cellText(c));
        if (rows[i].lineBelow)
            addBorder(-1, r, BorderBottom);
    }
    // Everything starts locked, the fixed columns included. SetSpdColumns later opens the cells
    // that take input.
    m_spd.CellLock(-1, -1, true);
}

// A yellow totals row after the last item row of every condition.
void YouinGrid::SetSpdTotalRows()
{
    SpreadGrid& g = *m_spd.Spd;
    // Without this check the end of the method would add a totals row for an empty condition name.
    if (g.maxRows() == 0)
        return;
    // The item key written here is what writeTotals searches for, and data flag "0" makes
    // SetSpdColumns lock the row's data cell instead of giving it an item's type.
    const auto insertTotal = [&](qint32 r, const QString& jyoken) {
        m_spd.InsertRow(r);
        g.setText(ColRowFlg, r, QStringLiteral("0"));
        g.setText(ColDataFlg, r, QStringLiteral("0"));
        g.setText(ColJyoken, r, jyoken);
        g.setText(ColKomoku, r, kTotal);
        g.setText(ColLabel, r, jyoken + kTotal);
        m_spd.CellBackColor(-1, r, kYellow);
        addBorder(-1, r, BorderBottom);
    };
    QString current = g.text(ColJyoken, 1);
    for (qint32 r = 1; r <= g.maxRows(); ++r) {
        const QString jyoken = g.text(ColJyoken, r);
        // With conditions A, A, B the change is seen at r = 3. The total of A goes in there and B
        // moves to row 4; current is already B, so the extra step passes over that row.
        if (jyoken != current) {
            insertTotal(r, current);
            current = jyoken;
            ++r;
        }
    }
    // No further change of condition follows the last group, so its total is added here.
    insertTotal(g.maxRows() + 1, current);
}

// Entry columns and values

void YouinGrid::SetSpdFromLoadData()
{
    if (m_youin.ChiikiKbn() == 0 || m_youin.TreeCnt() == 0 || !m_spd.Spd)
        return;
    const RedrawOff off(*m_spd.Spd);
    // writeData appends to this list during the fill, so entries of the previous load have to go
    // first.
    m_unshown.clear();
    SetSpdTblData();
    // Has to follow the fill: grey empties the cells, and writeRow would put the stored data back
    // into them.
    if (m_youin.YouinKbn() == 1 && (m_youin.ChiikiKbn() == 1 || m_youin.ChiikiKbn() == 3))
        GreyPlotShape();
}

// The wanted width is the last column of the last entry, the computed difference in tree mode and
// the unit otherwise. If the grid already has it, the groups are kept and only the values are
// written again.
void YouinGrid::SetSpdTblData()
{
    const qint32 last = m_youin.TreeCnt();
    const qint32 target =
        m_youin.Tree() ? m_youin.CalcKakusaColFromIndex(last) : m_youin.UnitColFromIndex(last);
    if (m_spd.Spd->maxCols() != target) {
        m_spd.Spd->setMaxCols(target);
        SetSpdColumns();
    }
    for (qint32 r = 1; r <= m_spd.Spd->maxRows(); ++r)
        writeRow(r, false);
}

// Builds entry 1's group completely and then copies it column by column to the other entries.
// Whatever the groups share must therefore be set before the copy loop, and whatever is special to
// entry 1 after it.
void YouinGrid::SetSpdColumns()
{
    SpreadGrid& g = *m_spd.Spd;
    const bool tree = m_youin.Tree();
    const qint32 rows = g.maxRows();
    const qint32 hojyo = m_youin.HojyoColFromIndex(1), data = m_youin.DataColFromIndex(1),
                 unit = m_youin.UnitColFromIndex(1), rank = m_youin.RankColFromIndex(1),
                 shusei = m_youin.ShuseiKakusaColFromIndex(1), calc = m_youin.CalcKakusaColFromIndex(1);
    // Outside tree mode the grid ends with a unit column, so entry 1's rank column can lie beyond
    // the edge and must not be touched.
    const bool rankShown = rank <= g.maxCols();

    addBorder(ColLabel, -1, BorderRight);
    for (qint32 c : {hojyo, unit}) {
        m_spd.CellValue(c, 0, Variant(QStringLiteral(" ")));
        m_spd.CellBackColor(c, -1, kLightBlue);
        m_spd.SetupCellTypeEdit(c, -1, c == hojyo ? kRight : kLeft, kEditLength, kCharSet, kCharCase);
    }
    m_spd.ColWidth(unit, 2);
    if (tree) {
        m_spd.CellValue(rank, 0, Variant(CaptionOf(QStringLiteral("F_RANK"))));
        m_spd.ColWidth(rank, 8);
        m_spd.CellValue(shusei, 0, Variant(CaptionOf(QStringLiteral("F_SHUSEI_KAKUSA"))));
        m_spd.ColWidth(shusei, 7);
        m_spd.CellValue(calc, 0, Variant(CaptionOf(QStringLiteral("F_CALC_KAKUSA"))));
        m_spd.CellBackColor(calc, -1, kLightBlue);
        m_spd.ColWidth(calc, 7);
        // The difference cells are typed and locked by whole column here; SetSpdCellType may still
        // open or grey single ones below.
        if (rows > 0) {
            kakusaCell(shusei, -1);
            kakusaCell(calc, -1);
            m_spd.CellLock(shusei, -1, false);
            m_spd.CellLock(calc, -1, true);
        }
    }
    if (rankShown && rows > 0)
        m_spd.CellLock(rank, -1, false);
    addBorder(tree ? calc : unit, -1, BorderRight);

    // Must run after the column-wide locks above. SetSpdCellType unlocks or greys single rank and
    // difference cells of the row, and a column-wide lock set later would undo that.
    for (qint32 r = 1; r <= rows; ++r) {
        if (g.text(ColDataFlg, r) == QLatin1String("1")) {
            SetSpdCellType(data, r);
            m_spd.CellLock(data, r, false);
        } else {
            // Totals rows end up here, since they carry data flag "0".
            m_spd.CellLock(data, r, true);
        }
    }
    m_spd.CellValue(data, 0, Variant(CaptionOf(QStringLiteral("F_DATA"))));
    m_spd.ColWidth(data, 14);

    // Auxiliary and unit texts are read from entry 1 alone, as the later groups are made from its
    // columns.
    for (qint32 r = 1; r <= rows; ++r) {
        if (const YouinRow* row = m_youin.row(1, JyokenName(r), KomokuName(r))) {
            g.setText(hojyo, r, row->HojyoText);
            g.setText(unit, r, row->UnitText);
        }
    }
    // Columns are only widened, never narrowed: a rank column of width 8 stays at 8 if its widest
    // text needs 6. Row 0 is in the block, so headers count too. The data column is left out and
    // keeps its 14.
    for (qint32 c : {qint32(ColCaption), qint32(ColLabel), hojyo, unit, rank, shusei, calc}) {
        if (c > g.maxCols())
            continue;
        const double widest = g.textWidth(SpreadBlock(c, 0, c, rows));
        if (widest > g.colWidth(c))
            g.setColWidth(c, widest);
    }

    if (!tree)
        return;
    // The two arrays must list the columns in the same order, since they are paired by position.
    const qint32 group[] = {hojyo, data, unit, rank, shusei, calc};
    for (qint32 e = 2; e <= m_youin.TreeCnt(); ++e) {
        const qint32 cols[] = {m_youin.HojyoColFromIndex(e),  m_youin.DataColFromIndex(e),
                               m_youin.UnitColFromIndex(e),   m_youin.RankColFromIndex(e),
                               m_youin.ShuseiKakusaColFromIndex(e), m_youin.CalcKakusaColFromIndex(e)};
        for (int i = 0; i < 6; ++i)
            m_spd.CopyColData(cols[i], group[i]);
        addBorder(cols[5], -1, BorderRight);
    }
    // Differences are shown for the compared entries, from 2 on. Hiding these columns also hides
    // the right edge set on calc, so the rank column, now the last visible one, gets its own.
    m_spd.CellHidden(shusei, -4, true);
    m_spd.CellHidden(calc, -4, true);
    addBorder(rank, -1, BorderRight);
}

// Entry 1's data cells of the plot-shape ratios, which the object computes for compared entries.
void YouinGrid::GreyPlotShape()
{
    static const QStringList items{QStringLiteral("間口狭小"), QStringLiteral("奥行逓減"),
                                   QStringLiteral("奥行短小"), QStringLiteral("奥行長大")};
    const qint32 data = m_youin.DataColFromIndex(1);
    for (qint32 r = 1; r <= m_spd.Spd->maxRows(); ++r) {
        // Both keys are compared, so an item of the same name under another condition stays open
        // for input.
        if (JyokenName(r) == QStringLiteral("画地条件") && items.contains(KomokuName(r)))
            grey(data, r);
    }
}

// Values

void YouinGrid::writeData(qint32 lnCol, qint32 lnRow, const QString& szData)
{
    // The cell's type decides, not the item's: edit and combo cells take the text as stored, and
    // anything else is treated as a number cell.
    switch (SpreadCellKind(m_spd.CellType(lnCol, lnRow))) {
    case SpreadCellKind::Combo:
    case SpreadCellKind::Edit:
        m_spd.CellValue(lnCol, lnRow, Variant(szData));
        break;
    default: { // a number cell shows the number the data begins with; no data stays empty
        // Starts as empty text so that a number shown before disappears when the new data is empty
        // or can't be shown. Data that can't be shown is also named in m_unshown, so that it isn't
        // lost from view.
        Variant shown{QString()};
        if (!szData.isEmpty()) {
            if (const std::optional<double> number = showable(lnCol, lnRow, szData))
                shown = Variant(*number);
            else
                m_unshown << QStringLiteral("%1 %2：%3").arg(JyokenName(lnRow), KomokuName(lnRow), szData);
        }
        m_spd.CellValue(lnCol, lnRow, shown);
        break;
    }
    }
}

// The number the data begins with, when the number cell can show it: none for a radix number too
// long for Val, nor for a number outside the cell's range (which holds the numbers its format
// shows exactly).
std::optional<double> YouinGrid::showable(qint32 lnCol, qint32 lnRow, const QString& szData) const
{
    double number = 0;
    try {
        number = Val(szData);
    } catch (const VbError&) {
        return std::nullopt;
    }
    const SpreadCellStyle& style = m_spd.Spd->cellStyle(lnCol, lnRow);
    // Written as a negated range test so that NaN, which fails every comparison, is refused as
    // well.
    if (!(number >= style.minimum && number <= style.maximum))
        return std::nullopt;
    return number;
}

void YouinGrid::writeRank(qint32 lnCol, qint32 lnRow, const QString& szRank)
{
    // A greyed rank cell has been turned into an edit cell by greyRank, so the type test leaves it
    // empty even when a rank is stored. The column test comes first because the grid may end
    // before the rank column.
    if (lnCol <= m_spd.Spd->maxCols() && SpreadCellKind(m_spd.CellType(lnCol, lnRow)) == SpreadCellKind::Combo)
        m_spd.CellCboSelValue(lnCol, lnRow, -1, szRank);
}

// A difference; 0 shows as an empty cell, which with bClear replaces what the cell showed. One
// without a figure is always blank (the screen names it).
void YouinGrid::writeKakusa(qint32 lnCol, qint32 lnRow, double dValue, bool bClear)
{
    // Column 0 means the entry has no such column.
    if (lnCol == 0)
        return;
    // The load passes bClear false, so a 0 leaves the cell untouched. Redraws pass true: a cell
    // showing 2.5 whose difference is recalculated to 0 becomes empty and doesn't keep the old
    // 2.5.
    if (dValue != 0 && StoredNumber::Holds(dValue))
        m_spd.CellValue(lnCol, lnRow, Variant(dValue));
    else if (bClear || !StoredNumber::Holds(dValue))
        m_spd.CellValue(lnCol, lnRow, Variant(QString()));
}

// Every entry's data, rank and differences of a grid row; rows an entry lacks stay as they are.
void YouinGrid::writeRow(qint32 lnRow, bool bClear)
{
    const QString jyoken = JyokenName(lnRow), komoku = KomokuName(lnRow);
    for (qint32 e = 1; e <= m_youin.TreeCnt(); ++e) {
        const YouinRow* row = m_youin.row(e, jyoken, komoku);
        if (!row)
            continue;
        const YouinTbl& t = *m_youin.tbl(e);
        // A redraw of ranks and differences leaves the data cell alone; RedrawData is the one that
        // rewrites it.
        if (!bClear)
            writeData(t.DataCol, lnRow, row->DataValue);
        writeRank(t.RankCol, lnRow, row->RankValue);
        writeKakusa(t.ShuseiKakusaCol, lnRow, row->ShuseiKakusa, bClear);
        writeKakusa(t.CalcKakusaCol, lnRow, row->CalcKakusa, bClear);
    }
}

void YouinGrid::writeTotals(const QString& szJyokenName)
{
    const qint32 r = FindSpdRow(szJyokenName, kTotal);
    // There is no totals row outside tree mode or for a condition the grid does not list.
    if (r == 0)
        return;
    for (qint32 e = 1; e <= m_youin.TreeCnt(); ++e) {
        const qint32 shusei = m_youin.ShuseiKakusaColFromIndex(e);
        // Clearing is on, so a total that has dropped to 0 does not leave its former figure
        // behind.
        writeKakusa(shusei, r, m_youin.JyokenShuseiKakusa(shusei, szJyokenName), true);
        writeKakusa(m_youin.CalcKakusaColFromIndex(e), r, m_youin.JyokenCalcKakusa(shusei, szJyokenName), true);
    }
}

void YouinGrid::RedrawData(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName)
{
    const qint32 col = m_youin.DataColFromIndex(lnTBLIndex);
    // An unbound grid gives row 0, which ends the test below before it reaches maxCols.
    const qint32 r = m_spd.Spd ? FindSpdRow(szJyokenName, szKomokuName) : 0;
    if (col == 0 || r == 0 || col > m_spd.Spd->maxCols())
        return;
    writeData(col, r, m_youin.DataValue(lnTBLIndex, szJyokenName, szKomokuName));
}

// The entry index is not needed: RedrawRow rewrites the row for each entry, so differences that
// depend on another entry's rank are refreshed too.
void YouinGrid::RedrawRank(qint32, const QString& szJyokenName, const QString& szKomokuName)
{
    if (const qint32 r = m_spd.Spd ? FindSpdRow(szJyokenName, szKomokuName) : 0)
        RedrawRow(r);
}

void YouinGrid::RedrawRow(qint32 lnRow)
{
    // After a load the object can already have more entries than the grid has columns for. Until
    // SetSpdFromLoadData has laid them out, a change event must not write beyond the edge.
    if (!m_spd.Spd || lnRow < 1 || lnRow > m_spd.Spd->maxRows()
        || m_spd.Spd->maxCols() < m_youin.UnitColFromIndex(m_youin.TreeCnt()))
        return;
    writeRow(lnRow, true);
    if (m_youin.Tree())
        writeTotals(JyokenName(lnRow));
}

// Cells

bool YouinGrid::MarkHijunGap(qint32 lnRow)
{
    if (!m_youin.Tree() || m_youin.TreeCnt() < 2 || lnRow < 1 || lnRow > m_spd.Spd->maxRows())
        return false;
    // each entry's cell by whether its difference rests on the gap (it is compared there)
    bool changed = false;
    // Entry 1 is passed over, as it is the one the others are compared with.
    for (qint32 e = 2; e <= m_youin.TreeCnt(); ++e) {
        const qint32 col = m_youin.CalcKakusaColFromIndex(e);
        const bool gap = m_youin.IsHijunGapOf(e, JyokenName(lnRow), KomokuName(lnRow));
        // The cell's colour is the only record of the mark. A cell already in the right state is
        // skipped, so a greyed cell without a gap stays grey and the result is true only when some
        // colour really changed.
        if (gap == (m_spd.CellBackColor(col, lnRow) == kGap))
            continue;
        // Light blue is the colour SetSpdColumns gives the computed difference column, so clearing
        // a mark returns the cell to it.
        m_spd.CellBackColor(col, lnRow, gap ? kGap : kLightBlue);
        changed = true;
    }
    return changed;
}

// Leaves the cell's type as it is, so a later writeData or writeKakusa can still fill it; greying
// has to come after such writes to keep the cell empty.
void YouinGrid::grey(qint32 lnCol, qint32 lnRow)
{
    m_spd.CellBackColor(lnCol, lnRow, std::int32_t(0x80000011u)); // the system's grey text
    m_spd.CellValue(lnCol, lnRow, Variant(QString()));
    m_spd.CellLock(lnCol, lnRow, true);
}

void YouinGrid::greyRank(qint32 lnCol, qint32 lnRow)
{
    // Changing the type is more than looks: writeRank fills combos only, so a rank cell greyed
    // this way stays empty on later redraws.
    m_spd.SetupCellTypeEdit(lnCol, lnRow, kLeft, kEditLength, kCharSet, kCharCase);
    grey(lnCol, lnRow);
}

void YouinGrid::numberCell(qint32 lnCol, qint32 lnRow, const QString& szMax, const QString& szMin, qint16 nPlaces,
                           NumberUnit unit)
{
    // A default style supplies the limits where none are given. They are formatted without
    // decimals or exponent, because the cell takes its limits as text.
    const SpreadCellStyle plain;
    m_spd.SetupCellTypeFloat(lnCol, lnRow, kRight, szMax.isEmpty() ? QString::number(plain.maximum, 'f', 0) : szMax,
                             szMin.isEmpty() ? QString::number(plain.minimum, 'f', 0) : szMin, nPlaces, false, true, unit);
}

// A difference cell by the total digit setting of entry 1's group: 1 to 5 give 0 to 4 places
// within ±999.9…; any other setting no limits and no places.
void YouinGrid::kakusaCell(qint32 lnCol, qint32 lnRow)
{
    const qint32 keta = qint32(m_youin.TotalKetaFromTreeIndex(1));
    QString max;
    qint16 places = 0;
    if (keta >= 1 && keta <= 5) {
        // Setting 3 gives 2 places and the limits -999.99 to 999.99; setting 1 gives 0 places and
        // -999 to 999. With 0 or 6 the text stays empty and numberCell uses its default limits.
        places = qint16(keta - 1);
        max = QStringLiteral("999");
        if (places > 0)
            max += QLatin1Char('.') + QString(places, QLatin1Char('9'));
    }
    numberCell(lnCol, lnRow, max, max.isEmpty() ? QString() : QLatin1Char('-') + max, places);
}

// Adds a solid edge to the cells' borders, keeping the edges they have.
void YouinGrid::addBorder(qint32 lnCol, qint32 lnRow, int edge)
{
    // Edits the style of the cells in place, so the lines under the conditions survive when whole
    // columns get their right edge later. A column or row of -1 spans the whole row or column.
    m_spd.Spd->changeStyle(SpreadBlock(lnCol, lnRow), [edge](SpreadCellStyle& s) {
        s.borderEdges |= edge;
        s.borderStyle = SpreadBorderStyle::Solid;
    });
}

// Rows by grid cell

QString YouinGrid::JyokenName(qint32 lnRow) const
{
    return m_spd.Spd && lnRow >= 1 && lnRow <= m_spd.Spd->maxRows() ? m_spd.Spd->text(ColJyoken, lnRow) : QString();
}

QString YouinGrid::KomokuName(qint32 lnRow) const
{
    return m_spd.Spd && lnRow >= 1 && lnRow <= m_spd.Spd->maxRows() ? m_spd.Spd->text(ColKomoku, lnRow) : QString();
}

qint32 YouinGrid::FindSpdRow(const QString& szJyokenName, const QString& szKomokuName) const
{
    // Searches from the top on each call and compares both keys, as an item name or "合計" can occur
    // under several conditions.
    for (qint32 r = 1; m_spd.Spd && r <= m_spd.Spd->maxRows(); ++r) {
        if (m_spd.Spd->text(ColJyoken, r) == szJyokenName && m_spd.Spd->text(ColKomoku, r) == szKomokuName)
            return r;
    }
    return 0;
}

QString YouinGrid::DataValueRow(qint32 lnCol, qint32 lnRow) const
{
    // Index 0 means the column belongs to no entry, as with the six fixed columns.
    const qint32 e = m_youin.TBLIndex(lnCol);
    return e ? m_youin.DataValue(e, JyokenName(lnRow), KomokuName(lnRow)) : QString();
}

void YouinGrid::DataValueRow(qint32 lnCol, qint32 lnRow, const QString& szData)
{
    if (m_youin.CheckDataCol(lnCol))
        m_youin.DataValue(m_youin.TBLIndex(lnCol), JyokenName(lnRow), KomokuName(lnRow), szData);
}

QString YouinGrid::RankValueRow(qint32 lnCol, qint32 lnRow) const
{
    const qint32 e = m_youin.TBLIndex(lnCol);
    return e ? m_youin.RankValue(e, JyokenName(lnRow), KomokuName(lnRow)) : QString();
}

void YouinGrid::RankValueRow(qint32 lnCol, qint32 lnRow, const QString& szData)
{
    if (m_youin.CheckRankCol(lnCol))
        m_youin.RankValue(m_youin.TBLIndex(lnCol), JyokenName(lnRow), KomokuName(lnRow),
                          szData.trimmed().isEmpty() ? QString() : szData);
}

double YouinGrid::ShuseiKakusaRow(qint32 lnCol, qint32 lnRow) const
{
    const qint32 e = m_youin.TBLIndex(lnCol);
    return e ? m_youin.ShuseiKakusa(e, JyokenName(lnRow), KomokuName(lnRow)) : 0;
}

void YouinGrid::ShuseiKakusaRow(qint32 lnCol, qint32 lnRow, double dData)
{
    if (m_youin.CheckShuseiKakusaCol(lnCol))
        m_youin.ShuseiKakusa(m_youin.TBLIndex(lnCol), JyokenName(lnRow), KomokuName(lnRow), dData);
}

double YouinGrid::CalcKakusaRow(qint32 lnCol, qint32 lnRow)
{
    const qint32 e = m_youin.TBLIndex(lnCol);
    const QString jyoken = JyokenName(lnRow), komoku = KomokuName(lnRow);
    // The row is checked first so that the recalculation below runs only for a row the entry
    // really has.
    if (e == 0 || !m_youin.row(e, jyoken, komoku))
        return 0;
    // A failed recalculation is not passed on; the read below then gives the difference as the
    // object holds it at that point.
    try {
        m_youin.CalcJyokenKakusa(e, jyoken, m_youin.FindRow(jyoken, komoku));
    } catch (const std::exception&) {
        // the totals keep what they were
    }
    return m_youin.CalcKakusa(e, jyoken, komoku);
}

void YouinGrid::CalcKakusaRow(qint32 lnCol, qint32 lnRow, double dData)
{
    if (m_youin.CheckCalcKakusaCol(lnCol))
        m_youin.CalcKakusa(m_youin.TBLIndex(lnCol), JyokenName(lnRow), KomokuName(lnRow), dData);
}

void YouinGrid::CopyKobetsuToChiiki(qint32 lnTBLIndex)
{
    // The object copies first, whether or not the grid can show the result. The checks below
    // concern the display only.
    const QList<ClsYouinAll::CopiedData> copied = m_youin.CopyKobetsuToChiiki(lnTBLIndex);
    const qint32 col = m_youin.DataColFromIndex(lnTBLIndex);
    if (col == 0 || !m_spd.Spd || col > m_spd.Spd->maxCols())
        return;
    for (const ClsYouinAll::CopiedData& c : copied) {
        // A copied item without a row in this layout is passed over; its data is still in the
        // object.
        if (const qint32 r = FindSpdRow(c.JyokenName, c.KomokuName))
            m_spd.CellValue(col, r, Variant(c.DataValue));
    }
}
