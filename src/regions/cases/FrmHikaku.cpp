/*
 * Runs the registration screen for four kinds of comparison case, with a searchable list on the
 * left and a card above a factor grid on the right. Disp fixes the kind and opens the databases,
 * then InitCaseScreen sets up texts, card and focus table for it. OpenCase loads a record into
 * card and factors and then tags the right pane with its code; SaveCurrent writes under that tag.
 * Opening, creating, renaming and importing save first and stop if that is refused.
 */
#include "regions/cases/FrmHikaku.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "platform/VbError.h"
#include "records/ClsTKouji.h"
#include "records/MduDBCom.h"
#include "records/MduTBL.h"
#include "records/MduValmoraCase.h"
#include "records/TableRows.h"
#include "regions/cases/CaseListView.h"
#include "regions/FrmHikakuNumber.h"
#include "regions/RegionWidgets.h"
#include "screens/ClsIME.h"
#include "screens/CommandBar.h"
#include "screens/FormDialog.h"
#include "screens/GuidePane.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"
#include "screens/MduWnd.h"
#include "screens/SplitScreen.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/MousePointer.h"
#include "widgets/NumberInput.h"
#include "widgets/ScreenFont.h"
#include "widgets/TextInput.h"
#include "youin/CaseStore.h"
#include "youin/ClsYouinAll.h"
#include "youin/grid/YouinGrid.h"
#include "youin/YouinSlots.h"
#include "widgets/TabOrder.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

const QString& kCrLf = Conventions::CrLf;

const CommandBar::Layout kBar{
    .hidden = {"ID_FILE_EXIT", "ID_DATA", "ID_HELP", "ID_TOOL", "ID_VIEW", "ID_WINDOW"},
    .disabled = {"ID_FILE_PREVIEW", "ID_FILE_PRINT", "ID_FILE_COMPACT", "ID_EDIT_COPY", "ID_EDIT_PASTE"},
    .captions = {{"ID_EDIT_RENAME", "番号の変更(&M)"}},
    .buttons = {"ID_FILE_SAVE"},
};

// The texts of one case kind.
struct KindTexts {
    const char* title;      // title panel and window caption
    const char* listTitle;  // over the list
    const char* numberHead; // list column 1
    const char* guideNoun;  // "左の" + this + "一覧より…"
    const char* importHint;
    const char* newTip;
    const char* dataName;   // in the delete question
};

// clang-format off
const KindTexts kKinds[4] = {
    {"公示地ﾃﾞｰﾀ登録", "公示地ﾃﾞｰﾀ編集", "公示地番号", "公示地の",
     "他のﾌｫﾙﾀﾞより公示地を取り込む際に取り込むときに押して下さい。",
     "新しい公示地を作成するときにｸﾘｯｸしてください。", "公示地ﾃﾞｰﾀ"},
    {"基準地ﾃﾞｰﾀ登録", "基準地ﾃﾞｰﾀ編集", "基準地番号", "基準地の",
     "他のﾌｫﾙﾀﾞより基準地を取り込む際に取り込むときに押して下さい。",
     "新しい基準地を作成するときにｸﾘｯｸしてください。", "基準地ﾃﾞｰﾀ"},
    {"取引事例ﾃﾞｰﾀ登録", "取引事例ﾃﾞｰﾀ編集", "取引事例番号", "取引事例地の",
     "他のﾌｫﾙﾀﾞより取引事例地を取り込む際に取り込むときに押して下さい。",
     "新しい取引事例地を作成するときにｸﾘｯｸしてください。", "取引事例ﾃﾞｰﾀ"},
    {"収益事例ﾃﾞｰﾀ登録", "収益還元地ﾃﾞｰﾀ編集", "収益事例番号", "収益還元地の",
     "他のﾌｫﾙﾀﾞより収益事例地を取り込む際に取り込むときに押して下さい。",
     "新しい収益事例地を作成するときにｸﾘｯｸしてください。", "収益還元地ﾃﾞｰﾀ"},
};
// clang-format on

// The entry kind of the factor data for each case kind.
constexpr std::array<qint32, 4> kDataKbn{3, 4, 5, 7};

QString tr8(const char* text)
{
    return QString::fromUtf8(text);
}

