#pragma once
// What the registration screens of a card's regions share: the toolbar, a splitter with the
// neighbourhood list on the left and, on the right, either a guide text or the card of the open
// record (title, guide line, the record's panels, a grid with its four row buttons). The open
// record is named by PanRight's Tag; it is written back, after its check, before anything
// leaves it.
#include "platform/database/Dao.h"
#include "records/TableRows.h"
#include "regions/RegionWidgets.h"
#include "screens/ClaSpread.h"
#include "screens/CommandBar.h"
#include "screens/GuidePane.h"
#include "screens/ListPane.h"
#include "screens/ScreenForm.h"

#include <QList>

#include <array>
#include <exception>
#include <memory>
#include <span>

class ClsIME;
class ClsTTRJyokyo;
class NumberInput;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class RecordBase;
class VbError;

class RegionScreen : public ScreenForm, public ListPane {
    Q_OBJECT
public:
    ~RegionScreen() override;

    // The bar every region screen builds on: the captions of these screens, the menus they do
    // not use off the bar, saving as a button.
    static const CommandBar::Layout kBaseBar;

    // A grid column and the field it shows.
    struct GridField {
        int col;
        const char* field;
    };

    void Disp(QWidget* obFrm, const QString& szPath, qint32 mode = 0) override;

    // A command of the menus and the toolbar, by its id.
    void TBar_ToolClick(const QString& id);

    void CsCmdOpen_Click() override;
    // The grid buttons: 0 add, 1 delete the checked rows, 2 up, 3 down.
    void CsCmd_Click(int index);

    // Writes the open record after its check; True when nothing is open or all was written.
    virtual bool SaveCurrent() = 0;

    // The grid's columns laid out, as before the screen shows rows.
    virtual void SetupGrid() = 0;

    // The F_CODE of the open record as text, "" in the guide state.
    QString OpenTag() const { return PanRight.tag(); }
    ClaSpread& Spread() { return m_spd; }

protected:
    // The texts that tell the screens apart.
    struct Texts {
        QString title;     // title panel and window caption
        QString listTitle; // over the list
        QString gridTitle; // over the grid
        QString guide;     // the right pane in the guide state
    };
    // Column of the grid's check box that marks rows for deletion.
    static constexpr int kCheckCol = 3;

    RegionScreen(const QString& formName, const CommandBar::Layout& bar, const Texts& texts, QWidget* parent);

    // Opens the card's databases (Terrion.MDB here) in the folder, path ending in a separator.
    virtual void OpenDatabases(const QString& folder);
    virtual void CloseDatabases();
    // The screen's own set-up at the end of Disp.
    virtual void InitScreen() = 0;
    // A command id that the shared ones leave; False when the screen has no handler for it.
    virtual bool HandleCommand(const QString& id);
    // Opens the record of the code in the card (Open has saved the one open before).
    virtual void OpenRecord(qint32 code) = 0;
    // A new grid row gets its lists.
    virtual void PrepareGridRow(int row) = 0;
    // A checked row with a stored code is deleted with whatever hangs on it.
    virtual void DeleteStoredRow(dao::Database& db, std::int32_t code) = 0;

    bool SaveOnClose() override;
    void ReleaseOnClose() override;
    void showEvent(QShowEvent* event) override;

    // The toolbar states of the screen's bar.
    void SetupToolbar();
    void ShowGuide();
    // Every neighbourhood of the card, ordered by its symbol.
    void LoadJyokyoList();
    QTreeWidgetItem* addListItem(const ClsTTRJyokyo& rec, bool withColumns);
    // The columns of the neighbourhood's list entry shown anew from the record (after a save).
    void refreshListItem(const ClsTTRJyokyo& rec);
    void MoveFocus(QWidget* from);
    dao::Database& cardDb() const;
    // The header of the grid column that shows a field of its rows, UnshownColumn() where that
    // column is hidden; "" for a field it has no column for.
    QString gridCaption(std::span<const GridField> fields, const QString& column) const;
    // Whether the column is a case slot's adoption flag, which the region keeps and no screen shows.
    static bool AdoptionFlag(const QString& column);
    // Appends a grid row per row of the object's table under the neighbourhood, in row order; a
    // stored number a cell cannot show is left blank and named once.
    void loadGridRows(RecordBase& row, qint32 jyokyoCode, std::span<const GridField> fields);
    // The grid rows with a symbol, each with the code it shows; the codes written back after a save.
    QList<ListedRow> listedRows(int symbolCol, int codeCol);
    void showListedCodes(const QList<ListedRow>& rows, int codeCol);

    // The left pane's layout, for further button rows above the list title.
    QVBoxLayout* leftLayout() const { return m_leftLayout; }
    QHBoxLayout* buttonRow(QPushButton*& button, const QString& name, const QString& caption, QLabel* guide);
    // The container of the record's panels, above the grid.
    QWidget* cardPanel() const { return m_card; }
    QVBoxLayout* cardLayout() const { return m_cardLayout; }

    static QString storedText(const RecordBase& rec, const char* name);
    // A figure column as a whole number, a key column as its key; -1 where it holds none.
    static qint32 number(const RecordBase& rec, const char* name);
    static qint32 keyOf(const RecordBase& rec, const char* name);
    static qint32 boxValue(const NumberInput* box);
    static QString withoutTrailingBlanks(QString text);
    static double numberOf(const Variant& value);

    const Texts m_texts;
    dao::DatabasePtr m_db; // Terrion.MDB of the card
    QList<QWidget*> m_focusTable;
    std::unique_ptr<ClsIME> m_ime;
    ClaSpread m_spd;

    QSplitter* Spt = nullptr;
    QWidget* PanLeft = nullptr;
    QPushButton* CsCmdOpen = nullptr;
    QTreeWidget* Lvw = nullptr;
    GuidePane PanRight{};
    QLabel* PanMainTitle = nullptr;
    QLabel* PanGuide = nullptr;
    std::array<QPushButton*, 4> CsCmd{};
    SpreadGrid* Spd = nullptr;

private:
    void showListColumns(QTreeWidgetItem* item, const ClsTTRJyokyo& rec);
    QWidget* buildLeftPane();
    QWidget* buildRightPane();
    void DeleteCheckedRows();
    void MoveRow(int step);

    const CommandBar::Layout& m_bar;
    bool m_activated = false;
    QVBoxLayout* m_leftLayout = nullptr;
    QWidget* m_card = nullptr;
    QVBoxLayout* m_cardLayout = nullptr;
};
