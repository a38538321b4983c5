/*
 * Lays three head rows over the factor grid and keeps cells and the ClsYouinAll object in step. An
 * edit or copy goes from the cell into the object first, and the differences, totals and prices
 * are then read back from the object and written to the grid. Changes also arrive from the object
 * through its ChangeRank and ChangeData signals, which redraw the affected cells. BuildFactorGrid
 * has to run before the cell operations, since it supplies the grid they work on. Entry 1 is
 * treated apart throughout: a change to it refreshes the entries from 2 on.
 */
#include "youin/grid/KakusaGrid.h"

#include "foundation/StoredNumber.h"
#include "youin/ClsYouinAll.h"
#include "youin/YouinSlots.h"

#include <QLocale>

namespace {

// Colours carry blue in the high byte and red in the low one: 0x8FEBEF splits into 8F = 143 blue,
// EB = 235 green and EF = 239 red.
constexpr std::int32_t kOddEntry = 0x8FEBEF;   // RGB(239, 235, 143)
constexpr std::int32_t kEvenEntry = 0x91F4CA;  // RGB(202, 244, 145)
constexpr std::int32_t kBlue = 0xFF0000;       // RGB(0, 0, 255)
constexpr std::int32_t kRed = 0x0000FF;        // RGB(255, 0, 0)
constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kGreyText = std::int32_t(0x80000011u);
constexpr qint32 kColLabel = 6;
constexpr qint32 kFirstFactorRow = KakusaGrid::kHeadRows + 1;
constexpr std::int16_t kLeft = 0, kRight = 1, kEditLength = 255, kCharSet = 6, kCharCase = 1;
const QString kTotal = QStringLiteral("合計");
const QString kKakuchi = QStringLiteral("画地条件");

// The plot-shape rows that a copy of data and ranks leaves alone.
bool isPlotShapeRow(const QString& jyoken, const QString& komoku)
{
    static const QStringList items{QStringLiteral("間口狭小"), QStringLiteral("奥行逓減"), QStringLiteral("奥行短小"),
                                   QStringLiteral("奥行長大")};
    return jyoken == kKakuchi && items.contains(komoku);
}

// The items whose data the object derives from other items: the screen shows their new data.
bool isLinkedItem(const QString& jyoken, const QString& komoku)
{
    static const QStringList koutsu{QStringLiteral("公共施設等の接近性"), QStringLiteral("幼稚園・学校・病院等")};
    static const QStringList kakuchi{QStringLiteral("奥行/間口"), QStringLiteral("間口狭小"), QStringLiteral("奥行逓減"),
                                     QStringLiteral("奥行短小"), QStringLiteral("奥行長大")};
    return (jyoken == QStringLiteral("交通・接近条件") && koutsu.contains(komoku))
           || (jyoken == kKakuchi && kakuchi.contains(komoku));
}

QString trimmedRight(const QString& text)
{
    // isSpace also covers the full-width space, so keys padded with it still match.
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

// A price in whole yen; one without a figure is blank (the screen names it).
QString yen(double value)
{
    // The cast cuts the fraction instead of rounding: 12345.9 shows as 12,345. The fixed English
    // locale keeps the comma grouping whatever the system's settings are.
    return StoredNumber::Holds(value) ? QLocale(QLocale::English).toString(qlonglong(value)) : QString();
}

// A value; one without a figure is blank (the screen names it).
Variant figure(double value)
{
    return StoredNumber::Holds(value) ? Variant(value) : Variant(QString());
}

// A total difference as 100 plus it; one without a figure is blank.
Variant hundredBased(double total)
{
    // A total of -3.5 shows as 96.5, and no difference at all as 100.
    return figure(100 + total);
}

} // namespace

KakusaGrid::KakusaGrid(ClsYouinAll& obYouin, qint32 santeiKbn, QObject* parent)
    : QObject(parent), m_youin(obYouin), m_grid(obYouin), m_santeiKbn(santeiKbn)
{
    connect(&m_youin, &ClsYouinAll::ChangeRank, this, &KakusaGrid::ChangeRank);
    connect(&m_youin, &ClsYouinAll::ChangeData, this, &KakusaGrid::ChangeData);
}

// The order matters: the factor rows are laid out first, then SetGridHead inserts its rows on top
// and pushes them down to row 4. The gap marks come last because they are addressed by the shifted
// row numbers.
void KakusaGrid::BuildFactorGrid(SpreadGrid* spd)
{
    m_spd = spd;
    spd->setMaxRows(0);
    spd->setMaxCols(0);
    m_grid.SetSpdYouinTitle(spd);
    m_grid.SetSpdFromLoadData();
    SetGridHead();
    for (qint32 r = kFirstFactorRow; r <= LastRow(); ++r)
        m_grid.MarkHijunGap(r);
}

qint32 KakusaGrid::LastRow() const
{
    // Gives 0 until a grid is set, so the loops over factor rows then do nothing.
    return m_spd ? m_spd->maxRows() : 0;
}

// Head rows

void KakusaGrid::SetGridHead()
{
    ClaSpread& s = Spd();
    SpreadGrid& g = *s.Spd;
    g.insertRows(1, kHeadRows);
    const qint32 n = m_youin.TreeCnt();
    // Columns left of entry 1 hold the row labels; they are greyed in the head rows and frozen at
    // the end.
    const qint32 firstEntryCol = m_youin.HojyoColFromIndex(1);
    for (qint32 r = 1; r <= kHeadRows; ++r) {
        s.SetupCellTypeEdit(-1, r, kRight, kEditLength, kCharSet, kCharCase);
        s.CellLock(-1, r, true);
        for (qint32 c = 1; c < firstEntryCol; ++c)
            s.CellBackColor(c, r, kGreyText);
    }
    if (n == 0 || m_youin.ChiikiKbn() == 0)
        return; // no kind chosen: the grid lays out no entry (YouinGrid::SetSpdFromLoadData)

    for (qint32 e = 1; e <= n; ++e) {
        // The colouring below runs from the first to the last of these columns, so it relies on an
        // entry's columns lying side by side with the computed difference at the right end.
        const qint32 hojyo = m_youin.HojyoColFromIndex(e), data = m_youin.DataColFromIndex(e),
                     rank = m_youin.RankColFromIndex(e), last = m_youin.CalcKakusaColFromIndex(e);
        for (qint32 r = 1; r <= kHeadRows; ++r) {
            for (qint32 c = hojyo; c <= last; ++c) {
                s.CellBackColor(c, r, e % 2 ? kOddEntry : kEvenEntry);
                s.CellForeColor(c, r, kBlue);
            }
        }
        g.setText(hojyo, 1, m_youin.DataKbnStringFromIndex(e));
        if (m_santeiKbn == 3) {
            const RecordBase& rec = *m_youin.DataObj(e);
            s.SetupCellTypeEdit(data, 1, kLeft, kEditLength, kCharSet, kCharCase);
            s.CellLock(data, 1, true);
            // An entry of kind 1 is read by its standard land's location; the others have a
            // location of their own.
            const bool jyokyo = m_youin.DataKbn(e) == 1;
            g.setText(data, 1, rec.Cell(jyokyo ? QStringLiteral("F_HYOJUN_SHOZAI") : QStringLiteral("F_SHOZAI")).Text());
            g.setText(rank, 1, QStringLiteral("符号:") + YouinSlots::symbol(rec, QStringLiteral("F_HYOJUN_FUGOU")));
        } else {
            g.setText(data, 1, m_youin.FugouStringFromIndex(e));
        }
        const QString caption = m_santeiKbn == 3 ? QStringLiteral("個別的要因を複写")
                                : e == 1         ? QStringLiteral("ぶら下げ地を複写")
                                                 : QStringLiteral("標準地を複写");
        s.SetupCellTypeButton(data, 3, true, caption);
        s.CellLock(data, 3, false);
        s.SetupCellMaxWidth(data, 3, -1); // the button shows its whole caption
    }

    // Starts at 2 because entry 1 gets no decided or computed totals, and so no button to copy one
    // into the other.
    for (qint32 e = 2; e <= n; ++e) {
        const qint32 shusei = m_youin.ShuseiKakusaColFromIndex(e), calc = m_youin.CalcKakusaColFromIndex(e);
        s.SetupCellTypeButton(shusei, 2, true, QStringLiteral("複写"));
        s.CellLock(shusei, 2, false);
        s.SetupCellMaxWidth(shusei, 2, -1);
        const qint32 keta = qint32(m_youin.TotalKetaFromTreeIndex(e));
        headNumberCell(shusei, 3, keta);
        headNumberCell(calc, 3, keta);
        s.CellForeColor(shusei, 3, kRed);
    }

    if (m_santeiKbn == 3) {
        for (qint32 e = 2; e <= n; ++e) {
            g.setText(m_youin.HojyoColFromIndex(e), 2, QStringLiteral("算定価格"));
            s.CellForeColor(m_youin.HojyoColFromIndex(e), 2, kRed);
            moneyCell(m_youin.DataColFromIndex(e), 2, kRed);
        }
        g.setText(m_youin.HojyoColFromIndex(1), 2, QStringLiteral("比準価格"));
        s.CellForeColor(m_youin.HojyoColFromIndex(1), 2, kRed);
        moneyCell(m_youin.DataColFromIndex(1), 2, kRed);
        const StoredCell price = m_youin.DataObj(1)->Cell(QStringLiteral("F_HIJUN_KAKAKU"));
        // A null price leaves the cell blank instead of showing a figure.
        s.CellValue(m_youin.DataColFromIndex(1), 2, price.IsNull() ? Variant(QString()) : figure(price.Number()));
        g.setText(kColLabel, 1, QStringLiteral("取引事例中庸値"));
        s.CellForeColor(kColLabel, 1, kWhite);
        moneyCell(kColLabel, 2, kWhite);
    }

    for (qint32 e = 2; e <= n; ++e) {
        const qint32 shusei = m_youin.ShuseiKakusaColFromIndex(e);
        const qint32 count = m_youin.JyokenCntFromIndex(e).toInt();
        // Row 0 skips the part of RefreshDifferences that belongs to a single row, so this writes
        // just the condition totals and the head cells.
        for (qint32 i = 1; i <= count; ++i)
            RefreshDifferences(shusei, m_youin.JyokenNameFromIndex(e, i), 0);
    }
    // With a single entry the loop above does not run, so its price is written here.
    if (n == 1)
        writeHead(1);

    g.setFrozenRows(kHeadRows);
    g.setFrozenCols(firstEntryCol - 1);
    g.setEnterAction(2);
}

// Limits and places of a total by the entry's digit setting 1 to 5.
void KakusaGrid::headNumberCell(qint32 lnCol, qint32 lnRow, qint32 keta)
{
    // Setting 3 gives 2 places and the limits -999.99 to 999.99; a setting outside 1 to 5 gives
    // whole numbers up to 999.
    const qint16 places = qint16(keta >= 1 && keta <= 5 ? keta - 1 : 0);
    QString max = QStringLiteral("999");
    if (places > 0)
        max += QLatin1Char('.') + QString(places, QLatin1Char('9'));
    Spd().SetupCellTypeFloat(lnCol, lnRow, kRight, max, QLatin1Char('-') + max, places, false, true,
                             NumberUnit::Count); // points
}

void KakusaGrid::moneyCell(qint32 lnCol, qint32 lnRow, std::int32_t foreColor)
{
    Spd().SetupCellTypeFloat(lnCol, lnRow, kRight, QStringLiteral("999999999999"), QStringLiteral("-999999999999"), 0,
                             true, true, NumberUnit::Yen);
    Spd().CellForeColor(lnCol, lnRow, foreColor);
}

// Redraws

void KakusaGrid::writeKakusa(qint32 lnCol, qint32 lnRow, double dValue)
{
    // A difference of 0 is shown as a blank cell, the same as one without a figure.
    Spd().CellValue(lnCol, lnRow, dValue != 0 && StoredNumber::Holds(dValue) ? Variant(dValue) : Variant(QString()));
}

// The row-3 totals and prices of an entry (entry 1: its own price only).
void KakusaGrid::writeHead(qint32 lnTBLIndex)
{
    // Entry 1's price is rewritten on each call for calculation kind 1, even when another entry is
    // passed.
    ClaSpread& s = Spd();
    if (m_santeiKbn == 1)
        s.Spd->setText(m_youin.RankColFromIndex(1), 3, yen(m_youin.ShuseiKakaku(1)));
    if (lnTBLIndex < 2)
        return;
    const qint32 shusei = m_youin.ShuseiKakusaColFromIndex(lnTBLIndex),
                 calc = m_youin.CalcKakusaColFromIndex(lnTBLIndex);
    // The totals are asked for by column number, while the prices below take the entry index;
    // mixing the two would address the wrong entry.
    s.CellValue(shusei, 3, hundredBased(m_youin.TotalShuseiKakusa(shusei)));
    s.CellValue(calc, 3, hundredBased(m_youin.TotalCalcKakusa(calc)));
    if (m_santeiKbn == 1)
        s.Spd->setText(m_youin.RankColFromIndex(lnTBLIndex), 3, yen(m_youin.ShuseiKakaku(lnTBLIndex)));
    if (m_santeiKbn == 3) {
        s.CellValue(m_youin.DataColFromIndex(lnTBLIndex), 2, figure(m_youin.ChiikiHikakuKingaku(lnTBLIndex)));
        // The average belongs to no single entry, so it is written again whenever the head of an
        // entry from 2 on is refreshed.
        s.CellValue(kColLabel, 2, figure(m_youin.ChiikiJireiAveKakaku()));
    }
}

void KakusaGrid::RefreshDifferences(qint32 lnCol, const QString& szJyokenName, qint32 lnRow)
{
    const qint32 entry = m_youin.TBLIndex(lnCol);
    const qint32 n = m_youin.TreeCnt();
    if (entry == 0)
        return;
    // With five entries, a change in entry 1 covers 2 to 5 and a change in entry 3 covers only 3.
    // With one entry the range is 2 to 1, which is empty, and the last lines of the method write
    // the head instead.
    const qint32 from = entry == 1 ? 2 : entry, to = entry == 1 ? n : entry;
    const QString rowJyoken = lnRow > 0 ? m_grid.JyokenName(lnRow) : QString();
    // Computed differences follow from ranks, so an edit in another column goes straight on to the
    // totals.
    if (m_youin.CheckRankCol(lnCol) && lnRow > 0) {
        const QString komoku = m_grid.KomokuName(lnRow);
        for (qint32 e = from; e <= to; ++e)
            writeKakusa(m_youin.CalcKakusaColFromIndex(e), lnRow, m_youin.CalcKakusa(e, rowJyoken, komoku));
        // The answer of MarkHijunGap decides whether listeners are told, so a refresh that leaves
        // the mark alone stays silent.
        if (m_grid.MarkHijunGap(lnRow))
            emit HijunGapsChanged();
    }
    // A condition passed by the caller wins; otherwise the one of the row is used.
    const QString jyoken = szJyokenName.isEmpty() ? rowJyoken : szJyokenName;
    const qint32 totalRow = jyoken.isEmpty() ? 0 : m_grid.FindSpdRow(jyoken, kTotal);
    for (qint32 e = from; e <= to; ++e) {
        // Rules out 0, which stands for no condition or no total row; the head rows must not be
        // overwritten with totals.
        if (totalRow >= kFirstFactorRow) {
            const qint32 shusei = m_youin.ShuseiKakusaColFromIndex(e), calc = m_youin.CalcKakusaColFromIndex(e);
            writeKakusa(shusei, totalRow, m_youin.JyokenShuseiKakusa(shusei, jyoken));
            writeKakusa(calc, totalRow, m_youin.JyokenCalcKakusa(calc, jyoken));
        }
        writeHead(e);
    }
    if (from > to)
        writeHead(1);
}

// Edits and copies

void KakusaGrid::storeCell(qint32 lnCol, qint32 lnRow)
{
    // The column's role picks the setter, and a column with none of the four roles stores nothing.
    // Ranks are taken as displayed text, the others as values.
    const SpreadGrid& g = *Spd().Spd;
    if (m_youin.CheckDataCol(lnCol))
        m_grid.DataValueRow(lnCol, lnRow, g.value(lnCol, lnRow));
    else if (m_youin.CheckRankCol(lnCol))
        m_grid.RankValueRow(lnCol, lnRow, g.text(lnCol, lnRow));
    else if (m_youin.CheckShuseiKakusaCol(lnCol))
        m_grid.ShuseiKakusaRow(lnCol, lnRow, g.value(lnCol, lnRow).toDouble());
    else if (m_youin.CheckCalcKakusaCol(lnCol))
        m_grid.CalcKakusaRow(lnCol, lnRow, g.value(lnCol, lnRow).toDouble());
}

void KakusaGrid::CellChanged(qint32 lnCol, qint32 lnRow)
{
    // Head rows hold buttons and totals that are no factor data, so changes there are not stored.
    if (lnRow < kFirstFactorRow || lnRow > LastRow())
        return;
    // Storing comes first because the refresh reads its figures from the object and not from the
    // cells.
    storeCell(lnCol, lnRow);
    RefreshDifferences(lnCol, QString(), lnRow);
}

void KakusaGrid::CopyGridColumn(qint32 lnSrcCol, qint32 lnDstCol)
{
    ClaSpread& s = Spd();
    // Copying computed into decided differences is the one case with its own row test; any other
    // pair of columns takes the general branch.
    const bool toDecided = m_youin.CheckCalcKakusaCol(lnSrcCol) && m_youin.CheckShuseiKakusaCol(lnDstCol);
    const qint32 rankCol = m_youin.RankColFromIndex(m_youin.TBLIndex(lnSrcCol));
    // Locks count only when the target is a data or rank column; for other targets the lock state
    // is not looked at.
    const bool checksLock = m_youin.CheckDataCol(lnDstCol) || m_youin.CheckRankCol(lnDstCol);
    for (qint32 r = kFirstFactorRow; r <= LastRow(); ++r) {
        bool copy;
        if (toDecided)
            copy = SpreadCellKind(s.CellType(rankCol, r)) == SpreadCellKind::Combo;
        else
            copy = !(checksLock && s.CellLock(lnDstCol, r))
                   && !isPlotShapeRow(m_grid.JyokenName(r), m_grid.KomokuName(r));
        if (copy)
            s.CellValue(lnDstCol, r, s.CellValue(lnSrcCol, r));
        // Runs for skipped rows too: their unchanged cell is stored once more and their
        // differences are redrawn.
        storeCell(lnDstCol, r);
        RefreshDifferences(lnDstCol, QString(), r);
    }
}

void KakusaGrid::RecalcAll()
{
    // Using entry 1's rank column makes each RefreshDifferences call cover the other entries as
    // well, so one pass over the rows is enough.
    const qint32 rank = m_youin.RankColFromIndex(1);
    for (qint32 r = kFirstFactorRow; r <= LastRow(); ++r) {
        const QString jyoken = m_grid.JyokenName(r), komoku = m_grid.KomokuName(r);
        // The rank goes from the cell to the object, so what the grid shows at this moment is what
        // counts.
        m_youin.RankValue(1, jyoken, komoku, Spd().Spd->text(rank, r));
        RefreshDifferences(rank, QString(), r);
    }
}

void KakusaGrid::AcquireRanks(const std::function<bool(const QString&, const QString&)>& accept)
{
    for (qint32 r = kFirstFactorRow; r <= LastRow(); ++r) {
        const QString jyoken = m_grid.JyokenName(r), komoku = m_grid.KomokuName(r);
        if (!accept(jyoken, komoku))
            continue;
        // The filter is asked once per row, and its answer holds for each entry. No cell is
        // written here; a redraw depends on the signals the object sends.
        for (qint32 e = 1; e <= m_youin.TreeCnt(); ++e)
            m_youin.DataLinkRank(e, jyoken, komoku);
    }
}

// Events

qint32 KakusaGrid::FindFactorRow(const QString& szJyokenName, const QString& szKomokuName) const
{
    const QString jyoken = trimmedRight(szJyokenName), komoku = trimmedRight(szKomokuName);
    // Without this test an empty name could match the first row whose keys are blank.
    if (jyoken.isEmpty() || komoku.isEmpty())
        return 0;
    for (qint32 r = 1; r <= LastRow(); ++r) {
        if (trimmedRight(m_grid.JyokenName(r)) == jyoken && trimmedRight(m_grid.KomokuName(r)) == komoku)
            return r;
    }
    return 0;
}

void KakusaGrid::ChangeRank(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName)
{
    // The signals are connected in the constructor, so one can arrive before BuildFactorGrid has
    // set a grid.
    if (lnTBLIndex == 0 || szJyokenName.isEmpty() || szKomokuName.isEmpty() || !Spd().Spd)
        return;
    // Qt does not support exceptions leaving a slot that a signal has called, so a std::exception
    // ends here.
    try {
        const qint32 r = FindFactorRow(szJyokenName, szKomokuName);
        const qint32 rank = m_youin.RankColFromIndex(lnTBLIndex);
        if (r == 0 || rank == 0)
            return;
        // Only a list cell has a selection to set; for other cell types the rank cell is left as
        // it is, but the differences are still refreshed.
        if (SpreadCellKind(Spd().CellType(rank, r)) == SpreadCellKind::Combo)
            Spd().CellCboSelValue(rank, r, -1, m_youin.RankValue(lnTBLIndex, szJyokenName, szKomokuName));
        RefreshDifferences(rank, QString(), r);
    } catch (const std::exception&) {
        // the cells keep what they showed
    }
}

void KakusaGrid::ChangeData(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName)
{
    // The names are compared exactly as sent, without the trimming that FindFactorRow does, so a
    // padded name counts as not linked.
    if (lnTBLIndex == 0 || !isLinkedItem(szJyokenName, szKomokuName) || !Spd().Spd)
        return;
    try {
        // Redraws the data alone; differences and totals are not touched here.
        m_grid.RedrawData(lnTBLIndex, szJyokenName, szKomokuName);
    } catch (const std::exception&) {
        // the cell keeps what it showed
    }
}
