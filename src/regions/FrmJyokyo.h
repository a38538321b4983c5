#pragma once
// The neighbourhood registration screen of a card: the list of its neighbourhoods on the left,
// the card of one neighbourhood on the right (region kind and use, standard land) with the grid
// of its subject lands below. The open neighbourhood is written back, after its check, before
// anything leaves it.
#include "foundation/ClaSpread.h"
#include "foundation/ScreenForm.h"
#include "platform/Dao.h"

#include <QList>

#include <array>
#include <memory>

class ClsIME;
class ClsTTRJyokyo;
class NumberInput;
class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TextInput;
class VbError;

class FrmJyokyo : public ScreenForm {
    Q_OBJECT
public:
    explicit FrmJyokyo(QWidget* parent = nullptr);
    ~FrmJyokyo() override;

    void Disp(QWidget* obFrm, const QString& szPath, qint32 mode = 0) override;

    // A command of the menus and the toolbar, by its id.
    void TBar_ToolClick(const QString& id);

    // Buttons and list events.
    void CsCmdNew_Click();
    void CsCmdOpen_Click();
    void Lvw_ItemClick();
    void Lvw_DblClick();
    void Lvw_ColumnClick(int column);
    // The grid buttons: 0 add, 1 delete the checked rows, 2 up, 3 down.
    void CsCmd_Click(int index);

    // Writes the open neighbourhood and its subject lands after the card's check; True when
    // nothing is open or all was written.
    bool SaveCurrent();

    // The F_CODE of the open neighbourhood as text, "" in the guide state.
    QString OpenTag() const;
    ClaSpread& Spread() { return m_spd; }

protected:
    bool SaveOnClose() override;
    void ReleaseOnClose() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Screen parts and the neighbourhood card (FrmJyokyo.cpp).
    QWidget* buildLeftPane();
    QWidget* buildRightPane();
    void InitScreen();
    void SetupToolbar();
    void ShowGuide(const QString& text);
    void setTag(const QString& tag);
    void LoadJyokyoList();
    void OpenJyokyo(qint32 code);
    void RecordToCard(const ClsTTRJyokyo& rec);
    void CboChiikiKbn_Change();
    bool CheckCard();
    void CardToRecord(ClsTTRJyokyo& rec);
    void RenameJyokyo();
    void DeleteJyokyo();
    void selectEntries(int how);
    void MoveFocus(QWidget* from);
    QTreeWidgetItem* addListItem(const ClsTTRJyokyo& rec, bool withColumns);
    qint32 proposedSymbol();
    // Shows the symbol dialog with the record; True on OK.
    bool askSymbol(ClsTTRJyokyo& rec);
    dao::Database& cardDb() const;
    static void showLoadError(const VbError& error);

    // The subject-land grid (FrmJyokyoTaisho.cpp).
    void SetupTaishoGrid();
    void LoadTaisho(const ClsTTRJyokyo& rec);
    bool SaveTaisho(const ClsTTRJyokyo& rec);
    void AddRow();
    void DeleteCheckedRows();
    void MoveRow(int step);
    void prepareTaishoRow(int row);
    void Spd_LeaveCell(int newCol, int newRow);

    dao::DatabasePtr m_db;      // Terrion.MDB of the card
    dao::DatabasePtr m_dbHijun; // Hijun.MDB of the card, held open only
    bool m_activated = false;
    QList<QWidget*> m_focusTable;
    std::unique_ptr<ClsIME> m_ime;
    ClaSpread m_spd;

    QSplitter* Spt = nullptr;
    QWidget* PanLeft = nullptr;
    QPushButton* CsCmdNew = nullptr;
    QPushButton* CsCmdOpen = nullptr;
    QPushButton* CsCmdImport = nullptr;
    QTreeWidget* Lvw = nullptr;
    QWidget* PanRight = nullptr;
    QLabel* PanRightText = nullptr;
    QWidget* PanRightBody = nullptr;
    QLabel* PanMainTitle = nullptr;
    QLabel* PanGuide = nullptr;
    QComboBox* CboChiikiKbn = nullptr;
    QComboBox* CboYoutoName = nullptr;
    QComboBox* Cbo4 = nullptr;
    std::array<NumberInput*, 7> ImNum{};
    std::array<TextInput*, 8> ImTxt{};
    std::array<QPushButton*, 4> CsCmd{};
    SpreadGrid* Spd = nullptr;
};
