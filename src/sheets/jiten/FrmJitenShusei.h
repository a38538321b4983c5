#pragma once
// The time-correction screen (時点修正変動率認定表): for one neighbourhood at a time the eight
// sources of a variation rate as eight cards in a scroll area, the published, base and
// appraiser cards driven by the card's time-correction model, and below them the adopted method
// and the print options. Every value goes to the model at once; the model's events refill the
// grids and the totals. A save writes the neighbourhood's settings and texts, its period rows
// and the case rates of the whole card in one transaction.
#include "screens/ClaSpread.h"
#include "sheets/frame/SheetScreen.h"

#include <array>
#include <optional>
#include <memory>

class ClsJitenShusei;
class NumberInput;
class QButtonGroup;
class QCheckBox;
class QRadioButton;
class RecordBase;

class FrmJitenShusei : public SheetScreen {
    Q_OBJECT
public:
    explicit FrmJitenShusei(QWidget* parent = nullptr);
    ~FrmJitenShusei() override;

    // Grids: 0 published, 1 base, 2 appraiser.
    enum Grid { Kouji = 0, Kijun = 1, Kanteishi = 2 };

    // A stored column by the captions the screen shows it under; "" for one it does not show.
    static QString CaptionOf(const QString& column);
    // A neighbourhood's column by the captions the screen shows it under; "" for one it does not show.
    static QString RegionCaptionOf(const QString& column);

    // Handlers of the controls, by their indexes.
    void OptJitenKbn_Click(int index);
    void OptFirstRowKbn_Click(int index);
    void OptLastRowKbn_Click(int index);
    void OptSaiyo_Click(int index);
    void ChkRitsu_Click(int index);
    void Spd_Change(int grid, int col, int row);

    SpreadGrid* Spd(int index) const { return m_grid[index]; }
    TextInput* ImTxt(int index) const { return m_txt.value(index); }
    NumberInput* ImNum(int index) const { return m_num.value(index); }
    QCheckBox* ChkRitsu(int index) const { return m_chkRitsu[index]; }
    QRadioButton* OptJitenKbn(int index) const { return m_optJitenKbn[index]; }
    QRadioButton* OptFirstRowKbn(int index) const { return m_optFirstRow[index]; }
    QRadioButton* OptLastRowKbn(int index) const { return m_optLastRow[index]; }
    QRadioButton* OptSaiyo(int index) const { return m_optSaiyo[index]; }
    QScrollArea* Scr(int index) const { return m_scr[index]; }
    QWidget* PanCard(int index) const { return m_card[index]; }

protected:
    void InitSheet() override;
    void LoadRegion(qint32 code) override;
    bool WriteRegion(qint32 code) override;
    bool CanPrint() const override { return true; }
    void PrintPages(ClsRpt_CoRpt& rpt, qint32 ePrintMode) override;
    QScrollArea* ScrollAreaOf(QWidget* control) const override;
    void ArrangePanes() override;
    void ReleaseSheet() override;

private:
    void buildCards();
    void buildKettei();
    QWidget* buildCard(int index, const QString& title);
    QWidget* rateRow(int card, int txtIndex, int numIndex, const QString& caption);
    void SetupRateGrids();
    // A stored rate that holds no figure, or a setting that cannot be read, shows blank, named in `unshown`.
    void ShowRegionSettings(const ClsTTRJyokyo& rec, QStringList& unshown);
    void LoadCalcRows(const ClsTTRJyokyo& rec, QStringList& unshown);
    // Whether a stored rate row's table, dates and interval can be read; each that cannot is named
    // in `unshown`, and the row shows nowhere.
    static bool RowReadable(const RecordBase& row, QStringList& unshown);
    void ApplyHandEntry(int grid);
    void PushCellToModel(int grid, int col, int row);
    void ShowAdoptedRate();
    bool SaveRegionSettings(ClsTTRJyokyo& rec);
    bool SaveCalcRows(const ClsTTRJyokyo& rec);

    // The open neighbourhood's row, fresh from the card; False while none is open or it is gone.
    bool openRecord(ClsTTRJyokyo& rec);
    // The record takes the interval, first-row and last-row choices shown.
    void takeOptions(ClsTTRJyokyo& rec) const;
    // An option click: the open neighbourhood with the choices shown goes to the model's setting.
    void applyOptions(void (ClsJitenShusei::*setting)(const ClsTTRJyokyo&));
    bool isOpen(const ClsTTRJyokyo& rec) const;

    // The appraiser grid from the model's periods, every annual rate 0.
    void FillKanteishiRows(const ClsTTRJyokyo& rec);
    // Model events.
    void ModelJitenKbn(const ClsTTRJyokyo& rec);
    void ModelPeriodRates(int grid, const ClsTTRJyokyo& rec);
    void ModelTotal(int grid, const ClsTTRJyokyo& rec);

    std::unique_ptr<ClsJitenShusei> m_model;
    QString m_kakakuJiten;
    std::array<SpreadGrid*, 3> m_grid{};
    std::array<ClaSpread, 3> m_spd;
    std::array<QScrollArea*, 2> m_scr{};
    std::array<QWidget*, 8> m_card{};
    QMap<int, TextInput*> m_txt;
    QMap<int, NumberInput*> m_num;
    std::array<QCheckBox*, 2> m_chkRitsu{};
    // The state each hand-entry box was shown in for a stored value other than 0 and 1: saved as
    // stored unless the box is changed.
    std::array<std::optional<bool>, 2> m_ritsuKept{};
    std::array<QRadioButton*, 2> m_optJitenKbn{};
    std::array<QRadioButton*, 2> m_optFirstRow{};
    std::array<QRadioButton*, 2> m_optLastRow{};
    std::array<QRadioButton*, 3> m_optSaiyo{};
    QButtonGroup* m_saiyoGroup = nullptr;
    std::array<QCheckBox*, 8> m_chkPrint{};
    QCheckBox* m_chkPrintHendo = nullptr;
    // stored settings read as their defaults: the appraiser periods', the adopted method's, and
    // the hand entry of each price table's rates
    QLabel* m_settingNote = nullptr;
    QLabel* m_saiyoNote = nullptr;
    std::array<QLabel*, 2> m_ritsuNote{};
    QWidget* m_kettei = nullptr;
};
