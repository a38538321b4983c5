#pragma once
// The registration screen of the comparison tables of one folder's Hijun.MDB, in two modes:
// standard tables (1, the condition values of each rank) and comparison tables (2, the
// difference of each rank with the rank-by-rank matrix). In list mode the left pane narrows
// down and lists the catalogue items of the folder's tables and the grid on the right edits one
// of them at a time; in single-item mode the screen shows one item given by its opener and hands
// it back through the opener's LoadHijunData when it closes. The open item is written back
// whole before anything leaves it, when it is stored or was edited: an item that is not stored
// and was only looked at is never written.
#include "hijun/HijunCodes.h"
#include "hijun/HijunItemKey.h"
#include "hijun/HijunTableList.h"
#include "platform/database/Dao.h"
#include "screens/ClaSpread.h"
#include "screens/ListPane.h"
#include "screens/ScreenForm.h"

#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class ClsIME;
class ClsKomokuData;
class HijunKakusaTable;
class ClsTHijunMain;
class RecordBase;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TextInput;

// An opener that takes back the item of a single-item registration screen.
class HijunItemOpener {
public:
    virtual ~HijunItemOpener() = default;
    // The item's key columns and, once the screen had it open, its stored row.
    virtual void LoadHijunData(ClsTHijunMain& obTFmt) = 0;
};

class FrmHijun : public ScreenForm, public ListPane {
    Q_OBJECT
public:
    enum KijunHijunKbn { Kijun = 1, Hijun = 2 };

    explicit FrmHijun(QWidget* parent = nullptr);
    ~FrmHijun() override;

    // List mode on the folder: mode 1 standard tables, 2 comparison tables.
    void Disp(QWidget* obFrm, const QString& szPath, qint32 eKijunHijunKbn) override;
    // With obTFmt (copied, never kept) the screen shows only that item; bCellLock locks every
    // cell once it is loaded.
    void Disp(QWidget* obFrm, const QString& szPath, qint32 eKijunHijunKbn, ClsTHijunMain* obTFmt,
              bool bCellLock = false);

    // A command of the menus and the toolbar, by its id.
    void TBar_ToolClick(const QString& id);

    // Buttons and list events.
    void CsCmdImport_Click();
    void CsCmdNew_Click();
    void CsCmdSearch_Click();
    void CsCmdOpen_Click() override;
    void CsCmdReCalc_Click();
    void OptKbn_Click();
    void CboHijun_Click();
    void CboChiiki_Click();
    void CboYouto_Click();
    void CboKeta_Click();

    // The item panel back to its guide text, with no item open (nothing is saved).
    void ClearItemPanel();
    // Fills the four filter lists again, keeping the chosen entries where they remain.
    void RefreshFilters();
    // Lists the catalogue items of the chosen tables, each with its table's name and marked
    // "未登録" while the table does not hold it for the region (or the folder); a missing choice is
    // refused.
    void ListHijunItems();
    // Lays the item of the key record's nine key columns out in the grid; the record ends
    // holding the stored row, when there is one. An item not stored starts from the defaults,
    // and nothing of it is written until it is edited or saved.
    void OpenHijunItem(ClsTHijunMain& tMain);
    // Number formats of the difference columns for a digit setting (mode 2).
    void SetKetaFormat(qint32 keta);
    // The matrix from the rank differences, by the chosen digit setting and rounding kind.
    void ReCalcKakusa();
    // Writes the open item (the save command: also an item not stored and not edited, whose
    // differences are then all 0); True when nothing is open or all was written. In mode 2, when
    // the rank differences changed since the matrix was last calculated, asks first whether to
    // recalculate it; a cancel there writes nothing and answers False. An item of a region that
    // was not stored yet is then named as registered: table, region, condition and item.
    bool SaveHijunData();
    // Before a step leaves the open item: SaveHijunData when the item is stored or its grid, digit
    // setting or rounding kind changed since it was opened or saved; True when nothing is written.
    bool LeaveHijunItem();

    qint32 KijunHijunKbn() const { return m_kijunHijunKbn; }
    bool IsCardStorage() const { return m_cardStorage; }
    bool IsSingleItem() const { return m_single; }
    // The key of the open item; none while no item is open.
    const std::optional<HijunItemKey>& ItemKey() const { return m_itemKey; }
    // The guide text of the right pane.
    QString PanRightCaption() const;
    ClaSpread& Spread() { return m_spd; }

protected:
    bool SaveOnClose() override;
    void ReleaseOnClose() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Screen parts (FrmHijun.cpp).
    QWidget* buildLeftPane();
    QWidget* buildRightPane();
    void InitScreen();
    void setItemKey(const std::optional<HijunItemKey>& key);
    void showItemPanel(bool show);
    QString modeWord() const;
    // False when Hijun.MDB, or the card database of a card folder, did not open.
    bool openDatabases();
    // The open Hijun.MDB; VbError 91 while it is closed.
    dao::Database& hijunDb() const;
    void closeDatabases();
    // Runs a dialog of the folder's tables by its form name with the database closed around it,
    // then shows the lists again; bSave saves the open item first (a failed save stops).
    void runTableDialog(const QString& formName, const QString& argument, bool bSave);
    void setSpreadDirect();
    void openSelectedEntry();