// Undoes the key that addListItem stores: "K12" loses its first character and gives 12, and "K-1",
// the key of a record without a code, gives -1.
qint32 codeOf(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::UserRole).toString().mid(1).toInt();
}

// The top-level items are walked from top to bottom, so the result follows the list's order and
// not the order of clicking. RenameCase depends on that when it takes the first one.
QList<QTreeWidgetItem*> selectedInOrder(const QTreeWidget* list)
{
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->isSelected())
            items << list->topLevelItem(i);
    }
    return items;
}

} // namespace

using namespace RegionWidgets;

FrmHikaku::FrmHikaku(QWidget* parent) : ScreenForm(parent), m_ime(std::make_unique<ClsIME>())
{
    setObjectName(QStringLiteral("FrmHikaku"));
    // The pane builders are handed over as callbacks. The lines after this one already use Spd, so
    // the grid has to exist by the time Build returns.
    Spt = SplitScreen::Build(
        this, kBar, [this](const QString& id) { TBar_ToolClick(id); }, [this] { return buildLeftPane(); },
        [this] { return buildRightPane(); }, {300, 900});

    m_ime->SetContext(this);
    m_spd.StartObject(Spd);
    m_youin = std::make_unique<ClsYouinAll>();
    m_grid = std::make_unique<YouinGrid>(*m_youin);
    // Changes reported by the factor object and edits made in the grid arrive through separate
    // handlers, this one and Spd_Change below.
    connect(m_youin.get(), &ClsYouinAll::ChangeData, this,
            [this](qint32 index, const QString& jyoken, const QString& komoku) { pr_obYouin_ChangeData(index, jyoken, komoku); });
    connect(Spd, &SpreadGrid::changed, this, [this](int col, int row) { Spd_Change(col, row); });
    connect(Spd, &SpreadGrid::leaveCell, this, [this](int, int, int newCol, int newRow) { Spd_LeaveCell(newCol, newRow); });
    // The input method is closed whenever the grid takes the focus; a card box scrolls into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now)
            return;
        // focusChanged is emitted for the whole application, so the ancestor tests are needed to
        // pick out this form's own grid and card.
        if (Spd && (now == Spd || Spd->isAncestorOf(now)))
            m_ime->SetIMEMode(false);
        else if (Scr && Scr->widget()->isAncestorOf(now))
            ScrollIntoView(now);
    });
}

// Defaulted here and not in the class, because the unique_ptr members need the complete types,
// which the includes above supply.
FrmHikaku::~FrmHikaku() = default;

QWidget* FrmHikaku::buildLeftPane()
{
    auto* left = new QWidget;
    left->setObjectName(QStringLiteral("PanLeft"));
    auto* v = new QVBoxLayout(left);
    const int inset = Twips::toPixels(45);
    v->setContentsMargins(inset, inset, inset, 0);

    PanLvwTitle = titleLabel(QStringLiteral("PanLvwTitle"), QString(), left);
    v->addWidget(PanLvwTitle);
    // The button is a reference to the member pointer, so the call itself assigns CsCmdImport and
    // the others. Without a hint a stretch fills the row and keeps the button at the left at its
    // own width.
    const auto buttonRow = [&](QPushButton*& button, const QString& name, const QString& caption, QLabel* hint) {
        button = new QPushButton(caption, left);
        button->setObjectName(name);
        button->setMinimumWidth(110);
        auto* row = new QHBoxLayout;
        row->addWidget(button);
        if (hint)
            row->addWidget(hint, 1);
        else
            row->addStretch(1);
        v->addLayout(row);
    };
    PanImportGuide = hintLabel(QStringLiteral("PanLayerListGuide(2)"), QString(), left);
    buttonRow(CsCmdImport, QStringLiteral("CsCmdImport"), QStringLiteral("ﾃﾞｰﾀ取込(&R)"), PanImportGuide);
    buttonRow(CsCmdNew, QStringLiteral("CsCmdNew"), QStringLiteral("新規作成(&N)"), nullptr);
    buttonRow(CsCmdOpen, QStringLiteral("CsCmdOpen"), QStringLiteral("開く(&O)"), nullptr);

    auto* search = new QHBoxLayout;
    ImTxtSearchValue = new TextInput(left);
    ImTxtSearchValue->setObjectName(QStringLiteral("ImTxtSearchValue"));
    ImTxtSearchValue->setMaxBytes(ClsTKouji().FieldDBLength(QStringLiteral("F_NUMBER1"))); // what it searches
    CmdSearch = new QPushButton(QStringLiteral("検索開始(&S)"), left);
    CmdSearch->setObjectName(QStringLiteral("CmdSearch"));
    CmdSearch->setToolTip(QStringLiteral("左に検索文字列を入れてこのﾎﾞﾀﾝをｸﾘｯｸしてください。"));
    search->addWidget(ImTxtSearchValue, 1);
    search->addWidget(CmdSearch);
    v->addLayout(search);

    Lvw = new CaseListView(left);
    Lvw->setObjectName(QStringLiteral("Lvw"));
    v->addWidget(Lvw, 1);

    connect(CsCmdImport, &QPushButton::clicked, this, [this] { CsCmdImport_Click(); });
    connect(CsCmdNew, &QPushButton::clicked, this, [this] { CsCmdNew_Click(); });
    connect(CmdSearch, &QPushButton::clicked, this, [this] { CmdSearch_Click(); });
    connect(ImTxtSearchValue, &TextInput::enterPressed, this, [this] { CmdSearch_Click(); });
    ConnectList(this, Lvw, CsCmdOpen, {.editMenu = true});
    return left;
}

