#pragma once
// The frame of the sheet screens of price determination and of income and cost: the card's
// regions listed on the left, the open region's sheet on the right (a guide text while none is
// open), the toolbar, phrase buttons beside the long texts, Enter order, jump panels and
// printing. The card database stays open, shared, for the screen's life. The open region is
// written without asking before another one is shown, before printing (unless the screen prints
// the stored rows) and when the window closes; a failed write keeps the region open and the
// window with it.
//
// A screen states its differences in a Setup and through the virtual members below.
#include "platform/database/Dao.h"
#include "records/RegionList.h"
#include "screens/CommandBar.h"
#include "screens/ListPane.h"
#include "screens/ScreenForm.h"

#include <QList>
#include <QMap>

#include <functional>
#include <memory>
#include <span>

class ClsIME;
class ClsRpt_CoRpt;
class ClsTTRJyokyo;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTreeWidget;
class QVBoxLayout;
class SpreadGrid;
class TextInput;

class SheetScreen : public ScreenForm, public ListPane {
    Q_OBJECT
public:
    // The toolbar every sheet screen starts from: File and Edit shown, the other menus, Exit
    // and Rename hidden, Compact and the clipboard tools disabled, Save as a button.
    static const CommandBar::Layout kBar;

    // What tells the screens apart, fixed when the screen is built.
    struct Setup {
        QString formName;  // the form's name in the registry
        QString title;     // window caption (+ ":【" folder "】") and PanMainTitle
        QString titleMode1 {}; // both in mode 1 (per land category), when given
        QString listTitle {}; // PanLvwTitle(1) over the list
        QString listLabel = QStringLiteral("近隣地域"); // names the list's regions: column header, guide
        bool multiSelect = false; // several items selectable, ID_EDIT_SELECT* handled
        bool bottomPane = false;  // PanRightBottom in a pane under PanRight, its height kept
        bool closesCardDb = true; // the close counts the card database's close (compaction)
        bool savesBeforePrint = true; // printing writes the open region first; else the stored rows print
        const CommandBar::Layout* bar = &kBar;
    };

    // A jump panel's caption and tool tip.
    struct Jump {
        const char* caption;
        const char* toolTip;
    };

    ~SheetScreen() override;

    void Disp(QWidget* obFrm, const QString& szPath, qint32 mode = 0) override;

    // A command of the menus and the toolbar, by its id.
    void TBar_ToolClick(const QString& id);
    void CsCmdOpen_Click() override;
    // The phrase buttons of text box index.
    void CsCmdBunshoYobidashi_Click(int index);
    void CsCmdBunshoToroku_Click(int index);
    // Scrolls card index of the jump panels to the top of its area.
    void PanJump_Click(int index);

    // Writes the open region without asking: True when none is open or the write succeeded.
    // CheckInput False, or an error (shown as the unexpected-error box), gives False.
    virtual bool SaveRegion();

    // The F_CODE of the open region as text, "" while none is open; its number (0: none).
    QString OpenTag() const;
    qint32 OpenCode() const;
    qint32 Mode() const { return m_mode; }

protected:
    SheetScreen(const Setup& setup, QWidget* parent = nullptr);

    // Variation points.
    // The screen's own set-up, run once the frame's list side and right pane are ready and
    // before the list is filled.
    virtual void InitSheet() {}
    // The regions of the list, in list order: the card's neighbourhoods by symbol by default.
    virtual QList<RegionListEntry> ReadRegions(dao::Database& db);
    // The list's label ("近隣地域" unless Setup says otherwise).
    virtual QString ListLabel() const { return m_setup.listLabel; }
    // The right pane's guide while no region is open.
    virtual QString NoRecordText() const;
    // Reads the region and fills the sheet, then SetOpenCode(code); a missing region shows the
    // screen's warning and leaves the open one (if any) open.
    virtual void LoadRegion(qint32 code) = 0;
    // Validation before a save.
    virtual bool CheckInput() { return true; }
    // Writes the open region's columns and rows (SaveRegion's own step); False when the screen
    // reported a failure itself.
    virtual bool WriteRegion(qint32 code) = 0;
    // Whether the screen prints: the print tools stay disabled otherwise.
    virtual bool CanPrint() const { return false; }
    // Prints the pages of the job through the builder, which holds the card database (after the
    // save, before the job ends).
    virtual void PrintPages(ClsRpt_CoRpt& rpt, qint32 ePrintMode);
    // A command id beyond the frame's; False when the screen has none for it.
    virtual bool HandleCommand(const QString& id);
    // The scroll area that holds the control (ScrollIntoView); none by default.
    virtual QScrollArea* ScrollAreaOf(QWidget* control) const;
    // Layout steps of the screen when it is shown and after each resize (not on activation: a
    // phrase picker closing would move the sheet).
    virtual void ArrangePanes() {}
    // Lets go of the screen's own objects when the window closes.
    virtual void ReleaseSheet() {}

