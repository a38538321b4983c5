#pragma once
#include "screens/ClaSpread.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class ClsYouinAll;

// The factor grid of a ClsYouinAll on a screen's grid control. Columns 1 to 4 (hidden) hold the
// row flag, the data flag, the condition key and the item key of each row, 5 and 6 the condition
// caption and the item label; from column 7 each entry has its six columns (auxiliary text,
// data, unit, rank, decided and computed difference) at the numbers the object assigned. In tree
// mode a yellow totals row (item key "合計") follows every condition.
//
// After every LoadData the screen calls SetSpdYouinTitle and SetSpdFromLoadData; it feeds typed
// cells to the *Row setters and connects the object's ChangeData and ChangeRank to RedrawData and
// RedrawRank. The object and the grid control must outlive this one.
class YouinGrid : public QObject {
    Q_OBJECT

public:
    explicit YouinGrid(ClsYouinAll& obYouin, QObject* parent = nullptr);

    // The header of the column that shows a factor row's stored column ("F_SHUSEI_KAKUSA":
    // "決定格差"); "" for a column the grid does not show.
    static QString CaptionOf(const QString& column);

    // Binds the grid control, empties it and lays out the fixed columns and the item rows of the
    // object's region kind and factor kind with, in tree mode, the totals rows. A region kind
    // outside 1 to 8 leaves the six fixed columns and no row.
    void SetSpdYouinTitle(SpreadGrid* spd);
    // Lays out the entries' column groups (cell types, locks, colours) unless the grid has its
    // full column count already, then writes every entry's values. Nothing when the region kind
    // is 0 or nothing is loaded. Engine errors of the value lists reach the caller.
    void SetSpdFromLoadData();
    // The stored data the last SetSpdFromLoadData left out of number cells that cannot show it
    // (a number beyond the cell's range, a radix number too long), as "<condition> <item>：<data>".
    const QStringList& UnshownData() const { return m_unshown; }
    ClaSpread& YouinSpd() { return m_spd; }

    // The keys of a grid row (columns 3 and 4); "" for a row outside the grid.
    QString JyokenName(qint32 lnRow) const;
    QString KomokuName(qint32 lnRow) const;
    // The first grid row with the keys; 0 for none.
    qint32 FindSpdRow(const QString& szJyokenName, const QString& szKomokuName) const;

    // The factor row of a grid cell: the entry owning the column, the keys of the row. A getter
    // takes any column of the entry and gives "" or 0 when there is no such row; a setter acts
    // only on the entry's column of that value and stores as the object's members by entry do.
    QString DataValueRow(qint32 lnCol, qint32 lnRow) const;
    void DataValueRow(qint32 lnCol, qint32 lnRow, const QString& szData);
    QString RankValueRow(qint32 lnCol, qint32 lnRow) const;
    // A blank rank (the list's first entry) is stored as "".
    void RankValueRow(qint32 lnCol, qint32 lnRow, const QString& szData);
    double ShuseiKakusaRow(qint32 lnCol, qint32 lnRow) const;
    void ShuseiKakusaRow(qint32 lnCol, qint32 lnRow, double dData);
    // Recomputes the row's condition totals (and prices) of the entry before it reads.
    double CalcKakusaRow(qint32 lnCol, qint32 lnRow);
    void CalcKakusaRow(qint32 lnCol, qint32 lnRow, double dData);

    // Copies the entry's individual data into its area factors (ClsYouinAll::CopyKobetsuToChiiki)
    // and shows each copied text in the entry's data cell.
    void CopyKobetsuToChiiki(qint32 lnTBLIndex);

    // Handlers of the object's events. RedrawData writes the row's data into the entry's data
    // cell; RedrawRank writes the ranks and differences of the row for every entry, and the
    // condition totals into its totals row.
    void RedrawData(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);
    void RedrawRank(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);
    // The ranks and differences of a grid row for every entry, then its condition's totals.
    void RedrawRow(qint32 lnRow);
    // Marks the computed differences of the compared entries on a row whose difference the
    // adopted comparison table cannot give (ClsYouinAll::IsHijunGap), or shows them plain again.
    // True when the row's mark changed.
    bool MarkHijunGap(qint32 lnRow);

private:
    // Edit cells: left or right aligned, 255 characters, every character, as typed.
    static constexpr std::int16_t kLeft = 0, kRight = 1, kEditLength = 255, kCharSet = 6, kCharCase = 1;

    // Layout.
    void SetSpdLayout();
    void SetSpdTotalRows();
    void SetSpdColumns();
    void SetSpdTblData();
    void SetSpdCellType(qint32 lnCol, qint32 lnRow);
    void GreyPlotShape();

    // Cells.
    void grey(qint32 lnCol, qint32 lnRow);
    void greyRank(qint32 lnCol, qint32 lnRow);
    // A number cell of a factor's data in the unit its row shows ("ｍ"), or of points (no unit).
    void numberCell(qint32 lnCol, qint32 lnRow, const QString& szMax, const QString& szMin, qint16 nPlaces,
                    NumberUnit unit = NumberUnit::Count);
    void kakusaCell(qint32 lnCol, qint32 lnRow);
    void addBorder(qint32 lnCol, qint32 lnRow, int edge);
    void writeData(qint32 lnCol, qint32 lnRow, const QString& szData);
    std::optional<double> showable(qint32 lnCol, qint32 lnRow, const QString& szData) const;
    void writeRank(qint32 lnCol, qint32 lnRow, const QString& szRank);
    void writeKakusa(qint32 lnCol, qint32 lnRow, double dValue, bool bClear);
    void writeRow(qint32 lnRow, bool bClear);
    void writeTotals(const QString& szJyokenName);

    ClsYouinAll& m_youin;
    ClaSpread m_spd;
    QStringList m_unshown;
};
