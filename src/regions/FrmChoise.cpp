/*
 * Ties comparable cases to the slots of a region, either a neighbourhood or a similar region. The
 * left pane lists the regions of the chosen kind; opening one reads its record into m_region, and
 * ShowSlots looks up each slot's case in Hikaku.MDB to fill the boxes on the right. Choosing and
 * releasing cases work on m_region in memory, and typed symbols are gathered from their boxes just
 * before a save or the selection dialog. SaveCurrent writes the record back before another region
 * or kind is loaded, on the save command and on closing.
 */
#include "regions/FrmChoise.h"

#include "foundation/MduMain.h"
#include "foundation/StoredNumber.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "platform/VbError.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRTitle.h"
#include "records/MduDBCom.h"
#include "records/MduValmoraCase.h"
#include "records/RegionList.h"
#include "records/TableRows.h"
#include "regions/FrmHikakuSelect.h"
#include "regions/RegionScreen.h"
#include "regions/RegionWidgets.h"
#include "screens/CommandBar.h"
#include "screens/FormDialog.h"
#include "screens/GuidePane.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"
#include "screens/MduWnd.h"
#include "screens/SplitScreen.h"
#include "widgets/MousePointer.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"
#include "widgets/TabOrder.h"
#include "youin/YouinSlots.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// These two texts are both the entries of the combo box and the values kept in its Tag, so
// neighbourhoods() and ApplyKind compare against the same strings the user picks.
const QString kRuiji = QStringLiteral("類似地域");
const QString kJyokyo = QStringLiteral("近隣地域");

// clang-format off
const CommandBar::Layout kBar{
    .base = &RegionScreen::kBaseBar,
    .hidden = {"ID_EDIT"},
    .disabled = {"ID_EDIT_COPY", "ID_EDIT_PASTE", "ID_EDIT_CUT"},
    .extraMenus = {{"ID_KAIJYO", "解除", false, {
        {"ID_KAIJYO_JIREI1", "事例1解除"}, {"ID_KAIJYO_JIREI2", "事例2解除"}, {"ID_KAIJYO_JIREI3", "事例3解除"},
        {"ID_KAIJYO_JIREI4", "事例4解除"}, {"ID_KAIJYO_JIREI5", "事例5解除"},
        {"ID_KAIJYO_JIREI6", "事例6解除", false}, {"ID_KAIJYO_JIREI7", "事例7解除", false},
        {"ID_KAIJYO_KOUJI", "公示地解除"}, {"ID_KAIJYO_KIJUN", "基準地解除"},
        {"ID_KAIJYO_SHUEKI1", "収益1解除"}, {"ID_KAIJYO_SHUEKI2", "収益2解除"}, {"ID_KAIJYO_SHUEKI3", "収益3解除"},
        {"ID_KAIJYO_SHUEKI4", "収益4解除"}, {"ID_KAIJYO_SHUEKI5", "収益5解除"}}}},
};
// clang-format on

// The release command of each slot, in slot order.
const char* const kRelease[FrmChoise::SlotCount] = {
    "ID_KAIJYO_JIREI1", "ID_KAIJYO_JIREI2",  "ID_KAIJYO_JIREI3",  "ID_KAIJYO_JIREI4",  "ID_KAIJYO_JIREI5",  "ID_KAIJYO_KOUJI",
    "ID_KAIJYO_KIJUN",  "ID_KAIJYO_SHUEKI1", "ID_KAIJYO_SHUEKI2", "ID_KAIJYO_SHUEKI3", "ID_KAIJYO_SHUEKI4", "ID_KAIJYO_SHUEKI5",
};

// The screen counts slots from 0 and YouinSlots from 1, so slot 0 here asks for slot 1 there. The
// result is dereferenced at once: pass only 0 to SlotCount - 1.
const YouinSlots::Slot& slotAt(int slot) { return *YouinSlots::slot(slot + 1); }

// The boxes of one slot's line on the card.
struct SlotRow {
    QLabel* label;
    TextInput* no;
    NumberInput* price;
    TextInput* symbol;
};

// A text, or a symbol kept as a figure (blank where it holds none).
QString text(const RecordBase& rec, const QString& name)
{
    return rec.Cell(name).Symbol().value.value_or(QString());
}

// A region's kind; -1 where it holds none.
qint32 regionKind(const RecordBase& rec)
{
    return rec.Cell(QStringLiteral("F_CHIIKI_KBN")).Key().value.value_or(-1);
}

