#pragma once
// The difference screen: one region (a neighbourhood, or a similar region in calculation kind 2)
// against its subject lands (kind 1), its comparison cases (kinds 2 and 4) or its similar
// regions (kind 3), factor by factor, in the difference grid. The factor data computes; the
// screen passes edits on, asks its questions and redraws.
#include "hijun/forms/FrmHijun.h"
#include "hijun/HijunItemKey.h"
#include "sheets/frame/SheetScreen.h"

#include <memory>

class ClsYouinAll;
class KakusaGrid;
class QComboBox;
class NoteArea;
class SpreadGrid;

class FrmKakusa : public SheetScreen, public HijunItemOpener {
    Q_OBJECT
public:
    explicit FrmKakusa(QWidget* parent = nullptr);
    ~FrmKakusa() override;

    // A region's or subject land's stored total difference by the grid's header on the screen of
    // `santeiKbn` that writes it: a case slot's (2) by the slot's name, "取引事例－１の決定格差", a
    // similar region's area total (3), a subject land's standardisation total (1); "" for another.
    static QString TotalCaptionOf(const QString& column, qint32 santeiKbn);

    // Takes back a comparison-table item that FrmHijun showed: its differences are recomputed.
    void LoadHijunData(ClsTHijunMain& obTFmt) override;

    // The adopted-table button, the list-kind combo and the grid's events.
    void CsCmdHijunSel_Click();
    void Cbo_Click();
    void Spd_Change(int col, int row);
    void Spd_ButtonClicked(int col, int row);
    void Spd_LeaveCell(int newCol, int newRow);
    // Shows the comparison table (mode 2) or the criteria table (mode 1) of the active row.
    void ShowHijunItem(qint32 mode);

    qint32 SanteiKbn() const { return m_santeiKbn; }
    ClsYouinAll* Youin() const { return pr_obYouin.get(); }
    KakusaGrid* Grid() const { return m_grid.get(); }
    SpreadGrid* Spd = nullptr;

protected:
    void InitSheet() override;
    QList<RegionListEntry> ReadRegions(dao::Database& db) override;
    QString ListLabel() const override;
    QString NoRecordText() const override;
    void LoadRegion(qint32 code) override;
    bool WriteRegion(qint32 code) override;
    bool HandleCommand(const QString& id) override;
    bool CanPrint() const override { return true; }
    // The survey sheets of every selected region, the open one from its loaded set.
    void PrintPages(ClsRpt_CoRpt& rpt, qint32 ePrintMode) override;
    void ReleaseSheet() override;

private:
    // The factor data of a region of the current kind, set up for loading.
    std::unique_ptr<ClsYouinAll> newYouin() const;
    // The record of the kind's table with F_CODE = code; nullptr when it is gone.
    std::unique_ptr<RecordBase> readRecord(qint32 code);
    // The name of the comparison table stored in a region's record for the current kind.
    bool hasCaseSlot(const RecordBase& jyokyo) const;
    bool anyRegionHasCase();
    void kindFromCombo();
    void showListLabels();
    void rebuildGrid();
    void enableRegionTools();
    void showHijunGaps();
    // The rows of the open region whose difference the adopted table cannot give, joined.
    QString gapList(const QString& separator) const;
    void showHijunName();

    // Commands with their questions.
    void copyDecided(qint32 lnTBLIndex);
    void copyData(qint32 lnTBLIndex);
    void CopyKobetsuOne();
    void acquireRanks(const QString& id);
    static bool ask(const QString& text);
    static void inform(const QString& text);
    // Marks the column's factor rows while a copy question is open.
    bool askOverColumn(qint32 lnCol, const QString& text);

    qint32 m_santeiKbn = 1;
    bool m_listKind = false;
    std::unique_ptr<ClsYouinAll> pr_obYouin; // the loaded tree, complete, of m_loadedKind
    std::unique_ptr<KakusaGrid> m_grid;
    qint32 m_loadedKind = 0;

    QComboBox* Cbo = nullptr;
    TextInput* ImTxt = nullptr;
    QPushButton* CsCmdHijunSel = nullptr;
    NoteArea* LblHijunGap = nullptr; // the rows without a difference and the figures shown blank
};