QWidget* FrmHikaku::buildRightPane()
{
    const int inset = Twips::toPixels(45);
    PanRight = GuidePane::build(QMargins(inset, 0, inset, inset));
    QWidget* body = PanRight.body;
    QVBoxLayout* v = PanRight.bodyLayout;

    PanMainTitle = titleLabel(QStringLiteral("PanMainTitle"), QString(), body);
    PanMainTitle->setFont(Conventions::ScreenFont(14, QFont::Bold));
    v->addWidget(PanMainTitle);
    auto* bar = new QWidget(body);
    bar->setObjectName(QStringLiteral("PanBtnBar"));
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(0, 0, 0, 0);
    const QString jumps[2] = {QStringLiteral("(1)所在等情報"), QStringLiteral("(2)取引時点、価格等")};
    for (int i = 0; i < 2; ++i) {
        PanJump[i] = new QPushButton(jumps[i], bar);
        PanJump[i]->setObjectName(QStringLiteral("PanJump(%1)").arg(i));
        // A click on a jump button must not take the focus away from the box being edited;
        // PanJump_Click decides where it goes.
        PanJump[i]->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(PanJump[i]);
        connect(PanJump[i], &QPushButton::clicked, this, [this, i] { PanJump_Click(i); });
    }
    buttons->addStretch(1);
    v->addWidget(bar);
    PanGuide = hintLabel(QStringLiteral("PanGuide"), QString(), body);
    v->addWidget(PanGuide);

    // The card above, the factor pane below, the border between them movable.
    SptData = new QSplitter(Qt::Vertical, body);
    SptData->setObjectName(QStringLiteral("SptData"));
    SptData->addWidget(buildCard());
    SptData->addWidget(buildDataPane());
    SptData->setStretchFactor(0, 1);
    SptData->setStretchFactor(1, 1);
    // These are starting sizes. restoreDataSplit loads the stored height when a case is first
    // opened.
    SptData->setSizes({400, 300});
    connect(SptData, &QSplitter::splitterMoved, this, [this] { saveDataSplit(); });
    v->addWidget(SptData, 1);
    return PanRight.frame;
}

void FrmHikaku::Disp(QWidget* obFrm, const QString& szPath, qint32 eHikakuKbn)
{
    KeepOpener(obFrm, szPath);
    // The kind minus 1 indexes kKinds and kDataKbn, so a value outside 1 to 4 falls back to 1: 0
    // and 5 both become 1, while 4 stays 4.
    m_kind = eHikakuKbn >= 1 && eHikakuKbn <= 4 ? eHikakuKbn : 1;
    // Both paths compared below get a trailing separator first, so a folder written with one and
    // the same folder without it still match. On a match m_dbCard is not opened, and the code that
    // uses it has to allow for null.
    const QString folder = MduMain::AddPathSep(Folder());
    MduDBCom::OpenDB(m_db, folder + QStringLiteral("Hikaku.MDB"), false, false, true);
    // The card-storage folder has no card whose slots could follow a key change.
    if (!MduMain::SameText(folder, MduMain::AddPathSep(MduValmora::GetCardFolder())))
        MduDBCom::OpenDB(m_dbCard, folder + QStringLiteral("Terrion.MDB"), false, false, true);
    InitCaseScreen();
    ShowScreen();
}