// A part of a slot's key that names no case, named in `unshown` by its caption; none where `why` is "".
void unshownPart(const StoredCell& cell, const QString& why, QStringList& unshown)
{
    if (!why.isEmpty())
        unshown << cell.Unshown(FrmChoise::CaptionOf(cell.Column().fieldName), why);
}

// The screen's title before its folder's, and the header of the slots' case numbers.
const QString kChoiceTitle = QStringLiteral("公示地・基準地・取引事例・収益還元地の選択");
const QString kCaseNumberHeader = QStringLiteral("事例・公・基準地番号");
// A slot's date, which picks its case among those of one number.
const QString kDateCaption = QStringLiteral("時点");

} // namespace

using namespace RegionWidgets;

FrmChoise::FrmChoise(QWidget* parent) : ScreenForm(parent)
{
    setObjectName(QStringLiteral("FrmChoise"));
    Spt = SplitScreen::Build(
        this, kBar, [this](const QString& id) { TBar_ToolClick(id); }, [this] { return buildLeftPane(); },
        [this] { return buildRightPane(); }, {300, 900});
}

FrmChoise::~FrmChoise() = default;

QWidget* FrmChoise::buildLeftPane()
{
    auto* left = new QWidget;
    left->setObjectName(QStringLiteral("PanLeft"));
    auto* v = new QVBoxLayout(left);
    const int inset = Twips::toPixels(45);
    v->setContentsMargins(inset, inset, inset, 0);

    Cbo = new QComboBox(left);
    Cbo->setObjectName(QStringLiteral("Cbo"));
    v->addWidget(Cbo);
    auto* row = new QHBoxLayout;
    CsCmdOpen = new QPushButton(QStringLiteral("開く(&O)"), left);
    CsCmdOpen->setObjectName(QStringLiteral("CsCmdOpen"));
    CsCmdOpen->setMinimumWidth(110);
    row->addWidget(CsCmdOpen);
    row->addWidget(hintLabel(QStringLiteral("PanOpenGuide"), QStringLiteral("編集したい地域の符号をｸﾘｯｸした後押してください"),
                             left),
                   1);
    v->addLayout(row);
    v->addWidget(titleLabel(QStringLiteral("PanLvwTitle"), QStringLiteral("編集"), left));

    Lvw = new QTreeWidget(left);
    Lvw->setObjectName(QStringLiteral("Lvw"));
    // The list keeps its order: a header click sorts nothing.
    Lvw->setSortingEnabled(false);
    v->addWidget(Lvw, 1);

    // activated fires for a choice by the user, not for setCurrentIndex, which is why InitScreen
    // calls Cbo_Click itself after filling the box.
    connect(Cbo, &QComboBox::activated, this, [this] { Cbo_Click(); });
    ConnectList(this, Lvw, CsCmdOpen, {.sortable = false, .editMenu = true});
    return left;
}

QWidget* FrmChoise::buildRightPane()
{
    PanRight = GuidePane::build(QMargins(0, 0, 0, 0));
    QWidget* body = PanRight.body;
    QVBoxLayout* v = PanRight.bodyLayout;

    PanMainTitle = titleLabel(QStringLiteral("PanMainTitle"), QStringLiteral("公示地・基準地・取引事例・収益還元地選択"),
                              body);
    QFont big = PanMainTitle->font();
    big.setPointSize(14);
    big.setBold(true);
    PanMainTitle->setFont(big);
    v->addWidget(PanMainTitle);
    PanGuide = hintLabel(QStringLiteral("PanGuide"), QString(), body);
    v->addWidget(PanGuide);

    VsVp = new QScrollArea(body);
    VsVp->setObjectName(QStringLiteral("VsVp"));
    VsVp->setFrameShape(QFrame::NoFrame);
    VsVp->setWidgetResizable(true);
    PanHead = buildSlotPanel();
    VsVp->setWidget(PanHead);
    v->addWidget(VsVp, 1);
    return PanRight.frame;
}

QString FrmChoise::Title()
{
    return kChoiceTitle;
}

