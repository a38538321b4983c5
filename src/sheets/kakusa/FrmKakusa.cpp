/*
 * Shows the value factors of one region in a grid, lets the user edit ranks, data and differences,
 * and prints and saves them. A code picked in the list goes through LoadRegion, which reads the
 * record, fills a ClsYouinAll tree from it and lays a KakusaGrid over that tree; edits pass from
 * the grid widget to KakusaGrid, and WriteRegion saves the tree. Two kinds steer this: m_santeiKbn
 * is the kind of list now on the screen, m_loadedKind the kind of the tree in memory, and they can
 * differ after the combo is switched. InitSheet must have set the kind before a region is listed
 * or loaded.
 */
#include "sheets/kakusa/FrmKakusa.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "hijun/HijunAdoption.h"
#include "hijun/HijunItemKey.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/MduDBCom.h"
#include "records/RegionKind.h"
#include "reports/kit/FieldWriter.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "screens/ClsIME.h"
#include "screens/FormDialog.h"
#include "screens/FrmTreeChildList.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"
#include "sheets/price/PriceSheetParts.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/MousePointer.h"
#include "widgets/NoteArea.h"
#include "widgets/TextInput.h"
#include "youin/ClsYouinAll.h"
#include "youin/grid/KakusaGrid.h"
#include "youin/grid/YouinGrid.h"
#include "youin/YouinSlots.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// clang-format off
const CommandBar::Layout kKakusaBar{
    .hidden = {"ID_DATA", "ID_HELP", "ID_TOOL", "ID_WINDOW", "ID_FILE_EXIT", "ID_EDIT_RENAME",
               "ID_EDIT_COPY", "ID_EDIT_CUT", "ID_EDIT_PASTE"},
    .disabled = {"ID_FILE_COMPACT"},
    .extraTools = {
        {"ID_VIEW", {"ID_VIEW_HIJUN", "比準表表示(&H)..."}, nullptr, QStyle::SP_FileDialogDetailedView},
        {"ID_VIEW", {"ID_VIEW_KIJUN", "基準表表示(&K)..."}}},
    .extraMenus = {
        {"ID_KAKUSA", "格差(&K)", true, {
            {"ID_KAKUSA_RECALCALL", "格差全て再計算(&A)..."},
            {"ID_KAKUSA_COPYALL", "比準格差を全て決定格差へ(&C)..."}}},
        {"ID_RANK", "ﾗﾝｸ取得(&R)", true, {
            {"ID_RANK_ALL", "ﾗﾝｸ取得【全て】(&A)"},
            {"ID_RANK_JYOKEN", "ﾗﾝｸ取得【現在ｶｰｿﾙがある条件のみ】(&B)"},
            {"ID_RANK_KOMOKU", "ﾗﾝｸ取得【現在ｶｰｿﾙがある項目のみ】(&C)"}}},
        {"ID_DATACOPY", "ﾃﾞｰﾀ複写(&C)", true, {
            {"ID_DATACOPY_SINGLE", "個別要因内容複写(個別)..."},
            {"ID_DATACOPY_ALL", "個別要因内容複写(全て)..."}}}},
    .buttons = {"ID_FILE_HOME", "ID_FILE_SAVE", "ID_VIEW_HIJUN", "ID_FILE_PRINT", "ID_FILE_PREVIEW"},
};
// clang-format on

// Disabled until a region is opened.
const char* const kRegionTools[] = {"ID_KAKUSA_RECALCALL", "ID_KAKUSA_COPYALL", "ID_VIEW_HIJUN",
                                    "ID_VIEW_KIJUN",       "ID_DATACOPY_SINGLE", "ID_DATACOPY_ALL"};

// These two texts are the combo's entries and also the values that kindFromCombo and Cbo_Click
// compare with, so both uses must keep sharing the same constants.
const QString kRuiji = QStringLiteral("類似地域");
const QString kKinrin = QStringLiteral("近隣地域");
const QString kCopying = QStringLiteral("複写中です・・・・");

// Kinds 1 and 3 have titles of their own; 2 and every other value take the default one.
QString titleOf(qint32 santeiKbn)
{
    switch (santeiKbn) {
    case 1: return QStringLiteral("近隣地域個別要因算定");
    case 3: return QStringLiteral("地域要因格差算定");
    default: return QStringLiteral("類似地域等個別要因算定");
    }
}

QString text(const RecordBase& rec, const char* column)
{
    return rec.Cell(QString::fromLatin1(column)).Text();
}

// A region's symbol, kept as a number or a text.
QString symbol(const RecordBase& rec, const char* column)
{
    return SymbolText(rec.Cell(QString::fromLatin1(column)));
}

// Entries of the factor data as the entry picker lists them.
class TreeEntries : public TreeChildSource {
public:
    explicit TreeEntries(const ClsYouinAll& youin) : m_youin(youin) {}
    std::int32_t TreeCnt() const override { return m_youin.TreeCnt(); }
    QString DataKbnStringFromIndex(std::int32_t i) const override { return m_youin.DataKbnStringFromIndex(i); }
    QString FugouStringFromIndex(std::int32_t i) const override { return m_youin.FugouStringFromIndex(i); }

private:
    // Held by reference, so the tree must outlive this object. copyData passes a temporary to the
    // picker, which lives until the Disp call has returned.
    const ClsYouinAll& m_youin;
};

} // namespace