// The kind is taken as given, without the fallback Disp has, so callers must pass 1 to 4. No
// database is opened and no screen texts are set.
void FrmHikaku::ArrangeFor(qint32 kind)
{
    m_kind = kind;
    ArrangeCard();
}

// For kind 1, F_NUMBER3 gives 公示地番号の followed by the column's own caption. F_NUMBER2 gets such a
// prefix for kinds 1 and 2; for kinds 3 and 4 it takes the card caption like the remaining
// columns.
QString FrmHikaku::Caption(const QString& column) const
{
    // a part of the case's number, as the list heads the number and the number dialog the part;
    // number 2 is no part of a transaction or income case's number
    if (column == QLatin1String("F_NUMBER3") || (m_kind <= 2 && column == QLatin1String("F_NUMBER2")))
        return QString::fromUtf8(kKinds[m_kind - 1].numberHead) + QStringLiteral("の") + newCase()->Column(column).caption;
    return cardCaption(column);
}

void FrmHikaku::InitCaseScreen()
{
    const KindTexts& texts = kKinds[m_kind - 1];
    SetupToolbar();
    PanRight.setTag(QString());
    MainFrame::SBarClear();

    Lvw->clear();
    // The second column exists for kinds 1 and 2, the same condition under which showListed fills
    // it. The two tests have to change together.
    Lvw->setHeaderLabels(m_kind <= 2 ? QStringList{tr8(texts.numberHead), QStringLiteral("価格時点")}
                                     : QStringList{tr8(texts.numberHead)});
    Lvw->setColumnWidth(0, Twips::toPixels(3000));
    Lvw->setColumnWidth(1, Twips::toPixels(2000));
    Lvw->setPicture(QStringLiteral("LvwMsg1"));

    PanMainTitle->setText(tr8(texts.title));
    PanLvwTitle->setText(tr8(texts.listTitle));
    PanImportGuide->setText(tr8(texts.importHint));
    CsCmdNew->setToolTip(tr8(texts.newTip));
    SetFolderTitle(tr8(texts.title));

    ArrangeCard();
    FillCardCombos();
    ShowGuide();
    BuildFocusTable();
    ClearGrid();
    SetupYouin();
}

void FrmHikaku::SetupToolbar()
{
    CommandBar::Reset(this, kBar);
}

void FrmHikaku::ShowGuide()
{
    PanRight.showGuide(QStringLiteral("左の") + tr8(kKinds[m_kind - 1].guideNoun)
                       + QStringLiteral("一覧より編集したい番号を選んで『開く』のﾎﾞﾀﾝを押すか") + kCrLf
                       + QStringLiteral("新しく作成する場合は『新規作成』のﾎﾞﾀﾝを押して下さい。") + kCrLf + kCrLf
                       + QStringLiteral("他のﾌｫﾙﾀﾞよりﾃﾞｰﾀを取り込む場合は『ﾃﾞｰﾀ取込』のﾎﾞﾀﾝを押して下さい。") + kCrLf);
    // There is nothing to open until a case is chosen. CsCmdNew_Click switches the button on again
    // itself once the new item is selected.
    CsCmdOpen->setEnabled(false);
}

std::unique_ptr<ComparisonCaseRecord> FrmHikaku::newCase() const
{
    // m_kind counts from 1 and the table from 0, so kind 1 asks for entry kind 3 and kind 4 for
    // entry kind 7.
    return YouinSlots::newCase(kDataKbn[m_kind - 1]);
}

// m_db is null before Disp and again after ReleaseOnClose. Code that needs the database takes it
// from here, so that state raises an error in place of a null dereference.
dao::Database& FrmHikaku::hikakuDb() const
{
    if (!m_db)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *m_db;
}

void FrmHikaku::CmdSearch_Click()
{
    // An empty text lists every case, as the list's guide says.
    trapped([this] { showCaseList(ImTxtSearchValue->text().trimmed()); });
}