// Names a slot's number or date column for messages by searching the slots for the one that owns
// it. A column that is neither, such as a symbol column, gives an empty text.
QString FrmChoise::CaptionOf(const QString& column)
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        const YouinSlots::Slot& s = slotAt(slot);
        if (column == s.no2 || column == s.no3) {
            const QString number = s.caption + QStringLiteral("の") + kCaseNumberHeader;
            // a number of two number parts names each by the caption its case's number dialog gives it
            if (s.no2.isEmpty())
                return number;
            // The record is made just to be asked for its caption; nothing is read from a
            // database. The slot's no2 corresponds to the case's F_NUMBER2 and its no3 to
            // F_NUMBER3, the same pairing ShowSlots uses for the look-up.
            return number + QStringLiteral("の")
                   + YouinSlots::newCase(s.dataKbn)->Column(column == s.no2 ? QStringLiteral("F_NUMBER2") : QStringLiteral("F_NUMBER3")).caption;
        }
        if (column == s.jiten)
            return s.caption + QStringLiteral("の") + kDateCaption;
    }
    return QString();
}

// Builds the slot table and fills m_number, m_price and m_symbol, which the clearing, showing and
// saving methods index without a null check. It must therefore have run before InitScreen.
QWidget* FrmChoise::buildSlotPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("PanHead"));
    auto* v = new QVBoxLayout(panel);
    const int inset = Twips::toPixels(45);
    v->setContentsMargins(inset, inset, inset, inset);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    grid->addWidget(titleLabel(QStringLiteral("LblNumber"), kCaseNumberHeader, panel), 0, 1);
    grid->addWidget(titleLabel(QStringLiteral("LblPrice"), QStringLiteral("価格"), panel), 0, 2);
    grid->addWidget(titleLabel(QStringLiteral("LblSymbol"), QStringLiteral("符号"), panel), 0, 3);

    // Makes one line of the table and hands its boxes back. The suffix goes into the object names,
    // "(0)" for the first slot, so that the boxes of different lines stay distinct. Number and
    // price are read-only; the symbol is the one box the user types in.
    const auto addRow = [&](int row, const QString& caption, const QString& suffix) {
        auto* label = new QLabel(caption, panel);
        label->setObjectName(QStringLiteral("LblSlot") + suffix);
        auto* no = new TextInput(panel);
        no->setObjectName(QStringLiteral("ImTxtNo") + suffix);
        no->setReadOnly(true);
        no->setFixedWidth(150);
        auto* price = new NumberInput(NumberUnit::YenPerSquareMetre, panel); // a case's price, as its card reads it
        price->setObjectName(QStringLiteral("ImNum") + suffix);
        price->setDecimals(0);
        price->setRange(-999999999, 999999999);
        price->setDisplayFormat(QStringLiteral("###,###,##0"));
        price->setAlignment(Qt::AlignRight);
        price->setReadOnly(true);
        price->setFixedWidth(100);
        auto* symbol = new TextInput(panel);
        symbol->setObjectName(QStringLiteral("ImTxtFugou") + suffix);
        symbol->setFixedWidth(100);
        grid->addWidget(label, row, 0);
        grid->addWidget(no, row, 1);
        auto* priced = new QHBoxLayout;
        priced->setSpacing(2);
        priced->addWidget(price);
        priced->addWidget(price->unitLabel(panel));
        grid->addLayout(priced, row, 2);
        grid->addWidget(symbol, row, 3);
        return SlotRow{label, no, price, symbol};
    };
    for (int slot = 0; slot < SlotCount; ++slot) {
        const QString suffix = QStringLiteral("(%1)").arg(slot);
        // Grid row 0 holds the headings, so slot 0 stands in row 1.
        const SlotRow row = addRow(slot + 1, slotAt(slot).caption, suffix);
        m_number[slot] = row.no;
        m_price[slot] = row.price;
        m_symbol[slot] = row.symbol;
        // The slot columns of similar regions are those of neighbourhoods.
        row.symbol->setMaxBytes(ClsTTRJyokyo().FieldDBLength(slotAt(slot).fugou));
        connect(row.no, &TextInput::enterPressed, this, [this, box = row.no] { MoveFocus(box); });
        connect(row.price, &NumberInput::enterPressed, this, [this, box = row.price] { MoveFocus(box); });
        connect(row.symbol, &TextInput::enterPressed, this, [this, box = row.symbol] { MoveFocus(box); });
    }
    // Two further transaction rows of the panel's design; never shown.
    for (int extra : {6, 7}) {
        // With extra 6 and 7 the rows are SlotCount + 1 and SlotCount + 2, just below the last
        // slot. Adding the digit to 0xFF10, the full-width zero, gives the full-width ６ and ７ of
        // the captions.
        auto [label, no, price, symbol] =
            addRow(SlotCount + extra - 5, QStringLiteral("取引事例－") + QChar(0xFF10 + extra), QStringLiteral("(x%1)").arg(extra));
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(no), static_cast<QWidget*>(price),
                           static_cast<QWidget*>(symbol)})
            w->hide();
        // addRow does not hand back the unit label, so it is found by its buddy, the price box;
        // left visible it would stand alone in an otherwise hidden row.
        for (QLabel* unit : panel->findChildren<QLabel*>()) {
            if (unit->buddy() == price)
                unit->hide();
        }
    }
    grid->setColumnStretch(4, 1);
    v->addLayout(grid);

    auto* buttons = new QGridLayout;
    CsCmdConnect = new QPushButton(QStringLiteral("選択(&S)..."), panel);
    CsCmdConnect->setObjectName(QStringLiteral("CsCmdConnect"));
    CsCmdDisConnect = new QPushButton(QStringLiteral("選択解除(&D)..."), panel);
    CsCmdDisConnect->setObjectName(QStringLiteral("CsCmdDisConnect"));
    for (QPushButton* b : {CsCmdConnect, CsCmdDisConnect})
        b->setMinimumWidth(130);
    buttons->addWidget(CsCmdConnect, 0, 0);
    buttons->addWidget(hintLabel(QStringLiteral("PanConnectGuide"),
                                 QStringLiteral("対象の符号との関連付けを行う時にはこのﾎﾞﾀﾝを押してください。"), panel),
                       0, 1);
    buttons->addWidget(CsCmdDisConnect, 1, 0);
    buttons->addWidget(hintLabel(QStringLiteral("PanDisConnectGuide"),
                                 QStringLiteral("関連付けを解除する場合はこのﾎﾞﾀﾝを押して下さい。"), panel),
                       1, 1);
    buttons->setColumnStretch(1, 1);
    v->addLayout(buttons);
    v->addWidget(hintLabel(QStringLiteral("PanFugouGuide"),
                           QStringLiteral("符号は印刷時に使用します。例えば『A』と入力すると『取-A』や『取引事例地-A』"
                                          "といった形で印字されます。"),
                           panel));
    PanWarning = hintLabel(QStringLiteral("PanWarning"), QStringLiteral("近隣地域と連結した場合は地域格差の算定は行えません。"),
                           panel);
    PanWarning->setStyleSheet(QStringLiteral("color: red;"));
    v->addWidget(PanWarning);
    v->addStretch(1);

    connect(CsCmdConnect, &QPushButton::clicked, this, [this] { CsCmdConnect_Click(); });
    connect(CsCmdDisConnect, &QPushButton::clicked, this, [this] { CsCmdDisConnect_Click(); });
    return panel;
}

