#pragma once
// The purchase-land price sheet (買収地価格調書作成): for each subject land of a neighbourhood (mode
// 1: of one land category at a time) the valuation price, its total decided difference, the trial
// price and the purchase price, typed or transferred from the trial price by a rounding method.
#include "screens/ClaSpread.h"
#include "sheets/frame/SheetScreen.h"
#include "sheets/price/PriceSheetParts.h"

class NumberInput;
class QLabel;
class QComboBox;
class SpreadGrid;

class FrmBaishuKakaku : public SheetScreen {
    Q_OBJECT
public:
    FrmBaishuKakaku();

    // A subject land's price column by the grid's header; "" for one the sheet does not show.
    static QString CaptionOf(const QString& column);

    void CsCmdAllSel_Click();
    void CsCmdAllDeSel_Click();
    void CsCmdInvertSel_Click();
    void CsCmdSet_Click();
    void CboChimoku_Click();

protected:
    void InitSheet() override;
    void LoadRegion(qint32 code) override;
    bool WriteRegion(qint32 code) override;
    bool CanPrint() const override { return true; }
    void PrintPages(ClsRpt_CoRpt& rpt, qint32 ePrintMode) override;
    void ReleaseSheet() override;

private:
    void SetupBaishuGrid();
    void FillBaishuGrid(ClsTTRJyokyo& rec);
    void CalcRowDifference(int row);
    void CalcBaishuTotals();
    void Spd_Change(int col, int row);
    double cellNumber(int col, int row) const;
    // Writes a computed value to its cell, or leaves the cell blank and names it in the note under
    // the grid, by the row's land symbol and the column's header ("a1の買収地価格－試算価格"), when
    // the value has no figure.
    void figureCell(int col, int row, double value);
    void showBlanks();

    SpreadGrid* Spd;
    ClaSpread m_spd;
    QWidget* PanChimoku;
    QComboBox* CboChimoku;
    QComboBox* CboHouhou;
    NumberInput* m_totals[3];
    QLabel* LblBlank;
    PriceSheetParts::BlankFigures m_blank;
};
