#pragma once
// "公示地・基準地・事例地の採用": lists every case of a card's comparison-case database in four
// grids (transaction cases, published land, base land, income cases), marks the cases the
// region's slots name, and assigns or releases slots in a working copy of the region row. Only
// "採用して閉じる" hands the working copy back; nothing is written to any database.
#include "platform/database/Dao.h"
#include "records/StoredCell.h"
#include "screens/ClaSpread.h"

#include <QDialog>

#include <array>
#include <memory>
#include <vector>

class CaseSlotRecord;
class QLabel;
class QMenu;
class QPushButton;
class SpreadGrid;

class FrmHikakuSelect : public QDialog {
    Q_OBJECT
public:
    // The grids by index, in the order of the jump bar.
    enum Kind { Torijirei = 0, Kouji = 1, Kijun = 2, Shueki = 3 };
    static constexpr int KindCount = 4;
    // Grid columns used by the marks and the assignments.
    enum Col { ColCode = 1, ColJiten = 2, ColMark = 3, ColNumber1 = 4, ColNumber2 = 5, ColNumber3 = 6, ColDate = 7,
               ColCount = 29 };

    explicit FrmHikakuSelect(QWidget* parent = nullptr);
    ~FrmHikakuSelect() override;

    // Lists the cases of obDB (open; only read, never closed) and shows the dialog modally for
    // the region obTFmt (a neighbourhood or a similar region). 1: adopted, the working copy was
    // copied into obTFmt; 2: closed otherwise, obTFmt untouched; 0: an error ended the call
    // before the dialog was shown.
    qint32 Disp(dao::DatabasePtr obDB, CaseSlotRecord& obTFmt);
    // The card's price date "YYYYMMDD", that the lists mark a case dated after; none until set.
    void PriceDate(const QString& seireki) { m_priceDate = seireki; }

    SpreadGrid* Spd(int kind) const { return m_grid[kind]; }
    QWidget* PanList(int kind) const { return m_panel[kind]; }
    QPushButton* PanJump(int kind) const { return m_jump[kind]; }
    QPushButton* CsCmdSaiyo() const { return m_saiyo; }
    QMenu* MnuTJirei() const { return m_mnuTJirei; }
    QMenu* MnuSJirei() const { return m_mnuSJirei; }
    // The region row as this dialog has changed it; null outside Disp.
    const CaseSlotRecord* WorkingCopy() const { return m_work.get(); }
    // The panel shown, -1 before Disp.
    int ShownKind() const { return m_shown; }

public slots:
    void CsCmdSaiyo_Click();
    void MnuFileClose_Click();
    void PanJump_Click(int index);
    // The grid's click: a published or base row is assigned; the transaction and income grids
    // pop up their slot menu.
    void Spd_Click(int kind, int col, int row);
    // Slot 1 to 5 for the active row of the transaction (income) grid, and its release.
    void MnuTJirei_Click(int slot);
    void MnuTJireiKaijyo_Click();
    void MnuSJirei_Click(int slot);
    void MnuSJireiKaijyo_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildListPanel(int kind);
    QMenu* buildSlotMenu(const QString& name, const QString& caption, const QString& itemName,
                         const QString& itemCaption, bool slotsOfIncome);
    void SetupCaseGrids();
    void setupCaseGrid(int kind);
    // Lists the cases of the kind; stored values a cell cannot show are left blank and named in `unshown`.
    void LoadCaseGrid(int kind, QStringList& unshown);
    void MarkAssignedCases();
    void showPanel(int index);
    void assignLand(int kind, int row);
    void assignSlot(int kind, int slot);
    void releaseSlot(int kind);
    // Runs a handler; an error ends in the shared error box.
    template <typename F>
    void guarded(F&& f);

    dao::DatabasePtr m_db;
    std::unique_ptr<CaseSlotRecord> m_work;
    qint32 m_result = 0;
    int m_shown = -1;
    QString m_priceDate;

    // The stored date of each listed case, by row: what an assignment moves into the slot.
    std::array<std::vector<StoredCell>, KindCount> m_jiten;
    std::array<SpreadGrid*, KindCount> m_grid{};
    std::array<ClaSpread, KindCount> m_spd;
    std::array<QWidget*, KindCount> m_panel{};
    std::array<QLabel*, KindCount> m_title{};
    std::array<QPushButton*, KindCount> m_jump{};
    QPushButton* m_saiyo = nullptr;
    QMenu* m_mnuTJirei = nullptr;
    QMenu* m_mnuSJirei = nullptr;
};