void FrmHikaku::showCaseList(const QString& text)
{
    LoadCaseList(text);
    // An empty result replaces the introductory text with the one saying that nothing matched.
    Lvw->setPicture(Lvw->topLevelItemCount() > 0 ? QString() : QStringLiteral("LvwMsg2"));
}

void FrmHikaku::LoadCaseList(const QString& text)
{
    // The error is kept and shown after the inner block, when this block's status message and busy
    // cursor are gone. Rows added before the failure stay in the list.
    std::optional<VbError> failed;
    {
        const MainFrame::StatusMessage status(QStringLiteral("一覧を読み込んでいます。"));
        const BusyCursor busy;
        Lvw->clear();
        try {
            const std::unique_ptr<ComparisonCaseRecord> kase = newCase();
            // One record object serves all the hits, so addListItem has to copy the code and texts
            // into the item at once and must not keep the record.
            CaseStore::Search(hikakuDb(), *kase, text, [&] { addListItem(*kase); });
        } catch (const std::exception& error) {
            failed = MduMain::ErrorOf(error);
        }
        if (Lvw->topLevelItemCount() > 0)
            Lvw->setPicture(QString());
    }
    if (failed)
        showLoadError(*failed);
}

QTreeWidgetItem* FrmHikaku::addListItem(const ComparisonCaseRecord& kase)
{
    auto* item = new QTreeWidgetItem(Lvw);
    // codeOf strips the leading K, so the form of this key and that function have to change
    // together.
    item->setData(0, Qt::UserRole,
                  QStringLiteral("K") + QString::number(kase.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1)));
    item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    showListed(item, kase);
    return item;
}

// Writes the visible texts and leaves the key alone, which lets RenameCase refresh an existing
// item after its number has changed.
void FrmHikaku::showListed(QTreeWidgetItem* item, const ComparisonCaseRecord& kase)
{
    item->setText(0, MduValmora::CaseNumberText(kase, m_kind));
    if (m_kind <= 2)
        item->setText(1, MduTBL::FormatWareki(kase.Cell(QStringLiteral("F_JITEN"))));
}

void FrmHikaku::CsCmdOpen_Click()
{
    trapped([this] {
        const std::optional<qint32> code = SelectedCode();
        if (!code)
            return;
        const BusyCursor busy;
        PanRight.showBody();
        // This comes after showBody because it lays the body out to apply the stored height
        // exactly.
        restoreDataSplit();
        // If the save is refused or fails, the next case is not loaded, so the input of the open
        // one remains on the card.
        if (SaveCurrent())
            OpenCase(*code);
    });
}

void FrmHikaku::OpenCase(qint32 code)
{
    // The result is noted inside the block and acted on after it, once this block's status message
    // is gone. Missing means that no record was found and the card was not touched; Broken means
    // that filling had begun and the card may mix two cases.
    enum { Opened, Missing, Broken } outcome = Opened;
    {
        const MainFrame::StatusMessage status(QStringLiteral("読み込み中です・・・"));
        const BusyCursor busy;
        m_loading = true;
        PanGuide->clear();
        const std::unique_ptr<ComparisonCaseRecord> kase = newCase();
        // ReadPrimary is given just the database, so the code to look for must already be in the
        // record.
        kase->COLDATA(QStringLiteral("F_CODE"), Variant(code));
        try {
            if (!kase->ReadPrimary(hikakuDb())) {
                outcome = Missing;
            } else {
                // If RecordToCard or LoadYouin throws, this value is what remains, because the
                // catch below records nothing itself.
                outcome = Broken; // until the card and the grid hold the case
                RecordToCard(*kase);
                Spd->setRedraw(false);
                LoadYouin(*kase);
                Spd->setRedraw(true);
                // The tag comes after card and factors are both filled, because SaveCurrent writes
                // whatever they hold to the case the tag names.
                PanRight.setTag(QString::number(code));
                outcome = Opened;
            }
        } catch (const std::exception&) {
        }
        // This is also reached after a throw in the try block, so neither the loading flag nor the
        // suspended redraw outlasts a failed load.
        m_loading = false;
        Spd->setRedraw(true);
    }
    if (outcome == Opened) {
        // Whatever the panes' sizes, the case starts at its first box, in view.
        if (QWidget* first = m_focusTable.value(0)) {
            ScrollIntoView(first);
            MduMain::SetFocusSafe(this, first);
        }
        return;
    }
    // A card half filled with another case must not be saved under the tag of the one before.
    if (outcome == Broken || OpenTag().isEmpty())
        ShowGuide();
    // After Missing with another case open, the guide is not shown: that case keeps its card and
    // tag, and the user just gets this warning.
    warn(QStringLiteral("読み込もうとした番号は") + kCrLf + QStringLiteral("移動または削除されているため存在しません。"));
}