// Both databases are opened before InitScreen, because that already loads the region list through
// cardDb(). Opening a region later needs the cases in m_dbHikaku as well.
void FrmChoise::Disp(QWidget* obFrm, const QString& szPath, qint32)
{
    trapped([&] {
        KeepOpener(obFrm, szPath);
        SetFolderTitle(kChoiceTitle + QLatin1Char(':'));
        const QString folder = MduMain::AddPathSep(Folder());
        MduDBCom::OpenDB(m_db, folder + QStringLiteral("Terrion.MDB"), false, false, true);
        MduDBCom::OpenDB(m_dbHikaku, folder + QStringLiteral("Hikaku.MDB"), false, false, true);
        InitScreen();
        ShowScreen();
    });
}

dao::Database& FrmChoise::cardDb() const
{
    // Without an open card database this throws instead of dereferencing an empty handle, so
    // callers get an exception they can report.
    if (!m_db)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *m_db;
}

void FrmChoise::InitScreen()
{
    // Dropping the record first matters: Cbo_Click below leads to SaveCurrent, which with no
    // record returns at once instead of writing a region left from before.
    m_region.reset();
    SetupToolbar();
    ClearSlotBoxes();
    PanRight.setTag(QString());
    MainFrame::SBarClear();

    // ApplyKind does nothing when the kind equals the Tag. Emptying it makes the first choice
    // count as a change, so the list is read even if the same kind was shown before.
    Cbo->setProperty("Tag", QString());
    Cbo->clear();
    Cbo->addItems({kRuiji, kJyokyo});
    Cbo->setCurrentIndex(0);
    Cbo_Click();

    PanRight.body->hide();
    CsCmdOpen->setEnabled(false);
    VsVp->horizontalScrollBar()->setValue(0);
    VsVp->verticalScrollBar()->setValue(0);
    PanHead->move(0, 0);

    // The order in which Enter moves through the boxes: number and price of slot 0, number and
    // price of slot 1 and so on, then the symbols of all slots from top to bottom.
    m_focusTable.clear();
    for (int slot = 0; slot < SlotCount; ++slot)
        m_focusTable << m_number[slot] << m_price[slot];
    for (int slot = 0; slot < SlotCount; ++slot)
        m_focusTable << m_symbol[slot];
}

