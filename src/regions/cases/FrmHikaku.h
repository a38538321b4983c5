#pragma once
// The comparison-case screen: the cases of one kind (published land prices, base land prices,
// transaction cases or income cases) of a folder's Hikaku.MDB. A search fills the list on the
// left; the card on the right shows one case, its fields in up to three panels and its
// individual factors in a grid below, laid out for the case's region kind. New cases get their
// key from the case-number dialog; a key change in a card folder carries the card's case slots
// along, a deletion empties them. The open case is saved, whole or not at all, before anything
// leaves it.
#include "platform/database/Dao.h"
#include "screens/ClaSpread.h"
#include "screens/GuidePane.h"
#include "screens/ListPane.h"
#include "screens/ScreenForm.h"

#include <QList>
#include <QStringList>

#include <array>
#include <memory>

class ClsIME;
class ClsYouinAll;
class ComparisonCaseRecord;
class CaseListView;
class NumberInput;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTreeWidgetItem;
class TextInput;
class YouinGrid;

class FrmHikaku : public ScreenForm, public ListPane {
    Q_OBJECT
public:
    explicit FrmHikaku(QWidget* parent = nullptr);
    ~FrmHikaku() override;

    // The folder and the case kind: 1 published, 2 base, 3 transaction, 4 income.
    void Disp(QWidget* obFrm, const QString& szPath, qint32 eHikakuKbn) override;

    // A command of the menus and the toolbar, by its id.
    void TBar_ToolClick(const QString& id);

    void CmdSearch_Click();
    void CsCmdNew_Click();
    void CsCmdOpen_Click() override;
    void CsCmdImport_Click();
    // The region-kind combo's click: the case saved with the chosen kind and opened again.
    void CboChiikiKbn_Click();
    void PanJump_Click(int index);

    // Writes the open case with its factor rows, all or nothing; True when nothing is open or all
    // was written, False after No to the incomplete-date question or on an error (shown).
    bool SaveCurrent();

    // The card laid out for a case kind as Disp lays it out, for a screen built only to name its fields.
    void ArrangeFor(qint32 kind);
    // How the screen names a column of a case of its kind; UnshownColumn() for one it does not show.
    QString Caption(const QString& column) const;

    // The factor data's ChangeData: a recomputed item shows its new value.
    void pr_obYouin_ChangeData(qint32 lnTblIndex, const QString& szJyokenName, const QString& szKomokuName);

    // The F_CODE of the open case as text, "" in the guide state.
    QString OpenTag() const { return PanRight.tag(); }
    qint32 HikakuKbn() const { return m_kind; }
    ClsYouinAll& Youin() const { return *m_youin; }
    YouinGrid& Grid() const { return *m_grid; }
    ClaSpread& Spread() { return m_spd; }

protected:
    bool SaveOnClose() override;
    void ReleaseOnClose() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list side and the commands (FrmHikaku.cpp).
    QWidget* buildLeftPane();
    QWidget* buildRightPane();
    void InitCaseScreen();
    void SetupToolbar();
    void ShowGuide();
    void LoadCaseList(const QString& text);
    // The cases matching the text listed, or the empty list's picture.
    void showCaseList(const QString& text);
    QTreeWidgetItem* addListItem(const ComparisonCaseRecord& kase);
    void showListed(QTreeWidgetItem* item, const ComparisonCaseRecord& kase);
    void OpenCase(qint32 code);
    bool CheckToriJiten();
    void RenameCase();
    void DeleteCase();
    // The regions of the open card whose slots name one of the chosen cases, for the question
    // before they are deleted; each line names its case when more than one is chosen.
    QStringList caseUsers(const QList<QTreeWidgetItem*>& chosen);
    // The factor grid's height in the window places: kept whenever the card shows, applied once
    // the card first shows.
    void saveDataSplit();
    void restoreDataSplit();
    std::unique_ptr<ComparisonCaseRecord> newCase() const;
    dao::Database& hikakuDb() const;
    // Shows the case-number dialog with the record; True on OK.
    bool askNumber(ComparisonCaseRecord& kase);

    // The card and the factor pane (FrmHikakuCard.cpp).
    QWidget* buildCard();
    QWidget* buildDataPane();
    void ArrangeCard();
    void FillCardCombos();
    void BuildFocusTable();
    void RecordToCard(const ComparisonCaseRecord& kase);
    void CardToRecord(ComparisonCaseRecord& kase) const;
    void LoadYouin(ComparisonCaseRecord& kase);
    void SetupYouin();
    QString cardCaption(const QString& column) const;
    void ClearGrid();
    void LayOutGrid();
    void Cbo0_Click();
    void Chk19_Click();
    void Spd_Change(int col, int row);
    void Spd_LeaveCell(int newCol, int newRow);
    void MoveFocus(QWidget* from);
    void ScrollIntoView(QWidget* control);
    QString caseGuide(const ComparisonCaseRecord& kase) const;

    qint32 m_kind = 1;
    dao::DatabasePtr m_db;     // Hikaku.MDB of the folder
    dao::DatabasePtr m_dbCard; // Terrion.MDB, in a card folder only
    std::unique_ptr<ClsYouinAll> m_youin;
    std::unique_ptr<YouinGrid> m_grid; // the factor grid on Spd
    std::unique_ptr<ClsIME> m_ime;
    ClaSpread m_spd;
    bool m_loading = false;
    QStringList m_cardUnshown; // the case's values the card shows blank, named as the case opens
    QString m_incompleteJitenTaken; // the open case and incomplete date the user chose to save
    bool m_activated = false;
    bool m_dataSplitRestored = false; // the factor grid's stored height applied
    QList<QWidget*> m_focusTable;

    QSplitter* Spt = nullptr;
    QSplitter* SptData = nullptr;
    QLabel* PanLvwTitle = nullptr;
    QLabel* PanImportGuide = nullptr;
    QPushButton* CsCmdImport = nullptr;
    QPushButton* CsCmdNew = nullptr;
    QPushButton* CsCmdOpen = nullptr;
    TextInput* ImTxtSearchValue = nullptr;
    QPushButton* CmdSearch = nullptr;
    CaseListView* Lvw = nullptr;
    GuidePane PanRight{};
    QLabel* PanMainTitle = nullptr;
    QLabel* PanGuide = nullptr;
    std::array<QPushButton*, 2> PanJump{};
    QScrollArea* Scr = nullptr;
    std::array<QWidget*, 3> PanCard{};
    QWidget* PanData = nullptr;
    QComboBox* CboChiikiKbn = nullptr;
    SpreadGrid* Spd = nullptr;
    // The card's controls by their index; unused places stay null.
    std::array<QComboBox*, 27> Cbo{};
    std::array<TextInput*, 27> ImTxt{};
    std::array<NumberInput*, 27> ImNum{};
    QCheckBox* Chk19 = nullptr;
    QLabel* LblTateNote = nullptr; // a stored correction kind read as its default, named
};