// Kinds 1 and 2 pass unchecked. For the others an error from DatePartsError is shown, the focus
// goes to the day box and the save is refused. A date without an error that lacks the era or has a
// part equal to 0 may still be saved after a Yes.
bool FrmHikaku::CheckToriJiten()
{
    if (m_kind <= 2)
        return true;
    const auto part = [](const NumberInput* box) { return qRound(MduMain::NullToZero(box->value()).toDouble()); };
    const QString era = Cbo[10]->currentIndex() < 0 ? QString() : MduMain::CboSelText(Cbo[10]);
    const int year = part(ImNum[11]), month = part(ImNum[12]), day = part(ImNum[13]);
    const QString error = MduTBL::DatePartsError(era, year, month, day);
    if (error.isEmpty()) {
        if (!era.isEmpty() && year != 0 && month != 0 && day != 0)
            return true;
        // Asked once for the case and date: a Yes holds until the date changes.
        const QString taken = QStringLiteral("%1:%2/%3/%4/%5").arg(OpenTag(), era).arg(year).arg(month).arg(day);
        // With tag 7, era 令和, year 5, month 4 and day 0 the key is "7:令和/5/4/0". Saving again with
        // the same values matches and asks nothing; changing the month to 6 gives another key and
        // a new question.
        if (taken == m_incompleteJitenTaken)
            return true;
        if (!confirmed(QStringLiteral("取引時点の入力が完全ではありませんが保存しますか？")))
            return false;
        m_incompleteJitenTaken = taken;
        return true;
    }
    warn(error);
    MduMain::SetFocusSafe(this, ImNum[13]);
    return false;
}

// False means that the user or an error stopped the save, and callers then drop their own action.
// With no case open there is nothing to write and the answer is true.
bool FrmHikaku::SaveCurrent()
{
    const QString tag = OpenTag();
    if (tag.isEmpty())
        return true;
    try {
        if (!CheckToriJiten())
            return false;
        // The busy cursor starts after the date check, so it does not cover the question or
        // warning that check may show.
        const BusyCursor busy;
        const std::unique_ptr<ComparisonCaseRecord> kase = newCase();
        // A case that is gone meanwhile has nothing left to write to.
        const bool saved = CaseStore::Save(hikakuDb(), *m_youin, *kase, tag.toInt(), [&] { CardToRecord(*kase); });
        // the building-attached kind written is read as stored: its note is done with
        if (saved && kase->TateKbnOf(QString()).note.isEmpty())
            LblTateNote->hide();
        // A case that Save reports as gone also ends here with true, so it does not block the
        // caller's next step.
        return true;
    } catch (const std::exception& error) {
        showUnexpected(error);
        return false;
    }
}

bool FrmHikaku::askNumber(ComparisonCaseRecord& kase)
{
    // The result starts at a value that counts as not accepted, so a dialog that never opens has
    // the same effect as a cancelled one. Just 1 lets the caller go on, and it then stores the
    // record the dialog was given.
    int result = 2;
    MduMain::ShowFormByName<FrmHikakuNumber>(QStringLiteral("FrmHikakuNumber"), [&](FrmHikakuNumber& dialog) {
        result = dialog.Disp(kase, Folder(), m_kind);
    });
    return result == 1;
}

void FrmHikaku::CsCmdNew_Click()
{
    trapped([this] {
        if (!SaveCurrent())
            return;
        const std::unique_ptr<ComparisonCaseRecord> kase = newCase();
        kase->Clear();
        if (!askNumber(*kase))
            return;
        // The row is inserted after the number is accepted, so cancelling leaves neither a record
        // nor a list item behind.
        insertNewRow(hikakuDb(), *kase);

        // The open command below works on the selected code, so the new item has to be the sole
        // selection before it is called.
        Lvw->clearSelection();
        QTreeWidgetItem* item = addListItem(*kase);
        item->setSelected(true);
        Lvw->scrollToItem(item);
        Lvw->setPicture(QString());
        CsCmdOpen->setEnabled(true);
        CsCmdOpen_Click();
    });
}