void FrmChoise::SetupToolbar()
{
    CommandBar::Reset(this, kBar);
}

// Reads the Tag rather than the box's current text: while ApplyKind saves the old region the box
// already shows the new kind, but the open record is still of the old one.
bool FrmChoise::neighbourhoods() const
{
    return Cbo->property("Tag").toString() == kJyokyo;
}

// The kind of record follows the Tag, so the Tag must be set before this is called for a new kind;
// OpenRegion's casts rely on the same agreement.
std::unique_ptr<CaseSlotRecord> FrmChoise::newRegion() const
{
    if (neighbourhoods())
        return std::make_unique<ClsTTRJyokyo>();
    return std::make_unique<ClsTTRRuiji>();
}

void FrmChoise::Cbo_Click()
{
    trapped([this] {
        if (Cbo->currentIndex() < 0)
            return;
        ApplyKind(Cbo->currentText());
    });
}

void FrmChoise::ApplyKind(const QString& kind)
{
    if (kind == Cbo->property("Tag").toString())
        return;
    // Saving comes before the Tag, the list and m_region change, since the record to write still
    // belongs to the kind being left and a failed save looks for its row in the old list.
    SaveCurrent();

    const bool jyokyo = kind == kJyokyo;
    Lvw->clear();
    Lvw->setHeaderLabels({jyokyo ? QStringLiteral("近隣地域符号") : QStringLiteral("類似地域符号"), QStringLiteral("標準地符号"),
                          QStringLiteral("地域名"), QStringLiteral("用途名")});
    Lvw->headerItem()->setIcon(0, style()->standardIcon(QStyle::SP_ArrowUp));
    for (const auto& [col, twips] : {std::pair{0, 2000}, {1, 1500}, {2, 2000}, {3, 2000}})
        Lvw->setColumnWidth(col, Twips::toPixels(twips));
    Cbo->setProperty("Tag", kind);
    // From here m_region is a blank record of the new kind, not null, so a non-null m_region alone
    // does not mean that a region has been opened.
    m_region = newRegion();
    PanWarning->setVisible(jyokyo);

    ShowGuide(QStringLiteral("左の")
              + (jyokyo ? QStringLiteral("近隣地域の一覧より編集したい近隣地域") : QStringLiteral("類似地域の一覧より編集したい類似地域"))
              + QStringLiteral("を選んで『開く』のﾎﾞﾀﾝを押して下さい。") + Conventions::CrLf);
    LoadRegionList();
}

void FrmChoise::ShowGuide(const QString& guide)
{
    PanRight.showGuide(guide);
    CsCmdOpen->setEnabled(false);
}

// Fills the list from the card database for the kind in the Tag. Errors are caught here and shown
// as a load error, so ApplyKind carries on with whatever lines were added before.
void FrmChoise::LoadRegionList()
{
    const QString kind = Cbo->property("Tag").toString();
    const bool jyokyo = kind == kJyokyo;
    const MainFrame::StatusMessage status(jyokyo ? QStringLiteral("近隣地域の符号の一覧を読み込んでいます。")
                                                 : QStringLiteral("類似地域の符号の一覧を読み込んでいます。"));
    Lvw->setProperty("Tag", kind);
    try {
        const QList<RegionListEntry> entries = ReadRegionList(cardDb(), jyokyo);
        for (const RegionListEntry& entry : entries) {
            auto* item = new QTreeWidgetItem(Lvw);
            // SaveCurrent finds a region's line again by this key, which it expects to be "K"
            // followed by the code: "K12" for code 12.
            item->setData(0, Qt::UserRole, entry.itemKey());
            item->setDisabled(!entry.code); // a line whose code cannot be read opens nothing
            item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
            item->setText(0, entry.fugou);
            item->setText(1, entry.hyojunFugou);
            item->setText(2, entry.kindName());
            item->setText(3, entry.youtoName);
        }
        // Asked after the lines are in place, so the user sees the list the warning is about. An
        // empty note means no warning.
        if (const QString note = RegionListNote(entries, jyokyo ? QStringLiteral("近隣地域") : QStringLiteral("類似地域"));
            !note.isEmpty())
            RegionWidgets::warn(note);
    } catch (const std::exception& error) {
        showLoadError(MduMain::ErrorOf(error));
    }
}