    // Filters and the list (FrmHijunList.cpp).
    qint32 youinKbn() const;
    HijunTableList::Filter filter(bool withChiiki) const;
    // Empties the filter lists from `first` (the region kind or the use list) down to the condition
    // list, each with its "all" entry (region kind and use only in the card-storage folder); no
    // condition is chosen.
    void resetFiltersFrom(QComboBox* first);
    void fillHijunNames();
    void fillChiiki();
    void fillYouto();
    void fillJyoken();
    // Selects the text (the first entry when it is missing) and runs the list's click.
    void selectRemembered(QComboBox* combo, const QString& text, void (FrmHijun::*click)());
    // Selects the text and runs the click when the list holds it and it is not chosen; else nothing.
    void reselect(QComboBox* combo, const QString& text, void (FrmHijun::*click)());
    void addConditionNames(qint32 chiikiKbn);
    void setupListColumns(bool listing);
    // The region kind and use of the chosen region of a card; False when it cannot be read.
    bool chosenRegion(qint32& chiikiKbn, QString& youtoName);
    // The region of the listed entries (HijunAdoption::RegionKey): the chosen side and symbol of a
    // card, none in the card-storage folder; the region kind, use and table given.
    HijunItemKey chosenRegionKey(qint32 chiikiKbn, const QString& youtoName, const QString& hijunName);
    void addEntries(qint32 chiikiKbn, const QString& youtoName, const QString& hijunName);
    // An entry's mark: "未登録", greyed, while the table does not hold the item for the region.
    void showRegistered(QTreeWidgetItem* entry, bool registered);
    // The listed entry of the open item loses its mark once the item is saved.
    void showOpenItemRegistered();

    // The grid (FrmHijunGrid.cpp).
    ClsKomokuData& komoku();
    void loadConditionColumns(const ClsTHijunMain& tMain, bool stored);
    // Each loads the stored cells; one that holds no figure is left blank and named in `unshown`.
    void loadRankDifferences(const ClsTHijunMain& tMain, bool stored, QStringList& unshown);
    void loadMatrix(const ClsTHijunMain& tMain, bool stored, QStringList& unshown);
    void lockDiagonal(int col, int row);
    qint32 chosenKeta() const;
    qint32 chosenHasu() const;
    // The number a cell holds as written (before its format rounds it); 0 for an empty cell.
    double cellNumber(int c, int r) const;
    // A table of the grid's ranks and values, counting as calculated (mode 2).
    void bindKakusaTable();
    // The differences of the table as the grid and the lists hold them (mode 2).
    void readKakusaCells();
    // Saving (FrmHijunSave.cpp).
    void writeHijunData();
    // What the user can change of the open item: the digit setting, the rounding kind and the cells.
    QStringList itemState() const;

    dao::DatabasePtr m_db;        // Hijun.MDB of the folder
    dao::DatabasePtr m_dbTerrion; // Terrion.MDB of a card folder
    qint32 m_kijunHijunKbn = Hijun;
    bool m_cardStorage = false;
    bool m_single = false;
    bool m_cellLock = false;
    bool m_busy = false;
    bool m_activated = false;
    std::optional<HijunItemKey> m_itemKey;
    bool m_itemStored = false;   // the open item has its T_MAIN row
    QStringList m_openedState;   // itemState() when it was opened or last saved
    QComboBox* m_refusedList = nullptr; // the filter list the last listing refused
    std::unique_ptr<ClsTHijunMain> m_tMain;
    std::unique_ptr<ClsKomokuData> m_komoku;
    std::unique_ptr<HijunKakusaTable> m_kakusa; // the open item's differences (mode 2)
    std::unique_ptr<ClsIME> m_ime;
    ClaSpread m_spd;
    ClaSpread m_spdSort;

    QSplitter* Spt = nullptr;
    QWidget* PanLeft = nullptr;
    QWidget* PanLvw = nullptr;
    QPushButton* CsCmdImport = nullptr;
    QPushButton* CsCmdNew = nullptr;
    QLabel* PanImportGuide = nullptr;
    QLabel* PanNewGuide = nullptr;
    std::array<QRadioButton*, 2> OptKbn{};
    QComboBox* CboHijun = nullptr;
    QComboBox* CboChiiki = nullptr;
    QComboBox* CboYouto = nullptr;
    QComboBox* CboJyoken = nullptr;
    QLabel* LblJRKbn = nullptr;
    QLabel* LblFugou = nullptr;
    QPushButton* CsCmdSearch = nullptr;
    QLabel* PanLvwTitle1 = nullptr;
    QPushButton* CsCmdOpen = nullptr;
    QTreeWidget* Lvw = nullptr;
    QWidget* PanRight = nullptr;
    QLabel* PanRightText = nullptr;
    QWidget* PanRightBody = nullptr;
    QLabel* PanMainTitle = nullptr;
    QLabel* PanGuide = nullptr;
    TextInput* ImTxt5 = nullptr;
    TextInput* ImTxt6 = nullptr;
    QGroupBox* FraReCalc = nullptr;
    QLabel* LblSettingNote = nullptr; // a stored digit or rounding setting read as its default
    QComboBox* CboKeta = nullptr;
    QComboBox* CboHasu = nullptr;
    QPushButton* CsCmdReCalc = nullptr;
    SpreadGrid* Spd = nullptr;
    SpreadGrid* SpdSort = nullptr;
};
