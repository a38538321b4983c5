#pragma once
// The adjustment sheet (土地価格調整内訳表): one unified unit price for the subject lands of a
// neighbourhood (mode 1: of one land category at a time, kept in T_OPTION02) with what it does to
// their purchase prices, computed by ClsTouitsuTanka; the reason and a remark; the grid exported
// to a spreadsheet file.
#include "pricing/ClsTouitsuTanka.h"
#include "screens/ClaSpread.h"
#include "sheets/frame/SheetScreen.h"

class NumberInput;
class QComboBox;
class SpreadGrid;

class FrmChosei : public SheetScreen {
    Q_OBJECT
public:
    // The toolbar: the frame's, with the Tools menu holding only the export.
    static const CommandBar::Layout kChoseiBar;

    FrmChosei();

    // A neighbourhood's column by the sheet's caption; "" for one the sheet does not enter.
    static QString CaptionOf(const QString& column);

    void CboChimoku_Click();
    void ExportToExcel();

protected:
    void InitSheet() override;
    void LoadRegion(qint32 code) override;
    bool WriteRegion(qint32 code) override;
    bool CanPrint() const override { return true; }
    void PrintPages(ClsRpt_CoRpt& rpt, qint32 ePrintMode) override;
    bool HandleCommand(const QString& id) override;

private:
    void SetupChoseiGrid();
    // The lands' rows; a stored figure that holds none shows blank, named in `unshown`.
    void FillChoseiRows(const ClsTTRJyokyo& rec, QStringList& unshown);
    // Puts the stored price, reason and remark of the neighbourhood's or category's row into the
    // boxes and has the model recompute with the price, also when the box already showed it; a
    // price that is no whole number shows blank, named in `unshown`, and computes as none entered.
    void ShowChosei(const RecordBase& row, QStringList& unshown);
    void ImNum0_Change();
    void TouitsuTanka_ChangeData(const QString& szFieldName, qint32 lnIndex);

    ClsTouitsuTanka pr_obTouitsuTanka;
    SpreadGrid* Spd;
    ClaSpread m_spd;
    QWidget* PanChimoku;
    QComboBox* CboChimoku;
    NumberInput* ImNum[8];
    TextInput* ImTxt[2];
};