// Gives the caption of a total column, or an empty text when the column is not a total of this
// kind. Kind 2 walks the slots from 1 until slot() returns null and joins the slot's caption, "の"
// and the plain caption. The other kinds have one pair of totals: with kind 3,
// F_CHIIKI_CALC_KAKUSA gives the caption of F_CALC_KAKUSA, while F_HYOJUN_CALC_KAKUSA gives
// nothing.
QString FrmKakusa::TotalCaptionOf(const QString& column, qint32 santeiKbn)
{
    const QString shusei = YouinGrid::CaptionOf(QStringLiteral("F_SHUSEI_KAKUSA")),
                  calc = YouinGrid::CaptionOf(QStringLiteral("F_CALC_KAKUSA"));
    if (santeiKbn == 2) {
        for (qint32 n = 1; const YouinSlots::Slot* slot = YouinSlots::slot(n); ++n)
            if (column == slot->shusei || column == slot->calc)
                return slot->caption + QStringLiteral("の") + (column == slot->shusei ? shusei : calc);
        return QString();
    }
    // The other kinds, 1 and 4 among them, share the F_HYOJUN prefix.
    const QString prefix = santeiKbn == 3 ? QStringLiteral("F_CHIIKI") : QStringLiteral("F_HYOJUN");
    if (column == prefix + QStringLiteral("_SHUSEI_KAKUSA"))
        return shusei;
    return column == prefix + QStringLiteral("_CALC_KAKUSA") ? calc : QString();
}

FrmKakusa::FrmKakusa(QWidget* parent)
    : SheetScreen({.formName = QStringLiteral("FrmKakusa"),
                   .title = titleOf(1),
                   .multiSelect = true,
                   .bar = &kKakusaBar},
                  parent)
{
    Cbo = new QComboBox(PanLeft);
    Cbo->setObjectName(QStringLiteral("Cbo(0)"));
    Cbo->addItems({kRuiji, kKinrin});
    Cbo->hide();
    if (auto* left = qobject_cast<QVBoxLayout*>(PanLeft->layout()))
        left->insertWidget(2, Cbo);
    // QComboBox::activated fires only on a choice by the user, so the setCurrentIndex in InitSheet
    // does not run Cbo_Click. It also fires when the current entry is chosen again, which is why
    // Cbo_Click compares with the Tag property.
    connect(Cbo, &QComboBox::activated, this, [this] { Cbo_Click(); });

    auto* frame = new QGroupBox(QStringLiteral("計算に採用する比準表を選択"), PanRightBody);
    frame->setObjectName(QStringLiteral("FraHijunName"));
    auto* h = new QHBoxLayout(frame);
    h->addWidget(new QLabel(QStringLiteral("採用比準表名"), frame));
    ImTxt = new TextInput(frame);
    ImTxt->setObjectName(QStringLiteral("ImTxt(0)"));
    // Read-only because the adopted table changes only through the selection dialog; showHijunName
    // writes the text.
    ImTxt->setReadOnly(true);
    h->addWidget(ImTxt, 1);
    CsCmdHijunSel = new QPushButton(QStringLiteral("比準表選択(&S)..."), frame);
    CsCmdHijunSel->setObjectName(QStringLiteral("CsCmdHijunSel"));
    h->addWidget(CsCmdHijunSel);
    BodyLayout->addWidget(frame);
    LblHijunGap = new NoteArea(QStringLiteral("LblHijunGap"), PanRightBody);
    BodyLayout->addWidget(LblHijunGap);
    auto* note = new QLabel(QStringLiteral("標準地の要因項目のﾗﾝｸを空白にすればその要因項目は印刷対象外となります。"),
                            PanRightBody);
    note->setObjectName(QStringLiteral("PanLabelGuide"));
    BodyLayout->addWidget(note);
    Spd = new SpreadGrid(PanRightBody);
    Spd->setObjectName(QStringLiteral("Spd"));
    BodyLayout->addWidget(Spd, 1);

    connect(CsCmdHijunSel, &QPushButton::clicked, this, [this] { CsCmdHijunSel_Click(); });
    connect(Spd, &SpreadGrid::changed, this, &FrmKakusa::Spd_Change);
    connect(Spd, &SpreadGrid::buttonClicked, this, &FrmKakusa::Spd_ButtonClicked);
    // The signal's first two numbers are dropped: only the cell being entered matters for the
    // status bar and the input mode.
    connect(Spd, &SpreadGrid::leaveCell, this, [this](int, int, int c, int r) { Spd_LeaveCell(c, r); });
    connect(Spd, &SpreadGrid::rightClicked, this, [this](int, int, const QPoint& at) {
        if (auto* menu = findChild<QMenu*>(QStringLiteral("ID_VIEW")))
            menu->popup(at);
    });
}

FrmKakusa::~FrmKakusa() = default;

// Set-up and list

void FrmKakusa::InitSheet()
{
    // A mode outside 1 to 3 is treated as 1. Kind 1 is the individual factors of neighbourhoods, 2
    // those of similar regions, 3 the regional differences. Kind 4, the neighbourhoods reached
    // from mode 2, is not a mode and is set only by kindFromCombo.
    m_santeiKbn = Mode() >= 1 && Mode() <= 3 ? Mode() : 1;
    const QString title = titleOf(m_santeiKbn);
    SetFolderTitle(title + u':');
    PanMainTitle->setText(title);
    if (auto* menu = findChild<QMenu*>(QStringLiteral("ID_DATACOPY")))
        menu->menuAction()->setVisible(m_santeiKbn == 3);
    for (const char* id : kRegionTools)
        if (auto* action = findChild<QAction*>(QString::fromLatin1(id)))
            action->setEnabled(false);
    // The combo is offered only in mode 2, and only when at least one neighbourhood would appear
    // in the list of kind 4.
    m_listKind = m_santeiKbn == 2 && anyRegionHasCase();
    Cbo->setVisible(m_listKind);
    Cbo->setCurrentIndex(0);
    // Tag remembers the list now shown, so that Cbo_Click can tell a real change from choosing the
    // same entry again.
    Cbo->setProperty("Tag", m_listKind ? kRuiji : QString());
    showListLabels();
    ShowNoRecord(); // the guide names the regions of this mode's list
}

