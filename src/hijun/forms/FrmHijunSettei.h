#pragma once
// The calculation-settings screen of a folder: the settings groups (factor kind, region kind, use)
// that have comparison-table items in the folder's Hijun.MDB are listed on the left; the open group's
// digit setting, total settings and per-condition settings are edited on the right and stored in
// T_HIJUNSETTEI. The open group is saved before another one opens and when the screen closes; a
// failed save keeps the screen open on that group.
#include "platform/database/Dao.h"
#include "screens/ScreenForm.h"

#include <memory>

class ClaSpread;
class ClsHijunSettei;
class ClsIME;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class SpreadGrid;

class FrmHijunSettei : public ScreenForm {
    Q_OBJECT
public:
    explicit FrmHijunSettei(QWidget* parent = nullptr);
    ~FrmHijunSettei() override;

    // Opens the folder's Hijun.MDB and shows the screen with an empty list; lnCode is not used.
    // When the database does not open (its box shown) the opener comes back and nothing shows.
    void Disp(QWidget* obFrm, const QString& szPath, qint32 lnCode) override;

    // A command of the menus and the toolbar, by its id.
    void TBar_ToolClick(const QString& id);
    // Lists the groups that pass the filter.
    void CsCmdSearch_Click();
    // Saves the open group, then opens the selected one (the last selected in list order).
    void CsCmdOpen_Click();
    // Saves the open group (true at once when none is open); the unexpected-error box and false
    // on a failure, the stored rows then as they were.
    bool SaveData();

    // The key of the open group, use + "\" + region kind + "\" + factor kind; "" when none.
    QString OpenKey() const { return m_openKey; }

protected:
    bool SaveOnClose() override;
    void ReleaseOnClose() override;
    bool ReloadsOpener() const override { return true; }
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildLeftPane();
    QWidget* buildRightPane();
    void fillCombos();
    void fillRegionFilter();
    void showNoGroup();
    bool openGroup(const QString& key);
    void setupGrid();
    void lockKijunCells();
    void onCellChanged(int col, int row);
    void onKijunChosen();

    std::unique_ptr<ClsIME> m_ime;
    std::unique_ptr<ClaSpread> m_spd;
    std::unique_ptr<ClsHijunSettei> m_settei;
    dao::DatabasePtr m_db;
    QString m_openKey;
    bool m_loading = false;  // the program sets the combos: no writes back to the settings
    bool m_activated = false;

    QSplitter* m_spt;
    QRadioButton* m_optAll;
    QRadioButton* m_optKobetsu;
    QRadioButton* m_optChiiki;
    QComboBox* m_cboChiiki;
    QPushButton* m_cmdSearch;
    QPushButton* m_cmdOpen;
    QTreeWidget* m_lvw;
    QLabel* m_panGuide;
    QLabel* m_lblNoGroup;
    QWidget* m_rightBody;
    QComboBox* m_cboKeta;
    QComboBox* m_cboWaSekiKbn;
    QComboBox* m_cboCalcType;
    QComboBox* m_cboCalcKijun;
    QLabel* m_lblKijunMsg;
    SpreadGrid* m_grid;
};
