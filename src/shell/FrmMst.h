#pragma once
// The masters screen "ﾏｽﾀ編集" of one folder's Mst.MDB: eras, prefectures with their
// municipalities, zoning districts, land-use kinds and, in the card-storage folder, the standard
// phrases of the 18 categories. Every list ends with a new-entry row ("*") that exists in the
// database while it is shown; rows are saved as they are left, and everything when another
// master is opened, before an import and when the screen closes.
#include "screens/ScreenForm.h"

#include <array>
#include <memory>

class ClaSpread;
class ClsIME;
class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class RecordBase;
class SpreadGrid;

namespace dao {
class Database;
}

class FrmMst : public ScreenForm {
    Q_OBJECT
public:
    // The three grids: the single list, the prefectures and the municipalities.
    enum Grid { Single = 0, Oya = 1, Ko = 2 };
    Q_ENUM(Grid)

    explicit FrmMst(QWidget* parent = nullptr);
    ~FrmMst() override;

    void Disp(QWidget* obFrm, const QString& szPath, qint32 mode) override;

    QTreeWidget* Tvw() const { return m_tvw; }
    SpreadGrid* Spd(Grid grid) const { return m_grid[grid]; }
    QLabel* LblTitle() const { return m_title; }
    QLabel* LblGuide() const { return m_guide; }
    // The caption of the municipality grid.
    QLabel* LblKo() const { return m_koCaption; }
    QWidget* PanSingle() const { return m_panSingle; }
    QWidget* PanKen() const { return m_panKen; }
    // The key of the master shown; "" while none is.
    const QString& OpenMaster() const { return m_master; }
    // The row of the prefecture grid whose municipalities are shown.
    int SelectedKenRow() const { return m_kenRow; }

public slots:
    void TBar_ToolClick(const QString& id);
    // Opens the master of the selected tree node.
    void CmdOpen_Click();
    void CmdImport_Click();
    void CmdShiImport_Click();
    void CmdAllOn_Click(FrmMst::Grid grid);
    void CmdInvert_Click(FrmMst::Grid grid);
    void CmdDelete_Click(FrmMst::Grid grid);
    void CmdUp_Click();
    void CmdDown_Click();

protected:
    bool SaveOnClose() override;
    void ReleaseOnClose() override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTreePanel();
    QWidget* buildSinglePanel();
    QWidget* buildKenPanel();
    QPushButton* button(const QString& caption, const QString& name, QWidget* parent);
    void connectGrid(Grid grid);
    void buildTree();

    bool isPhrase() const;
    std::unique_ptr<RecordBase> recordOf(Grid grid) const;

    // Lists.
    void layoutSingle();
    void loadSingle();
    void loadKen();
    void loadShi();
    void addRow(Grid grid, const RecordBase& row);
    void appendNewRow(Grid grid);
    void renumberPhrases();

    // Grid events.
    void cellChanged(Grid grid, int col, int row);
    void cellLeft(Grid grid, int row, int newCol, int newRow);
    void editPhrase(int row);

    // Saving.
    void saveRow(Grid grid, int row);
    void saveActiveRow(Grid grid);
    void saveShiRows();
    void saveAll();
    void deleteFromTable(Grid grid, qint32 code);
    // After rows of the prefecture grid went: the selected prefecture found again by its code,
    // else the row now at its former place.
    void reselectKen(int formerRow);
    void runImportWizard(const QString& kenName);

    // Cells.
    qint32 codeAt(Grid grid, int row) const;
    bool changedAt(Grid grid, int row) const;
    bool markedAt(Grid grid, int row) const;
    bool isNewEntry(Grid grid, int row) const;
    bool hasNoDispCode(Grid grid, int row) const;
    int rowOfCode(Grid grid, qint32 code) const;

    std::shared_ptr<dao::Database> m_db;
    QString m_master;
    int m_kenRow = 0;
    qint32 m_kenCode = 0;
    bool m_busy = false;
    bool m_activated = false;

    QTreeWidget* m_tvw = nullptr;
    QSplitter* m_spt = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_guide = nullptr;
    QStackedWidget* m_right = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_panSingle = nullptr;
    QWidget* m_panKen = nullptr;
    QSplitter* m_sptKen = nullptr;
    QLabel* m_koCaption = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    std::array<SpreadGrid*, 3> m_grid{};
    std::array<std::unique_ptr<ClaSpread>, 3> m_spd;
    std::unique_ptr<ClsIME> m_ime;
};