// The adopted table's box: the table as the region has it (HijunAdoption::Caption); without one it
// says that the region has none.
void FrmKakusa::showHijunName()
{
    ImTxt->setText(HijunAdoption::Caption(pr_obYouin->HijunName(), pr_obYouin->HijunHolding()));
    // Qt draws a placeholder only while the edit is empty, so the text can be set every time
    // without hiding a table's name.
    if (auto* line = qobject_cast<QLineEdit*>(ImTxt->editor()))
        line->setPlaceholderText(QStringLiteral("（") + MduValmora::RegionKindName(pr_obYouin->ChiikiKbn()) + QStringLiteral("－")
                                 + pr_obYouin->YoutoName() + QStringLiteral("の比準表がありません）"));
}

// Only kind 2 lists similar regions; 1, 3 and 4 all list neighbourhoods.
QString FrmKakusa::ListLabel() const
{
    return m_santeiKbn == 2 ? kRuiji : kKinrin;
}

QString FrmKakusa::NoRecordText() const
{
    const QString label = ListLabel() + QStringLiteral("符号");
    return QStringLiteral("左の") + label + QStringLiteral("の一覧より編集したい") + label
           + QStringLiteral("を選んで『開く』のﾎﾞﾀﾝを押して下さい。") + Conventions::CrLf;
}

void FrmKakusa::showListLabels()
{
    PanLvwTitle->setText(ListLabel() + QStringLiteral("符号編集"));
    if (auto* guide = findChild<QLabel*>(QStringLiteral("PanLayerListGuide(0)")))
        guide->setText(QStringLiteral("編集したい") + ListLabel() + QStringLiteral("符号をｸﾘｯｸした後押してください"));
}

// Turns the combo's text into the kind: 近隣地域 takes 2 to 4, and 類似地域 takes 4 back to 2. The test
// for 4 lets the way back work, and kinds 1 and 3 are left alone because the combo is hidden for
// them. Call it before anything that depends on the kind, such as readRecord.
void FrmKakusa::kindFromCombo()
{
    if ((m_santeiKbn == 2 && m_listKind) || m_santeiKbn == 4)
        m_santeiKbn = Cbo->currentText() == kKinrin ? 4 : 2;
}

// The flag given to ReadRegionList is false only for kind 2, whose list holds similar regions. For
// kind 4 the neighbourhoods are then narrowed to those with a filled case slot, which reads one
// record per entry; entries without a code or whose record is not found drop out as well.
QList<RegionListEntry> FrmKakusa::ReadRegions(dao::Database& db)
{
    QList<RegionListEntry> regions = ReadRegionList(db, m_santeiKbn != 2);
    if (m_santeiKbn == 4) {
        regions.removeIf([this](const RegionListEntry& entry) {
            const std::unique_ptr<RecordBase> rec = entry.code ? readRecord(*entry.code) : nullptr;
            return !rec || !hasCaseSlot(*rec);
        });
    }
    return regions;
}

// True when at least one of the twelve slots holds text. The columns belong to the neighbourhood
// record, so callers pass a ClsTTRJyokyo, never a similar region.
bool FrmKakusa::hasCaseSlot(const RecordBase& jyokyo) const
{
    static const char* const caseSlots[] = {"F_TJIREI_01_NO1", "F_TJIREI_02_NO1", "F_TJIREI_03_NO1", "F_TJIREI_04_NO1",
                                        "F_TJIREI_05_NO1", "F_KOUJI_NO1",     "F_KIJUN_NO1",     "F_SJIREI_01_NO1",
                                        "F_SJIREI_02_NO1", "F_SJIREI_03_NO1", "F_SJIREI_04_NO1", "F_SJIREI_05_NO1"};
    return std::any_of(std::begin(caseSlots), std::end(caseSlots),
                       [&jyokyo](const char* slot) { return !text(jyokyo, slot).isEmpty(); });
}

// Applies the same test as the filter for kind 4 and stops at the first region that passes. A
// database error counts as "none", so the screen still opens, just without the combo.
bool FrmKakusa::anyRegionHasCase()
{
    try {
        for (const RegionListEntry& entry : ReadRegionList(cardDb(), true)) {
            ClsTTRJyokyo rec;
            if (entry.code && ReadJyokyo(*entry.code, rec) && hasCaseSlot(rec))
                return true;
        }
    } catch (const std::exception&) {
    }
    return false;
}

void FrmKakusa::Cbo_Click()
{
    if (Cbo->currentText() == Cbo->property("Tag").toString())
        return;
    // Saving must come before kindFromCombo: WriteRegion passes over a tree whose loaded kind
    // differs from the current one, so after the switch the edits would not be written.
    SaveRegion();
    Cbo->setProperty("Tag", Cbo->currentText());
    kindFromCombo();
    showListLabels();
    ShowNoRecord(); // the guide names the list now shown
    FillRegionList();
}

// Loading and saving

