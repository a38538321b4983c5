#pragma once
// The difference grid of a tree-mode ClsYouinAll: the factor grid (YouinGrid) with three head rows
// above it (each entry's kind, symbol or location, copy buttons, totals as indexes on 100 and the
// prices of the calculation kind), the redraw of the cells an edit changes, the column copies and
// the rank and recalculation passes. Rows 1 to 3 are the head rows, factor rows start at 4. The
// object computes; this class only writes what it answers into the cells.
#include "youin/grid/YouinGrid.h"

#include <QObject>
#include <QString>

#include <functional>

class ClsYouinAll;
class SpreadGrid;

class KakusaGrid : public QObject {
    Q_OBJECT

public:
    static constexpr qint32 kHeadRows = 3;

    // The object stays loaded and outlives this one; santeiKbn is its calculation kind (1 to 4).
    KakusaGrid(ClsYouinAll& obYouin, qint32 santeiKbn, QObject* parent = nullptr);

    // Lays the object out on the grid, writes its values and adds the head rows.
    void BuildFactorGrid(SpreadGrid* spd);
    ClaSpread& Spd() { return m_grid.YouinSpd(); }
    YouinGrid& Factors() { return m_grid; }

    // A cell the user changed: its value goes to the object by the column's role, then the
    // cells it changes are redrawn.
    void CellChanged(qint32 lnCol, qint32 lnRow);
    // Rewrites the computed differences of the row after a rank change (col a rank column) with
    // the row's gap mark, the condition's totals and the head rows of the entries the column
    // affects (entry 1: all).
    void RefreshDifferences(qint32 lnCol, const QString& szJyokenName, qint32 lnRow);
    // Copies the source column's cells into the target column from row 4 on and stores each
    // into the object: computed into decided differences only on rows with a rank list; other
    // copies pass over locked target cells and the plot-shape rows of 画地条件.
    void CopyGridColumn(qint32 lnSrcCol, qint32 lnDstCol);
    // Every factor row's entry-1 rank stored again, so every computed difference is recomputed.
    void RecalcAll();
    // Ranks derived from the data for every entry on the rows the filter accepts (condition, item).
    void AcquireRanks(const std::function<bool(const QString&, const QString&)>& accept);

    // The first row whose trimmed keys equal the trimmed names; 0 for an empty name or none.
    qint32 FindFactorRow(const QString& szJyokenName, const QString& szKomokuName) const;
    qint32 LastRow() const;

    // Handlers of the object's events.
    void ChangeRank(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);
    void ChangeData(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);

signals:
    // A row became, or stopped being, one whose difference the adopted table cannot give.
    void HijunGapsChanged();

private:
    void SetGridHead();
    void headNumberCell(qint32 lnCol, qint32 lnRow, qint32 keta);
    void moneyCell(qint32 lnCol, qint32 lnRow, std::int32_t foreColor);
    void writeKakusa(qint32 lnCol, qint32 lnRow, double dValue);
    void writeHead(qint32 lnTBLIndex);
    void storeCell(qint32 lnCol, qint32 lnRow);

    ClsYouinAll& m_youin;
    YouinGrid m_grid;
    SpreadGrid* m_spd = nullptr;
    qint32 m_santeiKbn;
};
