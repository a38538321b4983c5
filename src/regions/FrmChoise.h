#pragma once
// The case-slot screen of a card: the neighbourhoods or the similar regions on the left, the
// twelve case slots of the open region on the right (number, price and printed symbol of the
// case each slot names). Cases are assigned through the case-selection dialog and released by
// the release menu; only the slot keys and the symbols are written back, on save.
#include "platform/database/Dao.h"
#include "screens/GuidePane.h"
#include "screens/ListPane.h"
#include "screens/ScreenForm.h"

#include <QList>

#include <array>
#include <memory>

class CaseSlotRecord;
class NumberInput;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTreeWidget;
class TextInput;

class FrmChoise : public ScreenForm, public ListPane {
    Q_OBJECT
public:
    // The slots in screen order: transaction 1 to 5, published, base, income 1 to 5.
    static constexpr int SlotCount = 12;
    enum Slot { Torijirei1 = 0, Kouji = 5, Kijun = 6, Shueki1 = 7 };

    explicit FrmChoise(QWidget* parent = nullptr);
    ~FrmChoise() override;

    void Disp(QWidget* obFrm, const QString& szPath, qint32 mode = 0) override;

    // The screen's title before its folder's, as the print-error box names it.
    static QString Title();
    // A slot's case number column by the slot's caption and the numbers' header; "" for another.
    static QString CaptionOf(const QString& column);

    // A command of the menus, the toolbar and the release menu, by its id.
    void TBar_ToolClick(const QString& id);

    // The kind combo's click: applies "類似地域" or "近隣地域" when it is not the kind in use.
    void Cbo_Click();
    void CsCmdOpen_Click() override;
    void CsCmdConnect_Click();
    // Pops up the release menu.
    void CsCmdDisConnect_Click();

    // Writes the slot keys and symbols of the open region; True when nothing is open or the row
    // was written, False when the row has gone.
    bool SaveCurrent();

    // The F_CODE of the open region as text, "" when none is open.
    QString OpenTag() const { return PanRight.tag(); }
    // The region object of the kind in use: the open row with the screen's changes.
    const CaseSlotRecord* Region() const { return m_region.get(); }

    NumberInput* PriceBox(int slot) const { return m_price[slot]; }
    TextInput* NumberBox(int slot) const { return m_number[slot]; }
    TextInput* SymbolBox(int slot) const { return m_symbol[slot]; }

protected:
    bool SaveOnClose() override;
    void ReleaseOnClose() override;
    bool ReloadsOpener() const override { return true; }
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildLeftPane();
    QWidget* buildRightPane();
    QWidget* buildSlotPanel();
    void InitScreen();
    void SetupToolbar();
    void ApplyKind(const QString& kind);
    void ShowGuide(const QString& text);
    void LoadRegionList();
    void OpenRegion(qint32 code);
    void ShowSlots();
    void ClearSlotBoxes();
    void ReleaseSlot(int slot);
    // The symbol boxes into the region object.
    void KeepTypedSymbols();
    void MoveFocus(QWidget* from);
    bool neighbourhoods() const;
    std::unique_ptr<CaseSlotRecord> newRegion() const;
    dao::Database& cardDb() const;

    dao::DatabasePtr m_db;       // Terrion.MDB of the card
    dao::DatabasePtr m_dbHikaku; // Hikaku.MDB of the card
    std::unique_ptr<CaseSlotRecord> m_region;
    // Per slot: its case was found, so its symbol box shows the stored symbol.
    std::array<bool, SlotCount> m_caseShown{};
    bool m_activated = false;
    QList<QWidget*> m_focusTable;

    QSplitter* Spt = nullptr;
    QComboBox* Cbo = nullptr;
    QPushButton* CsCmdOpen = nullptr;
    QTreeWidget* Lvw = nullptr;
    GuidePane PanRight{};
    QLabel* PanMainTitle = nullptr;
    QLabel* PanGuide = nullptr;
    QScrollArea* VsVp = nullptr;
    QWidget* PanHead = nullptr;
    QLabel* PanWarning = nullptr;
    QPushButton* CsCmdConnect = nullptr;
    QPushButton* CsCmdDisConnect = nullptr;
    std::array<TextInput*, SlotCount> m_number{};
    std::array<NumberInput*, SlotCount> m_price{};
    std::array<TextInput*, SlotCount> m_symbol{};
};