std::unique_ptr<ClsYouinAll> FrmKakusa::newYouin() const
{
    auto youin = std::make_unique<ClsYouinAll>();
    youin->Tree(true);
    youin->DBPath(Folder());
    youin->YouinKbn(m_santeiKbn == 3 ? 2 : 1);
    youin->HyojunHikakuKbn(1);
    youin->DBObj(dao::Database::open(MduMain::AddPathSep(Folder()) + QStringLiteral("Terrion.MDB")));
    youin->SanteiKbn(m_santeiKbn);
    return youin;
}

// Reads a region by its primary key and returns null when there is no such row. The record class
// follows the current kind: ClsTTRRuiji for 2, ClsTTRJyokyo for the rest. Since codes of the two
// overlap, a stale kind would fetch a different region without any error.
std::unique_ptr<RecordBase> FrmKakusa::readRecord(qint32 code)
{
    const auto read = [&](auto rec) -> std::unique_ptr<RecordBase> {
        rec->COLDATA(QStringLiteral("F_CODE"), code);
        if (!rec->ReadPrimary(cardDb()))
            return nullptr;
        return rec;
    };
    if (m_santeiKbn == 2)
        return read(std::make_unique<ClsTTRRuiji>());
    return read(std::make_unique<ClsTTRJyokyo>());
}

void FrmKakusa::PrintPages(ClsRpt_CoRpt& rpt, qint32 ePrintMode)
{
    kindFromCombo();
    for (qint32 code : SelectedCodes()) {
        // Declared inside the loop so that a tree loaded just for printing lives until its page is
        // done and is then released.
        std::unique_ptr<ClsYouinAll> own;
        const ClsYouinAll* set = pr_obYouin.get();
        // The open tree is printed as it stands in memory if it has both this code and this kind.
        // Otherwise the region is loaded afresh, and a region that is no longer found is left out
        // without a message.
        if (!set || m_loadedKind != m_santeiKbn || set->TopCode() != code) {
            const std::unique_ptr<RecordBase> rec = readRecord(code);
            if (!rec)
                continue;
            own = newYouin();
            own->LoadData(*rec);
            set = own.get();
        }
        // Kind 3 has a report of its own. The others share one, which takes 2 for similar regions
        // and 1 for neighbourhoods, so kind 4 prints like kind 1.
        if (m_santeiKbn == 3)
            rpt.Print10(*set, ePrintMode);
        else
            rpt.Print08Single(*set, m_santeiKbn == 2 ? 2 : 1, ePrintMode);
    }
}

void FrmKakusa::enableRegionTools()
{
    for (const char* id : kRegionTools)
        if (auto* action = findChild<QAction*>(QString::fromLatin1(id)))
            action->setEnabled(true);
}

// A region is read into a new factor-data object, which replaces the open one only once it is
// complete: a load that fails half way leaves the open region, its grid and its data as they were.
void FrmKakusa::LoadRegion(qint32 code)
{
    // This comes before the load is known to succeed, so HandleCommand and ShowHijunItem check for
    // an open region themselves.
    enableRegionTools();
    kindFromCombo();
    MainFrame::StatusMessage status(QStringLiteral("読み込み中です・・・"));
    const BusyCursor busy;
    // One message serves every way the load can fail: no record, no parent, an empty tree or an
    // exception.
    const auto missing = [this] {
        MainFrame::SBarClear();
        Warn(QStringLiteral("読み込もうとした") + ListLabel() + QStringLiteral("符号は") + Conventions::CrLf
             + QStringLiteral("移動または削除されているため存在しません。"));
    };
    try {
        std::unique_ptr<RecordBase> rec = readRecord(code);
        if (!rec)
            return missing();
        ClsTTRJyokyo parent;
        QString guide;
        if (m_santeiKbn == 2) {
            // A similar region needs its parent neighbourhood for the guide, so a parent that
            // cannot be read ends the load too. A blank parent code is looked up as -1.
            if (!ReadJyokyo(rec->Cell(QStringLiteral("F_JYOKYO_CODE")).Whole().value.value_or(-1), parent))
                return missing();
            // The guide joins the region's own symbol, the parent's symbol in brackets and the
            // parent's guide from its "『" onwards, which leaves out the front part of that guide.
            guide = QStringLiteral("類似地域：") + text(*rec, "F_FUGOU") + QStringLiteral("(近隣地域符号")
                    + symbol(parent, "F_FUGOU") + QStringLiteral(")")
                    + JyokyoGuide(parent).mid(JyokyoGuide(parent).indexOf(QStringLiteral("『")));
        } else {
            // The cast holds because readRecord creates a ClsTTRJyokyo for every kind but 2, and
            // kind 2 took the other branch.
            guide = JyokyoGuide(static_cast<ClsTTRJyokyo&>(*rec));
        }

        std::unique_ptr<ClsYouinAll> youin = newYouin();
        youin->LoadData(*rec);
        if (youin->TreeCnt() == 0)
            return missing();

        // The grid was built over the old tree, so it has to go before that tree is replaced.
        // ReleaseSheet keeps the same order.
        m_grid.reset();
        pr_obYouin = std::move(youin);
        // Kept beside the tree because m_santeiKbn can change while this region stays in memory;
        // WriteRegion and PrintPages compare the two.
        m_loadedKind = m_santeiKbn;
        showHijunName();
        rebuildGrid();
        PanGuide->setText(guide);
        SetOpenCode(code);
        MainFrame::SBarClear();
    } catch (const std::exception&) {
        missing();
    }
}