// Offers the command to each handler in turn and stops at the first that takes it: the common
// protocol commands, saving, the selection commands, then the release commands of the slots.
void FrmChoise::TBar_ToolClick(const QString& id)
{
    trapped([&] {
        if (HandleProtocolCommand(id))
            return;
        if (id == QLatin1String("ID_FILE_SAVE")) {
            SaveCurrent();
            return;
        }
        if (HandleSelectCommand(id))
            return;
        // kRelease is in slot order, so the index of the matching name is the slot itself:
        // ID_KAIJYO_KOUJI stands at index 5 and releases slot 5.
        for (int slot = 0; slot < SlotCount; ++slot) {
            if (id == QLatin1String(kRelease[slot]))
                return ReleaseSlot(slot);
        }
        // A click on a menu's own heading also arrives here and needs no action; any other id left
        // over is reported.
        if (!CommandBar::IsMenuHeading(kBar, id))
            ShowUnhandledCommand(id);
    });
}

void FrmChoise::CsCmdOpen_Click()
{
    trapped([this] {
        // The code is taken before SaveCurrent, which on failure moves the list's selection back
        // to the region that could not be saved.
        const std::optional<qint32> code = SelectedCode();
        if (!code)
            return;
        const BusyCursor busy;
        PanRight.showBody();
        // The open region must be stored before OpenRegion replaces m_region. If that fails, the
        // new region is not opened and the unsaved edits remain in memory.
        if (SaveCurrent()) {
            OpenRegion(*code);
            MduMain::SetFocusSafe(this, m_number[Torijirei1]);
        }
    });
}

void FrmChoise::OpenRegion(qint32 code)
{
    const bool jyokyo = neighbourhoods();
    // Read into a local record and moved to m_region only when found, so a failed read leaves the
    // region held so far untouched.
    std::unique_ptr<CaseSlotRecord> region = newRegion();
    bool found = false;
    try {
        region->COLDATA(QStringLiteral("F_CODE"), Variant(code));
        // ReadPrimary is called on the concrete class. The casts hold because newRegion() chose
        // the class by the same Tag that jyokyo was read from.
        found = jyokyo ? static_cast<ClsTTRJyokyo&>(*region).ReadPrimary(cardDb())
                       : static_cast<ClsTTRRuiji&>(*region).ReadPrimary(cardDb());
    } catch (const std::exception&) {
        // A read that throws is treated like a missing row, and the user gets the same message for
        // both.
        found = false;
    }
    if (!found) {
        MessageService::show((jyokyo ? QStringLiteral("読み込もうとした近隣地域は") : QStringLiteral("読み込もうとした類似地域は"))
                                 + Conventions::CrLf + QStringLiteral("移動または削除されているため存在しません。"),
                             AppPaths::programName(), MessageIcon::Warning);
        return;
    }
    m_region = std::move(region);
    ShowSlots();

    QString guide;
    if (jyokyo) {
        guide = QStringLiteral("近隣地域符号") + text(*m_region, QStringLiteral("F_FUGOU")) + QStringLiteral("『")
                + MduValmora::RegionKindName(regionKind(*m_region)) + QStringLiteral("：")
                + text(*m_region, QStringLiteral("F_YOUTO_NAME")) + QStringLiteral("』");
    } else {
        // A similar region's guide takes its kind and use from the neighbourhood it belongs to. If
        // that row is not found, parent is cleared again and the guide shows blanks rather than
        // failing.
        ClsTTRJyokyo parent;
        parent.Clear();
        parent.COLDATA(QStringLiteral("F_CODE"), Variant(m_region->Cell(QStringLiteral("F_JYOKYO_CODE")).Whole().value.value_or(-1)));
        if (!parent.ReadPrimary(cardDb()))
            parent.Clear();
        guide = QStringLiteral("類似地域：") + text(*m_region, QStringLiteral("F_FUGOU")) + QStringLiteral("(近隣地域符号")
                + text(parent, QStringLiteral("F_FUGOU")) + QStringLiteral(")") + QStringLiteral("『")
                + MduValmora::RegionKindName(regionKind(parent)) + QStringLiteral("：")
                + text(parent, QStringLiteral("F_YOUTO_NAME")) + QStringLiteral("』");
    }
    PanGuide->setText(guide);
    // Set last, once the record and boxes belong to this code, so the tag does not name a region
    // whose reading failed.
    PanRight.setTag(QString::number(code));
}