    // Frame operations.
    void InitScreen();
    void SetToolbar();
    void FillRegionList();
    void ShowNoRecord();
    void PrintSheet(qint32 ePrintMode);
    void PrintToPrinter();
    void PrintPreview();
    // The Enter order of the input controls: Enter in a number box or a one-line text box of
    // the list moves to the next one, from the last to the first.
    void BuildFocusOrder(const QList<QWidget*>& order);
    // Direction 1 forward, -1 back; ctl null: the control that has the focus.
    void MoveFocusNext(QWidget* ctl = nullptr, int direction = 1);
    // Scrolls the control (of a grid: the cell, col and row > 0) into the visible part of the
    // area that holds it.
    void ScrollIntoView(QWidget* ctl, int col = 0, int row = 0);
    // Keeps the grid's active cell in view as it moves (the focus is followed by the frame).
    void FollowActiveCell(SpreadGrid* grid);

    // A phrase-button pair ("文章呼出", "文章登録") for text box index: the phrases of the
    // category (1 to 18) go into the box and the box's text into the category.
    QWidget* PhraseButtons(int index, int category, TextInput* target);
    // A row of jump panels, panel i scrolling cards[i] of the area to its top.
    QWidget* JumpPanels(QScrollArea* area, std::initializer_list<Jump> jumps, const QList<QWidget*>& cards);
    QWidget* JumpPanels(QScrollArea* area, std::span<const Jump> jumps, const QList<QWidget*>& cards);

    // The open region.
    void SetOpenCode(qint32 code);
    // The neighbourhood of the code read from the card; False when it is gone.
    bool ReadJyokyo(qint32 code, ClsTTRJyokyo& rec);
    // Reads the neighbourhood of the code, lets `show` fill the sheet from it and opens it; a
    // missing neighbourhood or an error shows WarnMissing(subject) and leaves the open one open.
    void LoadJyokyo(qint32 code, const QString& subject, const std::function<void(ClsTTRJyokyo&)>& show);
    // "近隣地域：" symbol "『" kind "：" use "』".
    static QString JyokyoGuide(const ClsTTRJyokyo& rec);
    // The codes of the selected items, in list order.
    QList<qint32> SelectedCodes() const;

    dao::Database& cardDb() const;
    // The card database for the domain objects that hold it.
    dao::DatabasePtr cardDbPtr() const { return m_db; }
    // Whether values are being put into the controls; the change handlers return at once.
    bool Loading() const { return m_loading; }
    struct LoadingScope {
        explicit LoadingScope(SheetScreen& s) : screen(s) { screen.m_loading = true; }
        ~LoadingScope() { screen.m_loading = false; }
        SheetScreen& screen;
    };

    static void Warn(const QString& text);
    // Runs a step of a handler; an error shows the unexpected-error box.
    template <typename F>
    static void Trapped(F&& step)
    {
        try {
            step();
        } catch (const std::exception& error) {
            ShowError(error);
        }
    }
    static void ShowError(const std::exception& error);
    // "読み込もうとした" subject "は" CR LF "移動または削除されているため存在しません。"
    static void WarnMissing(const QString& subject);
    // "エラー番号：" number " " description with the error icon.
    static void ErrorNumberBox(const std::exception& error);

    const Setup m_setup;
    std::unique_ptr<ClsIME> m_ime;

    QSplitter* Spt = nullptr;
    QWidget* PanLeft = nullptr;
    QLabel* PanLvwTitle = nullptr;
    QPushButton* CsCmdOpen = nullptr;
    QTreeWidget* Lvw = nullptr;
    QSplitter* SptRight = nullptr; // PanRight over PanRightBottom
    QWidget* PanRight = nullptr;
    QLabel* PanRightText = nullptr;
    QWidget* PanRightBody = nullptr;
    QVBoxLayout* BodyLayout = nullptr; // rows of PanRightBody after the title and the guide
    QLabel* PanMainTitle = nullptr;
    QLabel* PanGuide = nullptr;
    QWidget* PanRightBottom = nullptr; // only with Setup::bottomPane

    bool SaveOnClose() override;
    void ReleaseOnClose() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildLeftPane();
    QWidget* buildRightPane();
    void showBody();
    void addListItem(const RegionListEntry& entry);

    struct Phrase {
        int category;
        TextInput* target;
    };
    struct JumpTarget {
        QScrollArea* area;
        QWidget* card;
    };

    dao::DatabasePtr m_db; // Terrion.MDB of the card
    qint32 m_mode = 0;
    bool m_loading = false;
    bool m_activated = false;
    QList<QWidget*> m_focusOrder;
    QMap<int, Phrase> m_phrases;
    QList<JumpTarget> m_jumps;
};