// Lays a new KakusaGrid over the current tree, needed after a load and after a change of table.
// The connection is made anew each time because Qt drops the old one together with the old grid
// object. Redrawing is off while the cells are filled, so the widget does not repaint for each of
// them.
void FrmKakusa::rebuildGrid()
{
    m_grid = std::make_unique<KakusaGrid>(*pr_obYouin, m_loadedKind);
    connect(m_grid.get(), &KakusaGrid::HijunGapsChanged, this, &FrmKakusa::showHijunGaps);
    Spd->setRedraw(false);
    m_grid->BuildFactorGrid(Spd);
    Spd->setRedraw(true);
    showHijunGaps();
}

// The note over the grid: why it holds no factor row, where the region's kind lays out none; the
// rows whose difference the adopted table cannot give, and why; and the differences and prices
// shown blank for want of a figure.
void FrmKakusa::showHijunGaps()
{
    QStringList notes;
    if (const RegionKind& kind = pr_obYouin->ChiikiKbnRead(); !kind.unknown.isEmpty())
        notes << RegionKind::Caption() + QStringLiteral("（") + kind.unknown + QStringLiteral("）が不明なため要因項目を表示していません。");
    else if (kind.code == 0)
        notes << RegionKind::Caption() + QStringLiteral("が選ばれていないため要因項目を表示していません。");
    if (const QString rows = gapList(QStringLiteral("、")); !rows.isEmpty())
        notes << pr_obYouin->HijunGapReason() + QStringLiteral("。色の付いた計算格差は求められていません：") + rows;
    PriceSheetParts::BlankFigures blank;
    for (const QString& name : pr_obYouin->NoFigureNames())
        blank.Name(name);
    if (const QString line = blank.Line(); !line.isEmpty())
        notes << line;
    // With nothing to report the joined text is empty, which clears a note left from before.
    LblHijunGap->setText(notes.join(QLatin1Char('\n')));
}

// Joins the names of the rows without a difference, and is empty when there are none, which
// callers use as the test for "no gaps". Two rows A and B give "A、B" in the note, and one line
// each in the warning after a recalculation.
QString FrmKakusa::gapList(const QString& separator) const
{
    QStringList rows;
    for (const ClsYouinAll::HijunGap& gap : pr_obYouin->HijunGaps())
        rows << gap.Name();
    return rows.join(separator);
}

// Writes the loaded tree only when it is the region on the screen, of the kind on the screen
// (neighbourhood and similar-region codes overlap).
bool FrmKakusa::WriteRegion(qint32 code)
{
    // Having nothing to write is not a failure, so this returns true as well and the caller can go
    // on.
    if (!pr_obYouin || pr_obYouin->TopCode() != code || m_loadedKind != m_santeiKbn)
        return true;
    const MainFrame::StatusMessage status(QStringLiteral("保存中です・・・"));
    pr_obYouin->SaveData();
    return true;
}

void FrmKakusa::ReleaseSheet()
{
    m_grid.reset();
    pr_obYouin.reset();
}

// The comparison table

void FrmKakusa::CsCmdHijunSel_Click()
{
    if (!pr_obYouin || !m_grid)
        return;
    // 2 is the answer for "no change". Starting from it means that a dialog that never opens, or a
    // call that does not go through, leaves the table as it was.
    int answer = 2;
    QString name;
    MduMain::ShowFormByName<QWidget>(QStringLiteral("FrmHijunSel"), [&](QWidget& dialog) {
        QMetaObject::invokeMethod(&dialog, "DispFor", Qt::DirectConnection, Q_RETURN_ARG(int, answer),
                                  Q_ARG(QString, Folder()), Q_ARG(HijunItemKey, pr_obYouin->HijunRegion()));
        // The chosen name is read inside the callback, while the dialog is at hand.
        name = dialog.property("HijunName").toString();
    });
    if (answer == 2)
        return;
    const BusyCursor busy;
    const MainFrame::StatusMessage status(QStringLiteral("比準表を設定しています・・・。"));
    // The tree takes the new table first; then the box and the grid are rebuilt from it, and only
    // then are the differences recalculated on the new grid.
    pr_obYouin->HijunName(name);
    showHijunName();
    rebuildGrid();
    m_grid->RecalcAll();
}