void FrmHikaku::RenameCase()
{
    if (!SaveCurrent())
        return;
    const QList<QTreeWidgetItem*> chosen = selectedInOrder(Lvw);
    if (chosen.isEmpty())
        return;
    // With several cases selected, the topmost one is renamed and the others are left as they are.
    QTreeWidgetItem* item = chosen.first();
    const std::unique_ptr<ComparisonCaseRecord> kase = newCase();
    kase->Clear();
    kase->COLDATA(QStringLiteral("F_CODE"), Variant(codeOf(item)));
    if (!kase->ReadPrimary(hikakuDb()))
        return;
    // The old key is taken before the dialog gets the record, because the dialog can change the
    // number in it and Rename needs the key from before as well.
    const CaseStore::CaseKey old = CaseStore::CaseKey::of(*kase);
    if (!askNumber(*kase))
        return;
    // When Rename returns false the item keeps its old text, so the list does not show a number
    // that was not taken over.
    if (!CaseStore::Rename(hikakuDb(), m_dbCard.get(), *kase, m_kind, old))
        return;
    showListed(item, *kase);
    Lvw->setPicture(QString());
}

QStringList FrmHikaku::caseUsers(const QList<QTreeWidgetItem*>& chosen)
{
    QStringList users;
    if (!m_dbCard)
        return users; // the card-storage folder: no card's regions
    for (const QTreeWidgetItem* item : chosen) {
        const std::unique_ptr<ComparisonCaseRecord> kase = newCase();
        kase->COLDATA(QStringLiteral("F_CODE"), Variant(codeOf(item)));
        // A case no longer in the database has no users to report and does not stop the check of
        // the others.
        if (!kase->ReadPrimary(hikakuDb()))
            continue;
        // With several cases chosen each user is led by its case's list text, so users P and Q of
        // a case listed as 5-1 become "5-1：P" and "5-1：Q". With one case chosen the names stand
        // alone.
        for (const QString& user : CaseStore::Users(*m_dbCard, m_kind, *kase))
            users << (chosen.size() > 1 ? item->text(0) + QStringLiteral("：") + user : user);
    }
    return users;
}

void FrmHikaku::DeleteCase()
{
    const QList<QTreeWidgetItem*> chosen = selectedInOrder(Lvw);
    const qsizetype n = chosen.size();
    if (n == 0) {
        warn(QStringLiteral("削除対象が選択されてません。"));
        return;
    }
    const QString tag = OpenTag();
    const bool openChosen = !tag.isEmpty() && std::any_of(chosen.begin(), chosen.end(), [&](const QTreeWidgetItem* item) {
        return codeOf(item) == tag.toInt();
    });
    // Input for a case about to be deleted is not worth saving, so the save is skipped when the
    // open case is among those chosen. Otherwise it has to succeed first, because the guide
    // replaces the card at the end of a confirmed deletion.
    if (!openChosen && !SaveCurrent())
        return;
    QString question = QStringLiteral("選択された") + QString::number(n) + QStringLiteral("件の") + tr8(kKinds[m_kind - 1].dataName)
                       + QStringLiteral("を削除します。") + kCrLf;
    if (const QStringList users = caseUsers(chosen); !users.isEmpty())
        question += QStringLiteral("次の地域が使用しています。削除するとこれらの地域の事例と符号は空になります。") + kCrLf
                    + QStringLiteral("　") + users.join(kCrLf + QStringLiteral("　")) + kCrLf;
    if (!confirmed(question + QStringLiteral("よろしいですか？")))
        return;
    MainFrame::SBarClear();
    dao::Database& db = hikakuDb();
    qsizetype deleted = 0;
    for (qsizetype k = 0; k < n; ++k) {
        // A case that could not be deleted stays listed and is not counted.
        if (CaseStore::Delete(db, m_dbCard.get(), m_kind, codeOf(chosen[k]))) {
            // Deleting the item also takes it out of the tree. Its pointer in chosen is dangling
            // from here on, which is harmless because the loop visits each index once and codeOf
            // has already read the key.
            delete chosen[k];
            ++deleted;
        }
        // The bar counts cases handled, not cases deleted: with three chosen and one refused it
        // still runs to 3/3, while the closing message reports 2.
        MainFrame::SBarMsg(QString::number(k + 1) + QLatin1Char('/') + QString::number(n));
    }
    MainFrame::SBarClear();
    MessageService::show(QString::number(deleted) + QStringLiteral("件のﾃﾞｰﾀを削除しました。"), AppPaths::programName(),
                         MessageIcon::Information);
    ShowGuide();
}