void FrmChoise::ClearSlotBoxes()
{
    // With no slot marked as shown, the empty symbol boxes do not overwrite the symbols stored in
    // m_region when KeepTypedSymbols runs.
    m_caseShown.fill(false);
    for (int slot = 0; slot < SlotCount; ++slot) {
        m_number[slot]->setText(QString());
        m_symbol[slot]->setText(QString());
        m_price[slot]->setValue(Variant(std::int32_t(0)));
    }
}

// Rebuilds the boxes from m_region, so text typed but not yet taken over by KeepTypedSymbols is
// lost. What cannot be shown is collected over all slots and reported in one warning at the end.
void FrmChoise::ShowSlots()
{
    ClearSlotBoxes();
    if (!m_region || !m_dbHikaku)
        return;
    QStringList unshown;
    const CaseSlotRecord& region = *m_region;
    for (int slot = 0; slot < SlotCount; ++slot) {
        const YouinSlots::Slot& def = slotAt(slot);
        // a number part that is no whole number names no case; a date that names no day may
        // still be the case's own, so it is named only where no case has it
        const std::optional<std::pair<qint32, qint32>> parts = MduValmora::SlotNumbers(region, def.no2, def.no3);
        // Without a usable pair of numbers no look-up is made. Each number part the slot has is
        // checked, and unshownPart adds just those that give a reason.
        if (!parts) {
            for (const QString& part : {def.no2, def.no3})
                if (!part.isEmpty())
                    unshownPart(region.Cell(part), region.Cell(part).CaseNumber().blank, unshown);
            continue;
        }
        // The case is looked up by four values: F_NUMBER1, the two number parts and the date.
        // Number 1 and the date are copied as stored, without being converted first.
        auto kase = YouinSlots::newCase(def.dataKbn);
        kase->COLDATA(QStringLiteral("F_NUMBER1"), region.Cell(def.no1).Copy());
        kase->COLDATA(QStringLiteral("F_NUMBER2"), Variant(parts->first));
        kase->COLDATA(QStringLiteral("F_NUMBER3"), Variant(parts->second));
        kase->COLDATA(QStringLiteral("F_JITEN"), region.Cell(def.jiten).Copy());
        // No case has this key. The slot stays empty, and is mentioned in the warning only if its
        // date gives a reason for being unreadable.
        if (!kase->ReadSlotNo(*m_dbHikaku)) {
            unshownPart(region.Cell(def.jiten), region.Cell(def.jiten).Date().blank, unshown);
            continue;
        }
        m_number[slot]->setText(MduValmora::CaseNumberText(*kase, YouinSlots::caseKind(def)));
        const StoredCell price = kase->Cell(YouinSlots::casePrice(def));
        // A null price is shown as 0. A figure that StoredNumber::Holds refuses leaves the price
        // box blank and is named by case number and caption, while the slot still counts as shown.
        if (const double yen = price.IsNull() ? 0 : price.Number(); StoredNumber::Holds(yen)) {
            m_price[slot]->setValue(Variant(yen));
        } else {
            m_price[slot]->setValue(Variant::null());
            unshown << price.Unshown(m_number[slot]->text() + QLatin1Char(' ') + price.Column().caption, price.Whole().blank);
        }
        m_symbol[slot]->setText(text(region, def.fugou));
        // Set only after the symbol has been loaded into its box: from now on an emptied box means
        // that the user deleted the symbol.
        m_caseShown[slot] = true;
    }
    if (const QString note = UnshownNote(unshown); !note.isEmpty())
        RegionWidgets::warn(note);
}

// Empties the slot in m_region and on the screen; the database changes with the next SaveCurrent.
// The texts become empty and the number parts 0, and a slot without a no2 or no3 column skips that
// part.
void FrmChoise::ReleaseSlot(int slot)
{
    if (!m_region)
        return;
    const YouinSlots::Slot& def = slotAt(slot);
    m_region->COLDATA(def.no1, QString());
    for (const QString& part : {def.no2, def.no3})
        if (!part.isEmpty())
            m_region->COLDATA(part, Variant(std::int32_t(0)));
    m_region->COLDATA(def.jiten, QString());
    m_region->COLDATA(def.fugou, QString());
    // The symbol column was just blanked, so leaving the empty box out of KeepTypedSymbols loses
    // nothing.
    m_caseShown[slot] = false;
    m_number[slot]->setText(QString());
    m_symbol[slot]->setText(QString());
    m_price[slot]->setValue(Variant(std::int32_t(0)));
}