// Opens the table entry for the factor row under the cursor: mode 1 asks for the 基準表, 2 for the
// 比準表. The key is looked up in Hijun.MDB first, so that an unregistered entry brings a message
// listing the parts of the key and not an empty screen.
void FrmKakusa::ShowHijunItem(qint32 mode)
{
    if (OpenTag().isEmpty() || !pr_obYouin || !m_grid) {
        Warn(QStringLiteral("ﾃﾞｰﾀが開かれていません。ﾃﾞｰﾀを展開しないと比準表を表示することはできません。"));
        return;
    }
    // Read only to make sure the region still exists; none of its values are used below.
    const std::unique_ptr<RecordBase> rec = readRecord(OpenCode());
    if (!rec) {
        Warn(QStringLiteral("ﾃﾞｰﾀが読み込めません。ﾃﾞｰﾀを展開しないと比準表を表示することはできません。"));
        return;
    }
    const qint32 row = Spd->activeRow();
    // Factor rows run from kHeadRows + 1 to LastRow; the rows above are headings and belong to no
    // factor.
    if (row <= KakusaGrid::kHeadRows || row > m_grid->LastRow()) {
        Warn(QStringLiteral("このカーソルの位置では比準表を表示することはできません。"));
        return;
    }
    dao::DatabasePtr hijun;
    try {
        MduDBCom::OpenDB(hijun, MduMain::AddPathSep(Folder()) + QStringLiteral("Hijun.MDB"), false, false, true);
        const qint32 side = m_santeiKbn == 2 ? 2 : 1;
        const QString jyoken = m_grid->Factors().JyokenName(row);
        QString komoku = m_grid->Factors().KomokuName(row);
        const QString road = QStringLiteral("道路の位置・規模・系統等");
        // For this road item in region kind 5 the 基準表 is kept under a longer name when the land
        // touches the road. If the "-区分" value is 非接面 the plain name stays; any other value, a
        // blank included, adds "-接面のとき". A cursor in a column that belongs to no entry gives index
        // 0, and qMax then takes entry 1.
        if (mode == 1 && pr_obYouin->YouinKbn() == 1 && pr_obYouin->ChiikiKbn() == 5
            && jyoken == QStringLiteral("画地条件") && komoku == road
            && pr_obYouin->DataValue(qMax(1, pr_obYouin->TBLIndex(Spd->activeCol())), jyoken, road + QStringLiteral("-区分"))
                   != QStringLiteral("非接面"))
            komoku = road + QStringLiteral("-接面のとき");
        ClsTHijunMain key;
        HijunAdoption::ItemKey(pr_obYouin->HijunRegion(), jyoken, komoku).IntoRecord(key);
        if (!hijun || !key.ReadOtherKey(*hijun)) {
            const QString nl = Conventions::CrLf;
            Warn(QStringLiteral("区分：") + MduValmora::YouinKindName(pr_obYouin->YouinKbn()) + nl
                 + QStringLiteral("近隣・類似区分：") + MduValmora::RegionSideName(side) + nl + QStringLiteral("符号")
                 + symbol(key, side == 1 ? "F_JYOKYO_FUGOU" : "F_RUIJI_FUGOU") + nl + QStringLiteral("地域名：")
                 + MduValmora::RegionKindName(pr_obYouin->ChiikiKbn()) + nl + QStringLiteral("用途名：")
                 + pr_obYouin->YoutoName() + nl + QStringLiteral("比準表名：") + pr_obYouin->HijunName() + nl
                 + QStringLiteral("条件名：") + jyoken + nl + QStringLiteral("項目名：") + komoku + nl + nl
                 + (mode == 1 ? QStringLiteral("この基準表") : QStringLiteral("この比準表"))
                 + QStringLiteral("は登録されていません。") + nl);
            MduDBCom::CloseDB(hijun, true);
            return;
        }
        MduDBCom::CloseDB(hijun, true);
        auto* screen = qobject_cast<FrmHijun*>(MduMain::CreateFormByName(QStringLiteral("FrmHijun")));
        if (!screen)
            return;
        // This screen is hidden first and handed over as the caller; mode 1 also sets the last
        // argument.
        MainFrame::HideForm(this);
        screen->Disp(this, Folder(), mode, &key, mode == 1);
    } catch (const std::exception& error) {
        MduDBCom::CloseDB(hijun, true);
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
}

// Takes a table entry back into the open region. The tree must reload the entry before the next
// steps, since they work from it: the rank of entry 1 is set again with its present text, then the
// differences of that row are refreshed. An entry whose condition and item match no row of the
// grid is ignored.
void FrmKakusa::LoadHijunData(ClsTHijunMain& obTFmt)
{
    if (!pr_obYouin || !m_grid)
        return;
    const qint32 row = m_grid->FindFactorRow(text(obTFmt, "F_JYOKEN_NAME"), text(obTFmt, "F_KOMOKU_NAME"));
    if (row == 0)
        return;
    pr_obYouin->HijunReload(obTFmt);
    const qint32 rank = pr_obYouin->RankColFromIndex(1);
    m_grid->Factors().RankValueRow(rank, row, Spd->text(rank, row));
    m_grid->RefreshDifferences(rank, QString(), row);
}

// The grid

void FrmKakusa::Spd_Change(int col, int row)
{
    // Changes that arrive while a region is loading come from filling the cells, not from the
    // user, and are passed over.
    if (m_grid && !Loading()) {
        m_grid->CellChanged(col, row);
        showHijunGaps(); // a difference typed over a blank one gives it a figure
    }
}

void FrmKakusa::Spd_LeaveCell(int newCol, int newRow)
{
    if (!m_grid || !pr_obYouin)
        return;
    try {
        const QString jyoken = m_grid->Factors().JyokenName(newRow), komoku = m_grid->Factors().KomokuName(newRow);
        // On a factor row of an entry's column the status reads "条件：項目 (区分：符号)". On a heading row
        // there is no factor, so it reads "区分：符号" followed by the entry's location.
        QString status = jyoken.isEmpty() && komoku.isEmpty() ? QString() : jyoken + QStringLiteral("：") + komoku;
        const QString fugou = pr_obYouin->Fugou(newCol);
        if (!fugou.isEmpty()) {
            const QString kind = pr_obYouin->DataKbnStringFromCol(newCol);
            if (!status.isEmpty()) {
                status += QStringLiteral(" (") + kind + QStringLiteral("：") + fugou + QStringLiteral(")");
            } else {
                status = kind + QStringLiteral("：") + fugou;
                if (const qint32 e = pr_obYouin->TBLIndex(newCol))
                    status += QStringLiteral("：")
                              + text(*pr_obYouin->DataObj(e), pr_obYouin->DataKbn(e) == 1 ? "F_HYOJUN_SHOZAI" : "F_SHOZAI");
            }
        }
        if (status.isEmpty())
            MainFrame::SBarClear();
        else
            MainFrame::SBarMsg(status);
        // The input mode depends on the cell being entered: true is passed only for a combo cell
        // in a data column.
        const bool combo = pr_obYouin->CheckDataCol(newCol)
                           && SpreadCellKind(m_grid->Spd().CellType(newCol, newRow)) == SpreadCellKind::Combo;
        m_ime->SetIMEMode(combo);
    } catch (const std::exception&) {
    }
}

// The buttons sit in the heading rows: row 2 over a decided difference copies the calculated one
// into it, row 3 over a data column copies factor contents. Columns that belong to no entry are
// ignored.
void FrmKakusa::Spd_ButtonClicked(int col, int row)
{
    if (!m_grid || !pr_obYouin)
        return;
    const qint32 entry = pr_obYouin->TBLIndex(col);
    if (entry == 0)
        return;
    if (row == 2 && pr_obYouin->CheckShuseiKakusaCol(col))
        copyDecided(entry);
    else if (row == 3 && pr_obYouin->CheckDataCol(col)) {
        if (m_santeiKbn == 3) {
            // CopyKobetsuOne finds its entry from the active column, so the cursor has to move to
            // the clicked column first; the row stays as it was.
            Spd->setActiveCell(col, Spd->activeRow());
            CopyKobetsuOne();
        } else {
            copyData(entry);
        }
    }
}

bool FrmKakusa::ask(const QString& text)
{
    MessageRequest request;
    request.text = text;
    request.title = AppPaths::programName();
    request.icon = MessageIcon::Question;
    request.buttons = MessageButtons::YesNo;
    // No is the default button, so pressing Enter by habit does not start a copy that overwrites
    // values.
    request.defaultButton = MessageAnswer::No;
    return MessageService::show(request) == MessageAnswer::Yes;
}

void FrmKakusa::inform(const QString& text)
{
    MessageService::show(text, AppPaths::programName(), MessageIcon::Information);
}

// Marks the factor rows of the column while the question is open, to show what will be
// overwritten. The marking is removed whatever the answer is.
bool FrmKakusa::askOverColumn(qint32 lnCol, const QString& text)
{
    Spd->selectBlock(SpreadBlock(lnCol, KakusaGrid::kHeadRows + 1, lnCol, m_grid->LastRow()));
    const bool yes = ask(text);
    Spd->clearSelection();
    return yes;
}

void FrmKakusa::copyDecided(qint32 lnTBLIndex)
{
    const qint32 shusei = pr_obYouin->ShuseiKakusaColFromIndex(lnTBLIndex);
    if (!askOverColumn(shusei, QStringLiteral("計算格差を決定格差へコピーします。よろしいですか？")))
        return;
    const BusyCursor busy;
    const MainFrame::StatusMessage status(kCopying);
    // CopyGridColumn takes the source column first and the target second.
    m_grid->CopyGridColumn(pr_obYouin->CalcKakusaColFromIndex(lnTBLIndex), shusei);
}

// Copies data and ranks between entries. A button over entry 2 or later copies from entry 1. Over
// entry 1 the direction turns round: with two entries the source is entry 2, with three or more
// the user picks it, and with entry 1 alone there is nothing to copy. So with three entries, a
// click over entry 3 copies 1 to 3, and a click over entry 1 opens the picker.
void FrmKakusa::copyData(qint32 lnTBLIndex)
{
    qint32 source = 1, target = lnTBLIndex;
    QString label = m_santeiKbn == 2 ? kRuiji : kKinrin;
    if (lnTBLIndex == 1) {
        const qint32 n = pr_obYouin->TreeCnt();
        if (n < 2)
            return;
        source = 2;
        if (n > 2) {
            FrmTreeChildList picker(this);
            if (picker.Disp(TreeEntries(*pr_obYouin), 1) != 1 || picker.SelIndex() == 0)
                return;
            source = picker.SelIndex();
        }
        target = 1;
        label = pr_obYouin->DataKbnStringFromIndex(source) + QStringLiteral("－") + pr_obYouin->FugouStringFromIndex(source);
    }
    if (!askOverColumn(pr_obYouin->DataColFromIndex(target),
                       QStringLiteral("選択された場所へ") + label + QStringLiteral("の内容をコピーします。よろしいですか？")))
        return;
    const BusyCursor busy;
    const MainFrame::StatusMessage status(kCopying);
    m_grid->CopyGridColumn(pr_obYouin->DataColFromIndex(source), pr_obYouin->DataColFromIndex(target));
    // The ranks go along with the data, although the question marks only the data column.
    m_grid->CopyGridColumn(pr_obYouin->RankColFromIndex(source), pr_obYouin->RankColFromIndex(target));
}

void FrmKakusa::CopyKobetsuOne()
{
    const qint32 entry = pr_obYouin->TBLIndex(Spd->activeCol());
    if (entry == 0)
        return;
    const QString label =
        pr_obYouin->DataKbnStringFromIndex(entry) + QStringLiteral("－") + pr_obYouin->FugouStringFromIndex(entry);
    if (!askOverColumn(pr_obYouin->DataColFromIndex(entry),
                       label + QStringLiteral("の個別的要因のデータを元に取得いたします。") + Conventions::CrLf
                           + QStringLiteral("よろしいですか？")))
        return;
    {
        // The inner block ends the busy cursor and the status text before the closing message
        // appears; the other commands do the same.
        const BusyCursor busy;
        const MainFrame::StatusMessage status(QStringLiteral("個別的要因データ取得中です・・・"));
        m_grid->Factors().CopyKobetsuToChiiki(entry);
    }
    inform(QStringLiteral("データを全て取得しました。(") + label + QStringLiteral(")"));
}

// Builds a question, a closing text and a filter from the command, then lets the grid fetch the
// ranks of the rows the filter accepts. With the cursor on item K of condition J, ID_RANK_JYOKEN
// accepts every row of J, and the last branch only the row where both J and K match.
void FrmKakusa::acquireRanks(const QString& id)
{
    const QString nl = Conventions::CrLf;
    const qint32 row = Spd->activeRow();
    // The names are taken before the question is asked and captured by value, so the filter stays
    // with the row the question named.
    const QString jyoken = m_grid->Factors().JyokenName(row), komoku = m_grid->Factors().KomokuName(row);
    const QString tail = QStringLiteral("ﾃﾞｰﾀと基準表を元に取得いたします。") + nl + QStringLiteral("よろしいですか？");
    QString question, done = QStringLiteral("ﾗﾝｸを全て取得しました。");
    std::function<bool(const QString&, const QString&)> accept;
    if (id == QLatin1String("ID_RANK_ALL")) {
        question = QStringLiteral("全ての要因項目のﾗﾝｸを") + nl + tail;
        done += QStringLiteral("(全項目)");
        accept = [](const QString&, const QString&) { return true; };
    } else if (id == QLatin1String("ID_RANK_JYOKEN")) {
        question = QStringLiteral("現在ｶｰｿﾙのある") + nl + nl + QStringLiteral("【") + jyoken + QStringLiteral("】") + nl + nl
                   + QStringLiteral("の全ての項目に対してﾗﾝｸを") + nl + tail;
        done += QStringLiteral("【") + jyoken + QStringLiteral("】");
        accept = [jyoken](const QString& j, const QString&) { return j == jyoken; };
    } else {
        question = QStringLiteral("現在ｶｰｿﾙのある") + nl + nl + QStringLiteral("【") + jyoken + QStringLiteral("】") + nl
                   + QStringLiteral("【") + komoku + QStringLiteral("】") + nl + nl + QStringLiteral("に対してﾗﾝｸを") + nl
                   + tail;
        done += QStringLiteral("【") + jyoken + QStringLiteral("】【") + komoku + QStringLiteral("】");
        accept = [jyoken, komoku](const QString& j, const QString& k) { return j == jyoken && k == komoku; };
    }
    if (!ask(question))
        return;
    {
        const MainFrame::StatusMessage status(QStringLiteral("ﾗﾝｸ取得中です・・・"));
        m_grid->AcquireRanks(accept);
    }
    inform(done);
}

bool FrmKakusa::HandleCommand(const QString& id)
{
    // These two come before the check for an open region because ShowHijunItem gives its own
    // warning, whereas the commands below do nothing when no region is open.
    if (id == QLatin1String("ID_VIEW_HIJUN") || id == QLatin1String("ID_VIEW_KIJUN")) {
        ShowHijunItem(id == QLatin1String("ID_VIEW_HIJUN") ? 2 : 1);
        return true;
    }
    // False tells the caller that the command is not one of this screen's.
    if (!id.startsWith(QLatin1String("ID_KAKUSA_")) && !id.startsWith(QLatin1String("ID_RANK_"))
        && !id.startsWith(QLatin1String("ID_DATACOPY_")))
        return false;
    if (!m_grid || !pr_obYouin)
        return true; // nothing open: the commands have nothing to work on
    const QString nl = Conventions::CrLf;
    if (id == QLatin1String("ID_KAKUSA_RECALCALL")) {
        if (!ask(QStringLiteral("格差を全て再計算いたしますか？")))
            return true;
        {
            const MainFrame::StatusMessage status(QStringLiteral("再計算中です・・・"));
            m_grid->RecalcAll();
        }
        // The gaps are read after the recalculation, so they describe its result; a row without a
        // difference turns the closing message into a warning.
        if (const QString rows = gapList(nl); !rows.isEmpty())
            Warn(pr_obYouin->HijunGapReason() + QStringLiteral("。") + nl + QStringLiteral("次の要因の格差は計算できませんでした。") + nl
                 + nl + rows);
        else
            inform(QStringLiteral("再計算完了いたしました。"));
    } else if (id == QLatin1String("ID_KAKUSA_COPYALL")) {
        if (!ask(QStringLiteral("全ての地点の計算格差を決定格差へ複写しますか？")))
            return true;
        {
            const MainFrame::StatusMessage status(QStringLiteral("格差複写中です・・・"));
            // Starts at 2, so entry 1, the one copyData uses as the source for the others, is left
            // out. The copy of individual factors below does include it.
            for (qint32 e = 2; e <= pr_obYouin->TreeCnt(); ++e)
                m_grid->CopyGridColumn(pr_obYouin->CalcKakusaColFromIndex(e), pr_obYouin->ShuseiKakusaColFromIndex(e));
        }
        inform(QStringLiteral("格差複写完了いたしました。"));
    } else if (id.startsWith(QLatin1String("ID_RANK_"))) {
        acquireRanks(id);
    } else if (id == QLatin1String("ID_DATACOPY_SINGLE")) {
        CopyKobetsuOne();
    } else if (id == QLatin1String("ID_DATACOPY_ALL")) {
        if (!ask(QStringLiteral("全ての標準地に対して") + nl + QStringLiteral("個別的要因のデータを元に取得いたします。") + nl
                 + QStringLiteral("よろしいですか？")))
            return true;
        {
            const MainFrame::StatusMessage status(QStringLiteral("個別的要因データ取得中です・・・"));
            for (qint32 e = 1; e <= pr_obYouin->TreeCnt(); ++e)
                m_grid->Factors().CopyKobetsuToChiiki(e);
        }
        inform(QStringLiteral("データを全て取得しました。(全標準地)"));
    } else {
        // Reached by an id that has one of the known prefixes but matches no command here.
        return false;
    }
    return true;
}