void FrmHikaku::CsCmdImport_Click()
{
    trapped([this] {
        if (!SaveCurrent())
            return;
        // The wizard is found by its name; until it is built the registry says so.
        if (!MduMain::ShowFormByName<QWidget>(QStringLiteral("FrmWizHikakuImport"), [&](QWidget& wizard) {
                // The wizard is known here just as a QWidget, so Disp is called by name at run
                // time. It must be invokable and take a QString and an int in this order, which
                // the compiler does not check.
                QMetaObject::invokeMethod(&wizard, "Disp", Q_ARG(QString, Folder()), Q_ARG(int, m_kind));
            }))
            return;
        Lvw->clear();
        ShowGuide();
        // the list shows the imported cases at once, under the present search text
        showCaseList(ImTxtSearchValue->text().trimmed());
    });
}

void FrmHikaku::TBar_ToolClick(const QString& id)
{
    // RenameCase and DeleteCase have no error handling of their own and rely on this guard to show
    // what they throw.
    trapped([&] {
        if (HandleProtocolCommand(id))
            return;
        // The screen's own commands are tested before the selection commands. A menu heading is
        // passed over silently, and an id that nothing here recognises is reported.
        if (id == QLatin1String("ID_FILE_SAVE"))
            SaveCurrent();
        else if (id == QLatin1String("ID_EDIT_CUT"))
            DeleteCase();
        else if (id == QLatin1String("ID_EDIT_RENAME"))
            RenameCase();
        else if (!HandleSelectCommand(id) && !CommandBar::IsMenuHeading(kBar, id))
            ShowUnhandledCommand(id);
    });
}

void FrmHikaku::showEvent(QShowEvent* event)
{
    ScreenForm::showEvent(event);
    // A form can be shown repeatedly, and this setup belongs to the first time. Running it again
    // would replace a pane width changed since then with the stored one.
    if (m_activated)
        return;
    m_activated = true;
    TabOrder::followLayout(this);
    MduWnd::LoadPaneWidth(this, Spt, MduWnd::SplitterPane, 0);
}

// The factor grid's height is kept while the card shows (pane 1 of SptData), so that a screen
// closed in the guide state, its card never laid out, keeps the last one.
void FrmHikaku::saveDataSplit()
{
    if (SptData->isVisible())
        MduWnd::SavePaneHeight(this, SptData, MduWnd::SplitterPane, 1);
}

void FrmHikaku::restoreDataSplit()
{
    // exchange returns the old flag and sets it in one step, so the height is loaded for the first
    // case opened and later ones keep the border where the user has moved it.
    if (std::exchange(m_dataSplitRestored, true))
        return;
    if (QLayout* layout = PanRight.body->layout())
        layout->activate(); // the card laid out at its height, so the stored height is exact
    MduWnd::LoadPaneHeight(this, SptData, MduWnd::SplitterPane, 1);
}

bool FrmHikaku::SaveOnClose()
{
    return SaveCurrent();
}

void FrmHikaku::ReleaseOnClose()
{
    m_ime->ReleaseContext();
    m_spd.EndObject();
    // m_grid was constructed from *m_youin, so it is destroyed first, while the factor object
    // still exists.
    m_grid.reset();
    m_youin.reset();
    // Either handle may be null, the card database being left unopened for the card-storage
    // folder, so each is tested before it is closed.
    for (dao::DatabasePtr* db : {&m_db, &m_dbCard}) {
        if (*db)
            MduDBCom::CloseDB(*db, true);
        db->reset();
    }
    m_focusTable.clear();
    MduWnd::SavePaneWidth(this, Spt, MduWnd::SplitterPane, 0);
    saveDataSplit();
}