// A slot whose case is missing shows an empty box: its stored symbol stays unless one is typed.
void FrmChoise::KeepTypedSymbols()
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        // For a stored symbol "A": a shown case with an emptied box stores "", a missing case with
        // an empty box keeps "A", and a missing case with "B" typed stores "B". m_region must not
        // be null here; both callers check it.
        if (m_caseShown[slot] || !m_symbol[slot]->text().isEmpty())
            m_region->COLDATA(slotAt(slot).fugou, m_symbol[slot]->text());
    }
}

void FrmChoise::CsCmdConnect_Click()
{
    trapped([this] {
        if (!m_region)
            return;
        KeepTypedSymbols(); // the slots are shown afresh after the dialog: what was typed stays
        qint32 result = 0;
        // The price date comes from the title row with code 1; if that row cannot be found the
        // dialog gets an empty date.
        ClsTTRTitle title;
        title.COLDATA(QStringLiteral("F_CODE"), Variant(qint32(1)));
        const QString priceDate = title.ReadPrimary(cardDb()) ? title.KakakuJiten() : QString();
        MduMain::ShowFormByName<FrmHikakuSelect>(QStringLiteral("FrmHikakuSelect"), [&](FrmHikakuSelect& dialog) {
            dialog.PriceDate(priceDate);
            result = dialog.Disp(m_dbHikaku, *m_region);
        });
        // result starts at 0, so the slots are read again only when the dialog reports 1.
        if (result == 1)
            ShowSlots();
    });
}

void FrmChoise::CsCmdDisConnect_Click()
{
    trapped([this] {
        // The button opens the toolbar's release menu just below itself, so the choice arrives at
        // TBar_ToolClick like any menu command. The menu is found by its object name, and without
        // it the click does nothing.
        if (auto* menu = findChild<QMenu*>(QStringLiteral("ID_KAIJYO")))
            menu->popup(CsCmdDisConnect->mapToGlobal(QPoint(0, CsCmdDisConnect->height())));
    });
}

// Returns true when the region was written or there was nothing to write, and false when the row
// could not be rewritten; CsCmdOpen_Click then opens nothing else.
bool FrmChoise::SaveCurrent()
{
    const QString tag = OpenTag();
    // Tested before m_region, because after a change of kind m_region is a blank record that must
    // not be written.
    if (tag.isEmpty())
        return true;
    if (!m_region)
        return true;
    KeepTypedSymbols();
    if (!rewriteRow(cardDb(), *m_region)) {
        // Selects the line of the region that was not saved, so that the list points to the one
        // whose edits are pending. With tag "12" it looks for the key "K12".
        Lvw->clearSelection();
        const QString key = QStringLiteral("K") + tag;
        for (int i = 0; i < Lvw->topLevelItemCount(); ++i) {
            if (Lvw->topLevelItem(i)->data(0, Qt::UserRole).toString() == key)
                Lvw->topLevelItem(i)->setSelected(true);
        }
        return false;
    }
    return true;
}

void FrmChoise::MoveFocus(QWidget* from)
{
    RegionWidgets::moveFocus(this, m_focusTable, from);
}

void FrmChoise::showEvent(QShowEvent* event)
{
    ScreenForm::showEvent(event);
    // The saved pane sizes are applied at the first showing only; a later show event would
    // otherwise undo a splitter the user has moved since.
    if (m_activated)
        return;
    m_activated = true;
    TabOrder::followLayout(this);
    MduWnd::LoadPaneWidth(this, Spt, MduWnd::SplitterPane, 0);
    MduWnd::LoadPaneHeight(this, Spt, MduWnd::SplitterPane, 0);
}

bool FrmChoise::SaveOnClose()
{
    // An exception while saving is shown and turned into false, so the caller sees it as a save
    // that failed.
    try {
        return SaveCurrent();
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
        return false;
    }
}

void FrmChoise::ReleaseOnClose()
{
    if (m_db)
        MduDBCom::CloseDB(m_db, true);
    m_db.reset();
    // Hikaku.MDB is let go without the counted close.
    m_dbHikaku.reset();
    m_region.reset();
    // Stored under the same pane and index that showEvent loads, so the next opening finds the
    // sizes again.
    MduWnd::SavePaneWidth(this, Spt, MduWnd::SplitterPane, 0);
    MduWnd::SavePaneHeight(this, Spt, MduWnd::SplitterPane, 0);
    m_focusTable.clear();
}
