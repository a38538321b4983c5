/*
 * Lets the user choose, from four lists of comparison cases, the ones a region row refers to, and
 * returns the choice only when it is adopted. Disp copies the caller's row into m_work, sets up
 * the grids from the kColumns table, fills them, marks the cases the slots name and runs the
 * dialog modally. After that, clicks and menu items change the mark column and m_work together.
 * Grids must be set up before they are loaded and loaded before they are marked, because marking
 * compares grid cells and the dates in m_jiten, whose index is the grid row less one.
 */
#include "regions/FrmHikakuSelect.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "foundation/StoredNumber.h"
#include "platform/Conventions.h"
#include "platform/Twips.h"
#include "records/ClsTKijun.h"
#include "records/ClsTKouji.h"
#include "records/ClsTShueki.h"
#include "records/ClsTToriJirei.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/MduTBL.h"
#include "records/TableRows.h"
#include "records/ZeroMonths.h"
#include "regions/RegionWidgets.h"
#include "screens/MduWnd.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/ScreenFont.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

namespace {

// Slots of the transaction and of the income cases. The numbers 1 to 5 go into column names, marks
// and menu items alike.
constexpr int kSlots = 5;
constexpr std::int32_t kBlue = 0xFF0000; // RGB(0, 0, 255) as a Windows colour value

// What differs between the four grids.
struct KindDef {
    const char* caption;     // jump bar and list title
    const char* slotPrefix;  // the region's slot columns; "" for published and base land
    const char* markPrefix;  // the mark of an assigned row, followed by the slot number
    const char* landPrefix;  // the published or base slot; "" for transaction and income cases
    bool landPrice;          // the date column shows the price date
};

// Indexed by Kind, so the rows must stay in the order of that enum. A slot prefix ends in 0 and
// takes the slot number straight after it: slot 3 of the transaction cases gives F_TJIREI_03.
const KindDef kKinds[FrmHikakuSelect::KindCount] = {
    {"取引事例", "F_TJIREI_0", "事例", "", false},
    {"公示地", "", "", "F_KOUJI", true},
    {"基準地", "", "", "F_KIJUN", true},
    {"収益還元地", "F_SJIREI_0", "収益", "", false},
};

// The record class decides which table LoadCaseGrid reads. A kind outside the three named cases
// falls back to the transaction record.
std::unique_ptr<ComparisonCaseRecord> newCase(int kind)
{
    switch (kind) {
    case FrmHikakuSelect::Kouji: return std::make_unique<ClsTKouji>();
    case FrmHikakuSelect::Kijun: return std::make_unique<ClsTKijun>();
    case FrmHikakuSelect::Shueki: return std::make_unique<ClsTShueki>();
    default: return std::make_unique<ClsTToriJirei>();
    }
}

bool isLand(int kind) { return kind == FrmHikakuSelect::Kouji || kind == FrmHikakuSelect::Kijun; }

// The grids' columns; a blank header is a space, so that no column letter shows. Cells are edit cells of a length, number cells between -max and max, the
// mark (text or check box by kind) or the grid's default cell.
enum class Cell { Default, Edit, Number, Mark };
// Bit n of these masks stands for the grid of kind n. kCases is 1 + 8 = 9 and kLand is 2 + 4 = 6,
// so the two share no grid and together make up kAll.
constexpr unsigned kNone = 0;
constexpr unsigned kAll = 0xF;
constexpr unsigned kCases = 1u << FrmHikakuSelect::Torijirei | 1u << FrmHikakuSelect::Shueki;
constexpr unsigned kLand = 1u << FrmHikakuSelect::Kouji | 1u << FrmHikakuSelect::Kijun;

struct ColumnDef {
    const char* header;
    const char* field;   // the case column shown as it is; nullptr where the text is derived
    Cell cell;
    // Also the length of the mark cell where that is a text cell.
    int length;          // edit cells
    const char* maximum; // number cells
    int places;
    int width;
    // A column outside its mask is hidden, not left out: it keeps its number, and LoadCaseGrid
    // fills it all the same.
    unsigned shownIn;
    NumberUnit unit = NumberUnit::Count; // number cells
};

// Entry i describes grid column i + 1, so the order is tied to the Col enum and to the literal
// columns 8 and 23 in LoadCaseGrid. An entry inserted in the middle shifts all of them.
const ColumnDef kColumns[FrmHikakuSelect::ColCount] = {
    {"内部ｺｰﾄﾞ", "F_CODE", Cell::Number, 0, "999.99", 2, 5, kNone},
    {"時点西暦", "F_JITEN", Cell::Edit, 10, nullptr, 0, 10, kNone},
    {"印", nullptr, Cell::Mark, 60, nullptr, 0, 6, kAll},
    {"事例番号", "F_NUMBER1", Cell::Edit, 60, nullptr, 0, 16, kAll},
    {" ", nullptr, Cell::Number, 0, "999", 0, 3, kAll},
    {" ", "F_NUMBER3", Cell::Number, 0, "999999999", 0, 6, kAll},
    {"取引時点", nullptr, Cell::Default, 0, nullptr, 0, 16, kAll},
    {"地域区分", nullptr, Cell::Edit, 60, nullptr, 0, 10, kAll},
    {"市区町村", "F_SHI", Cell::Edit, 60, nullptr, 0, 10, kAll},
    {"所在地", "F_SHOZAI", Cell::Edit, 200, nullptr, 0, 30, kAll},
    {"住居表示", "F_JYUKYO_HYOJI", Cell::Edit, 200, nullptr, 0, 30, kAll},
    {"所有者-前", "F_JIREI_SHOYU_MAE", Cell::Edit, 60, nullptr, 0, 20, kCases},
    {"所有者-後", "F_JIREI_SHOYU_ATO", Cell::Edit, 60, nullptr, 0, 20, kCases},
    {"調査方法", "F_JIREI_HOUHOU", Cell::Edit, 60, nullptr, 0, 20, kCases},
    {"調査方法(その他の時)", "F_JIREI_HOUHOU_ETC", Cell::Edit, 60, nullptr, 0, 20, kCases},
    {"類型", "F_JIREI_RUIKEI", Cell::Edit, 60, nullptr, 0, 20, kCases},
    {"取引の目的", "F_JIREI_MOKUTEKI", Cell::Edit, 60, nullptr, 0, 30, kCases},
    {"土地価格", "F_JIREI_KAKAKU", Cell::Number, 0, "999999999", 0, 10, kCases, NumberUnit::Yen},
    {"建物価格", "F_JIREI_KAKAKU_TATE", Cell::Number, 0, "999999999", 0, 10, kCases, NumberUnit::Yen},
    {"事情の内容", "F_JIREI_JIJYO_NAIYO", Cell::Edit, 60, nullptr, 0, 10, kCases},
    {"事情の内容(その他の時)", "F_JIREI_JIJYO_NAIYO_ETC", Cell::Edit, 60, nullptr, 0, 20, kCases},
    {"事情補正率", "F_JIREI_JIJYO_HOSEI", Cell::Number, 0, "999.99", 2, 7, kCases, NumberUnit::Percent},
    {"建付減価補正区分", nullptr, Cell::Edit, 60, nullptr, 0, 6, kCases},
    {"建付減価補正", "F_JIREI_TATE_HOSEI", Cell::Number, 0, "999.99", 2, 7, kCases, NumberUnit::Percent},
    {"固定資産価格", "F_JIREI_KOTEI", Cell::Number, 0, "999999999", 0, 10, kCases, NumberUnit::Yen},
    {"相続税路線価格", "F_JIREI_SOURO", Cell::Number, 0, "999999999", 0, 10, kCases, NumberUnit::Yen},
    {"土地価格", "F_KOUKI_KAKAKU", Cell::Number, 0, "999999999", 0, 10, kLand, NumberUnit::Yen},
    {"固定資産価格", "F_KOUKI_KOTEI", Cell::Default, 0, nullptr, 0, 10, kLand},
    {"相続税路線価格", "F_KOUKI_SOURO", Cell::Default, 0, nullptr, 0, 10, kLand},
};

// The number a cell or column value stands for; a blank or non-numeric value counts as 0.
double numberOf(const Variant& value)
{
    return value.isNumeric() ? value.toDouble() : 0.0;
}

// A stored value as its cell shows it: a text as stored, a date by its day, a number as read;
// one that holds none is blank, and `named` with why.
Variant shownValue(const StoredCell& cell, const std::function<void(const StoredCell&, const QString&)>& named)
{
    // The declared kind of the column picks the reading, not the content of the cell.
    switch (cell.Column().kind) {
    case ColumnKind::Date: {
        // 5 March 2020 becomes 20200305. A date without a readable day turns blank and, unlike the
        // two number kinds below, is not reported through `named`.
        const StoredValue::Reading<QDate> day = cell.Date();
        return day.value ? Variant(day.value->toString(QStringLiteral("yyyyMMdd"))) : Variant(QString());
    }
    case ColumnKind::CaseNumber: {
        const StoredValue::Reading<qint32> part = cell.CaseNumber();
        if (!part.read())
            named(cell, part.blank);
        // Null is tested on its own, so a null part shows blank even if the reading yields a
        // value.
        return part.value && !cell.IsNull() ? Variant(*part.value) : Variant(QString());
    }
    case ColumnKind::Figure: {
        // Null is swapped for 0 so that Number() is not called on it; the return below then leaves
        // the cell blank instead of showing that 0.
        const double n = cell.IsNull() ? 0 : cell.Number();
        if (!StoredNumber::Holds(n))
            named(cell, cell.Whole().blank);
        return StoredNumber::Holds(n) && !cell.IsNull() ? Variant(n) : Variant(QString());
    }
    default: return cell.Text();
    }
}

// Whether a slot's number part names the number a cell shows; a part that is none names none.
bool sameNumber(const StoredCell& part, const Variant& shown)
{
    // The shown side goes through numberOf, so a blank cell compares as 0. That matters for
    // F_NUMBER2, whose 0 LoadCaseGrid shows as blank: a slot part of 0 still matches it.
    return part.CaseNumber().value == qint32(numberOf(shown));
}

// The time text of column 7: the price date of published and base land, the transaction date
// of the other cases; a date that counts 0 months against the card's price date shows the mark
// and the reason, in place of a date that names no day.
QString dateText(const RecordBase& kase, int kind, const QString& priceDate)
{
    const auto cell = [&](const char* name) { return kase.Cell(QString::fromLatin1(name)); };
    if (kKinds[kind].landPrice) {
        const ZeroMonths zero = ZeroMonths::OfLand(kind == FrmHikakuSelect::Kouji ? ZeroMonths::Published : ZeroMonths::Base,
                                                   cell("F_JITEN"), priceDate);
        // A partial date gives Marked an empty text instead of going through FormatWareki.
        return zero.Marked(zero.fact == ZeroMonths::Partial ? QString() : MduTBL::FormatWareki(cell("F_JITEN")));
    }
    // These cases keep their date as era, year, month and day in four columns, which have to be
    // joined before they can be compared with the price date.
    const StoredValue::Reading<StoredValue::EraDay> day =
        DateOfParts(cell("F_JIREI_JITEN_ERA"), cell("F_JIREI_JITEN_YY"), cell("F_JIREI_JITEN_MM"), cell("F_JIREI_JITEN_DD"));
    const ZeroMonths zero = ZeroMonths::OfParts(day, priceDate);
    // Without a day there are no parts to format, and the dereferences below need a value.
    if (!day.value)
        return zero.Marked(QString());
    return zero.Marked(MduTBL::FormatEraParts(day.value->era, Variant(day.value->year), Variant(day.value->month),
                                              Variant(day.value->day)));
}

// The column widths a user set in the case grids, kept while the program runs: by kind and column.
std::map<std::pair<int, int>, double>& keptWidths()
{
    // One map for all instances of the dialog: the destructor writes it and setupCaseGrid of the
    // next dialog reads it. The widths are in the unit of the grid's own colWidth, not in that of
    // ClaSpread::ColWidth.
    static std::map<std::pair<int, int>, double> widths;
    return widths;
}

// Slot 2 of the transaction cases with "_JITEN" gives F_TJIREI_02_JITEN. It suits only the
// transaction and income kinds, as the slot prefix of the land kinds is empty.
QString slotColumn(int kind, int slot, const char* part)
{
    return QString::fromLatin1(kKinds[kind].slotPrefix) + QString::number(slot) + QLatin1String(part);
}

// Published land with "_NO1" gives F_KOUJI_NO1. There is no slot number, because a region names
// one published and one base case.
QString landColumn(int kind, const char* part)
{
    return QString::fromLatin1(kKinds[kind].landPrefix) + QLatin1String(part);
}

// Slot 4 of the income cases gives 収益4. The text is more than a label: assignSlot and releaseSlot
// compare it to find out which slot a row holds.
QString markOf(int kind, int slot)
{
    return QString::fromUtf8(kKinds[kind].markPrefix) + QString::number(slot);
}

} // namespace

// Builds the widgets only. Columns and rows come with Disp, and since buildListPanel hides each
// panel, no list is visible until Disp calls showPanel.
FrmHikakuSelect::FrmHikakuSelect(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("FrmHikakuSelect"));
    const QString caption = QStringLiteral("公示地・基準地・事例地の採用");
    setWindowTitle(caption);
    setFont(Conventions::ScreenFont(10));

    auto* bar = new QMenuBar(this);
    // Keeps the bar inside the dialog on platforms that would move it to a system-wide menu bar.
    bar->setNativeMenuBar(false);
    auto* file = bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    file->setObjectName(QStringLiteral("MnuFile"));
    QAction* close = file->addAction(QStringLiteral("閉じる(&Q)"));
    close->setObjectName(QStringLiteral("MnuFileClose"));
    connect(close, &QAction::triggered, this, &FrmHikakuSelect::MnuFileClose_Click);
    // The transaction menu only pops up over its grid; the income menu is on the bar as well.
    m_mnuTJirei = buildSlotMenu(QStringLiteral("MnuTJirei"), QStringLiteral("取引事例"), QStringLiteral("MnuTJirei"),
                                QStringLiteral("取引事例-"), false);
    m_mnuSJirei = buildSlotMenu(QStringLiteral("MnuSJirei"), QStringLiteral("収益還元地"), QStringLiteral("MnuSJirei"),
                                QStringLiteral("収益還元地-"), true);
    bar->addMenu(m_mnuSJirei);

    auto* head = new QWidget(this);
    head->setObjectName(QStringLiteral("PanHead"));
    auto* title = new QLabel(caption, head);
    title->setObjectName(QStringLiteral("PanMainTitle"));
    title->setFrameShape(QFrame::Panel);
    title->setFrameShadow(QFrame::Sunken);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(Conventions::ScreenFont(14, QFont::Bold));
    m_saiyo = new QPushButton(QStringLiteral("採用して閉じる"), head);
    m_saiyo->setObjectName(QStringLiteral("CsCmdSaiyo"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press this
    // one and adopt the choice by accident.
    m_saiyo->setAutoDefault(false);
    m_saiyo->setMinimumHeight(Twips::toPixels(495));
    auto* headLayout = new QHBoxLayout(head);
    headLayout->setContentsMargins(3, 3, 3, 3);
    headLayout->addWidget(title, 1);
    headLayout->addWidget(m_saiyo);
    connect(m_saiyo, &QPushButton::clicked, this, &FrmHikakuSelect::CsCmdSaiyo_Click);

    auto* jumpBar = new QWidget(this);
    jumpBar->setObjectName(QStringLiteral("PanViewChange"));
    auto* jumpLayout = new QHBoxLayout(jumpBar);
    jumpLayout->setContentsMargins(3, 0, 3, 0);
    jumpLayout->setSpacing(2);
    // The group is exclusive by default, so checking one button releases the others. The ids are
    // the kinds, which lets idClicked pass straight into PanJump_Click.
    auto* jumps = new QButtonGroup(this);
    for (int i = 0; i < KindCount; ++i) {
        m_jump[i] = new QPushButton(QString::fromUtf8(kKinds[i].caption), jumpBar);
        m_jump[i]->setObjectName(QStringLiteral("PanJump(%1)").arg(i));
        m_jump[i]->setCheckable(true);
        m_jump[i]->setAutoDefault(false);
        jumps->addButton(m_jump[i], i);
        jumpLayout->addWidget(m_jump[i]);
    }
    jumpLayout->addStretch();
    connect(jumps, &QButtonGroup::idClicked, this, &FrmHikakuSelect::PanJump_Click);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(2);
    page->setMenuBar(bar);
    page->addWidget(head);
    page->addWidget(jumpBar);
    // All four panels sit in the layout with the same stretch. Hidden ones take no space, so the
    // one shown fills the rest of the window.
    for (int i = 0; i < KindCount; ++i)
        page->addWidget(buildListPanel(i), 1);

    resize(780, 520);
    MduWnd::LoadFormPos(this);
}

FrmHikakuSelect::~FrmHikakuSelect()
{
    MduWnd::SaveFormPos(this);
    // The widths are read here because the grids, as child widgets, are destroyed only after this
    // body. The minimum keeps the loop within the columns a grid really has, for instance when
    // Disp never set it up.
    for (int kind = 0; kind < KindCount; ++kind)
        for (int col = 1; col <= qMin(int(ColCount), m_grid[kind]->maxCols()); ++col)
            keptWidths()[{kind, col}] = m_grid[kind]->colWidth(col);
    // Pairs with StartObject in buildListPanel while the grids still exist.
    for (ClaSpread& spd : m_spd)
        spd.EndObject();
    m_db.reset();
    m_work.reset();
}

// Makes the title and grid of one kind and returns the panel hidden, for the constructor to place
// in the page.
QWidget* FrmHikakuSelect::buildListPanel(int kind)
{
    auto* panel = new QWidget(this);
    m_panel[kind] = panel;
    panel->setObjectName(QStringLiteral("PanList(%1)").arg(kind));
    m_title[kind] = new QLabel(QString::fromUtf8(kKinds[kind].caption), panel);
    m_title[kind]->setObjectName(QStringLiteral("PanTitle(%1)").arg(kind));
    m_title[kind]->setFrameShape(QFrame::Panel);
    m_title[kind]->setFrameShadow(QFrame::Raised);
    m_title[kind]->setFixedHeight(Twips::toPixels(495) - 6);
    m_grid[kind] = new SpreadGrid(panel);
    m_grid[kind]->setObjectName(QStringLiteral("Spd(%1)").arg(kind));
    // m_spd works on this grid from here on; setupCaseGrid and LoadCaseGrid rely on that link.
    m_spd[kind].StartObject(m_grid[kind]);
    auto* layout = new QVBoxLayout(panel);
    const int margin = Twips::toPixels(45);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(margin, 3, margin, 0);
    titleRow->addWidget(m_title[kind]);
    layout->addLayout(titleRow);
    layout->addWidget(m_grid[kind], 1);
    panel->hide();
    // The kind is captured by value, so a single handler can serve all four grids.
    connect(m_grid[kind], &SpreadGrid::clicked, this, [this, kind](int col, int row) { Spd_Click(kind, col, row); });
    return panel;
}

// Builds a menu with one item per slot and a release item; slotsOfIncome chooses between the
// income and the transaction handlers. The items carry no row: the handlers take the row that is
// active when an item is triggered.
QMenu* FrmHikakuSelect::buildSlotMenu(const QString& name, const QString& caption, const QString& itemName,
                                      const QString& itemCaption, bool slotsOfIncome)
{
    auto* menu = new QMenu(caption, this);
    menu->setObjectName(name);
    for (int n = 1; n <= kSlots; ++n) {
        QAction* item = menu->addAction(itemCaption + QString::number(n));
        item->setObjectName(itemName + QString::number(n));
        connect(item, &QAction::triggered, this,
                [this, n, slotsOfIncome] { slotsOfIncome ? MnuSJirei_Click(n) : MnuTJirei_Click(n); });
    }
    menu->addSeparator();
    QAction* release = menu->addAction(QStringLiteral("解除"));
    release->setObjectName(itemName + QStringLiteral("Kaijyo"));
    connect(release, &QAction::triggered, this,
            slotsOfIncome ? &FrmHikakuSelect::MnuSJireiKaijyo_Click : &FrmHikakuSelect::MnuTJireiKaijyo_Click);
    return menu;
}

// Handlers run from Qt's event loop, which exceptions must not pass through, so errors derived
// from std::exception end here in a message. A handler that fails half way keeps the changes it
// has already made.
template <typename F>
void FrmHikakuSelect::guarded(F&& f)
{
    try {
        f();
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
}

// Showing

qint32 FrmHikakuSelect::Disp(dao::DatabasePtr obDB, CaseSlotRecord& obTFmt)
{
    // Stays 0 if anything below throws before the dialog is ready to show, which tells the caller
    // that nothing was displayed.
    m_result = 0;
    try {
        m_db = std::move(obDB);
        // The working copy must be of the same class as the caller's row, as CopyData runs between
        // the two in both directions. A row that is not a ClsTTRRuiji is taken to be a
        // ClsTTRJyokyo.
        if (dynamic_cast<const ClsTTRRuiji*>(&obTFmt))
            m_work = std::make_unique<ClsTTRRuiji>();
        else
            m_work = std::make_unique<ClsTTRJyokyo>();
        m_work->CopyData(obTFmt);
        SetupCaseGrids();
        QStringList unshown;
        for (int kind = 0; kind < KindCount; ++kind)
            LoadCaseGrid(kind, unshown);
        MarkAssignedCases();
        // One message for all four grids, shown after loading, instead of one for each value that
        // cannot be shown.
        if (const QString note = UnshownNote(unshown); !note.isEmpty())
            RegionWidgets::warn(note);
        showPanel(Torijirei);
        // Set before exec, so each way of closing other than CsCmdSaiyo_Click leaves 2 behind.
        m_result = 2;
        exec();
        // The only place where the caller's row is written; after any other result it keeps its
        // old slots.
        if (m_result == 1)
            obTFmt.CopyData(*m_work);
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
    return m_result;
}

void FrmHikakuSelect::SetupCaseGrids()
{
    for (int kind = 0; kind < KindCount; ++kind)
        setupCaseGrid(kind);
}

void FrmHikakuSelect::setupCaseGrid(int kind)
{
    ClaSpread& spd = m_spd[kind];
    SpreadGrid& grid = *m_grid[kind];
    // Redrawing stays off until the last line of the method, so the many column calls do not
    // repaint the grid one by one.
    grid.setRedraw(false);
    grid.setMaxCols(ColCount);
    // Drops the rows, so that loading counts from row 1 in step with m_jiten.
    grid.setMaxRows(0);
    for (int col = 1; col <= ColCount; ++col) {
        // Grid columns count from 1 and the table from 0: column 23 is described by kColumns[22].
        const ColumnDef& def = kColumns[col - 1];
        switch (def.cell) {
        case Cell::Edit: spd.SetupCellTypeEdit(col, -1, 0, std::int16_t(def.length), 6, 1); break;
        case Cell::Number: {
            // The lower limit is the same text with a minus sign, so "999.99" allows -999.99 to
            // 999.99.
            const QString maximum = QString::fromLatin1(def.maximum);
            spd.SetupCellTypeFloat(col, -1, 1, maximum, QLatin1Char('-') + maximum, std::int16_t(def.places), false, true,
                                   def.unit);
            break;
        }
        case Cell::Mark:
            // A land kind has a single slot, so a check box is enough. The other kinds need text,
            // because the mark has to say which of the five slots the row fills.
            if (isLand(kind))
                spd.SetupCellTypeCheck(col, -1);
            else
                spd.SetupCellTypeEdit(col, -1, 0, std::int16_t(def.length), 6, 1);
            break;
        case Cell::Default: break;
        }
        grid.setText(col, 0, QString::fromUtf8(def.header));
        // Example: published land is kind 1 and tests the bit of value 2. kCases is 9 and lacks
        // it, so the owner columns are hidden in that grid.
        grid.setColHidden(col, !(def.shownIn & (1u << kind)));
        spd.ColWidth(col, def.width);
        // Comes after the table's width, so that a width the user set earlier wins.
        if (const auto kept = keptWidths().find({kind, col}); kept != keptWidths().end())
            grid.setColWidth(col, kept->second);
    }
    // Replaces headers that the loop has just set from the shared table, so it has to follow the
    // loop.
    if (isLand(kind)) {
        grid.setText(ColNumber1, 0, kind == Kouji ? QStringLiteral("公示地番号") : QStringLiteral("基準地番号"));
        grid.setText(ColDate, 0, QStringLiteral("価格時点"));
    }
    // The cells cannot be typed into. Marks change only through the handlers, which update m_work
    // in the same step.
    spd.CellLock(-1, -1, true);
    spd.CellForeColor(-1, -1, kBlue);
    spd.RowHeight(0, 36);
    // Columns 1 to 7, up to the date, stay in view while the rest scroll sideways, so a row can
    // still be identified at the far right.
    grid.setFrozenCols(7);
    grid.setRedraw(true);
}

void FrmHikakuSelect::LoadCaseGrid(int kind, QStringList& unshown)
{
    ClaSpread& spd = m_spd[kind];
    SpreadGrid& grid = *m_grid[kind];
    // A single record object serves the whole loop and holds one row at a time; whatever is needed
    // later must be taken out inside the callback.
    auto kase = newCase(kind);
    grid.setRedraw(false);
    const QStringList order{QStringLiteral("F_NUMBER1"), QStringLiteral("F_NUMBER2"), QStringLiteral("F_NUMBER3"),
                            QStringLiteral("F_JITEN")};
    // Emptied together with the grid's rows; leftovers would shift the dates against the rows.
    m_jiten[kind].clear();
    forEachRow(*m_db, *kase, {}, order, [&] {
        spd.InsertRow();
        // The inserted row is taken to be the last one, so the row count is its number.
        const int row = grid.maxRows();
        // Pushed for each row without condition, even when the date is unreadable, because marking
        // and assigning look it up by row - 1.
        m_jiten[kind].push_back(kase->Cell(QStringLiteral("F_JITEN")));
        const auto named = [&](const StoredCell& cell, const QString& why) {
            unshown << QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(kKinds[kind].caption), kase->Cell(QStringLiteral("F_NUMBER1")).Text(),
                                                      cell.Unshown(cell.Column().caption, why));
        };
        for (int col = 1; col <= ColCount; ++col) {
            const ColumnDef& def = kColumns[col - 1];
            // Columns with a field are finished here, hidden ones included; the switch below
            // handles only those whose text is derived.
            if (def.field) {
                spd.CellValue(col, row, shownValue(kase->Cell(QString::fromLatin1(def.field)), named));
                continue;
            }
            switch (col) {
            case ColMark:
                // Land rows start unchecked. The text marks of the other kinds start empty and are
                // left to MarkAssignedCases.
                if (isLand(kind))
                    spd.CellValue(col, row, Variant(false));
                break;
            case ColNumber2: {
                const Variant number2 = shownValue(kase->Cell(QStringLiteral("F_NUMBER2")), named);
                // A middle number of 0 is shown as blank. sameNumber and assignLand read the blank
                // back as 0, so nothing is lost.
                spd.CellValue(col, row, numberOf(number2) == 0 ? Variant(QString()) : number2);
                break;
            }
            // The price date is used while the rows load, so PriceDate has to be called before
            // Disp to have an effect.
            case ColDate: spd.CellValue(col, row, dateText(*kase, kind, m_priceDate)); break;
            case 8:
                // A region kind that cannot be read is looked up as -1.
                spd.CellValue(col, row, MduValmora::RegionKindName(kase->Cell(QStringLiteral("F_CHIIKI_KBN")).Key().value.value_or(-1)));
                break;
            case 23:
                spd.CellValue(col, row, kase->TateKbnOf(QString()).applied ? QString() : QStringLiteral("/"));
                break;
            default: break;
            }
        }
    });
    grid.setRedraw(true);
}

// Finds the rows that the slots of m_work name. The first number, the further number parts and the
// stored date must all agree, since a slot holds no row code to compare.
void FrmHikakuSelect::MarkAssignedCases()
{
    const CaseSlotRecord& work = *m_work;
    for (int kind : {Torijirei, Shueki}) {
        SpreadGrid& grid = *m_grid[kind];
        for (int row = 1; row <= grid.maxRows(); ++row) {
            // The loop runs on after a hit, so if two slots name the same case the cell ends up
            // with the mark of the higher slot.
            for (int slot = 1; slot <= kSlots; ++slot) {
                if (work.Cell(slotColumn(kind, slot, "_NO1")).Text() == grid.text(ColNumber1, row)
                    && sameNumber(work.Cell(slotColumn(kind, slot, "_NO2")), grid.value(ColNumber3, row))
                    && work.Cell(slotColumn(kind, slot, "_JITEN")).SameAs(m_jiten[kind][row - 1]))
                    grid.setText(ColMark, row, markOf(kind, slot));
            }
        }
    }
    for (int kind : {Kouji, Kijun}) {
        SpreadGrid& grid = *m_grid[kind];
        for (int row = 1; row <= grid.maxRows(); ++row) {
            // Land slots have three number parts, so here _NO2 and _NO3 pair with F_NUMBER2 and
            // F_NUMBER3 directly.
            if (work.Cell(landColumn(kind, "_NO1")).Text() == grid.text(ColNumber1, row)
                && sameNumber(work.Cell(landColumn(kind, "_NO2")), grid.value(ColNumber2, row))
                && sameNumber(work.Cell(landColumn(kind, "_NO3")), grid.value(ColNumber3, row))
                && work.Cell(landColumn(kind, "_JITEN")).SameAs(m_jiten[kind][row - 1]))
                grid.setChecked(SpreadBlock(ColMark, row), true);
        }
    }
}

// The other panels are hidden first, so that two lists do not share the height for a moment.
// Checking the button in code emits no idClicked, so this does not call itself again.
void FrmHikakuSelect::showPanel(int index)
{
    for (int i = 0; i < KindCount; ++i) {
        if (i != index)
            m_panel[i]->hide();
    }
    m_panel[index]->show();
    m_jump[index]->setChecked(true);
    m_shown = index;
}

// Commands

void FrmHikakuSelect::CsCmdSaiyo_Click()
{
    // Disp looks at m_result and not at the return value of exec, so this line is what makes it
    // copy the choice back.
    m_result = 1;
    accept();
}

void FrmHikakuSelect::MnuFileClose_Click()
{
    // m_result keeps the 2 that Disp set, so the working copy is not handed over.
    reject();
}

void FrmHikakuSelect::closeEvent(QCloseEvent* event)
{
    // The close box does what "閉じる" does; the dialog is unloaded by its caller.
    event->ignore();
    MnuFileClose_Click();
}

void FrmHikakuSelect::PanJump_Click(int index)
{
    if (index >= 0 && index < KindCount)
        showPanel(index);
}

void FrmHikakuSelect::Spd_Click(int kind, int col, int row)
{
    Q_UNUSED(col);
    guarded([&] {
        // Row 0 is the header, and a click there assigns no land. The other kinds pop up their
        // menu wherever the click falls, as assignSlot and releaseSlot check the active row
        // themselves.
        if (isLand(kind)) {
            if (row >= 1)
                assignLand(kind, row);
            return;
        }
        (kind == Torijirei ? m_mnuTJirei : m_mnuSJirei)->popup(QCursor::pos());
    });
}

// Makes the clicked row the one published or base case of the region. Spd_Click has already ruled
// out rows below 1.
void FrmHikakuSelect::assignLand(int kind, int row)
{
    SpreadGrid& grid = *m_grid[kind];
    if (row > grid.maxRows() || !m_work)
        return;
    // The check boxes act like radio buttons: exactly the clicked row ends up checked. A second
    // click on it leaves it assigned.
    for (int r = 1; r <= grid.maxRows(); ++r)
        grid.setChecked(SpreadBlock(ColMark, r), r == row);
    m_work->COLDATA(landColumn(kind, "_NO1"), grid.text(ColNumber1, row));
    // A blank cell is stored as 0, the value that sameNumber takes it for when the marks are next
    // set.
    m_work->COLDATA(landColumn(kind, "_NO2"), Variant(std::int32_t(numberOf(grid.value(ColNumber2, row)))));
    m_work->COLDATA(landColumn(kind, "_NO3"), Variant(std::int32_t(numberOf(grid.value(ColNumber3, row)))));
    // Taken from m_jiten because the date column holds formatted text, possibly with a mark, which
    // could not be matched with a stored date.
    m_work->COLDATA(landColumn(kind, "_JITEN"), m_jiten[kind][row - 1].Copy());
}

void FrmHikakuSelect::MnuTJirei_Click(int slot)
{
    guarded([&] { assignSlot(Torijirei, slot); });
}

void FrmHikakuSelect::MnuSJirei_Click(int slot)
{
    guarded([&] { assignSlot(Shueki, slot); });
}

void FrmHikakuSelect::MnuTJireiKaijyo_Click()
{
    guarded([&] { releaseSlot(Torijirei); });
}

void FrmHikakuSelect::MnuSJireiKaijyo_Click()
{
    guarded([&] { releaseSlot(Shueki); });
}

void FrmHikakuSelect::assignSlot(int kind, int slot)
{
    SpreadGrid& grid = *m_grid[kind];
    // The row active now, when the menu item fires, receives the slot.
    const int row = grid.activeRow();
    // The slot is checked too, since it becomes part of a column name and a number outside 1 to 5
    // would name no slot.
    if (!m_work || slot < 1 || slot > kSlots || row < 1 || row > grid.maxRows())
        return;
    const QString mark = markOf(kind, slot);
    // A slot names one case, so its mark is first taken off the row that carried it.
    for (int r = 1; r <= grid.maxRows(); ++r) {
        if (grid.text(ColMark, r) == mark)
            grid.setText(ColMark, r, QString());
    }
    grid.setText(ColMark, row, mark);
    m_work->COLDATA(slotColumn(kind, slot, "_NO1"), grid.text(ColNumber1, row));
    m_work->COLDATA(slotColumn(kind, slot, "_NO2"), Variant(std::int32_t(numberOf(grid.value(ColNumber3, row)))));
    m_work->COLDATA(slotColumn(kind, slot, "_JITEN"), QString());
}

// Frees the slot that the active row holds. A row without a mark matches none of the slots, so
// m_work then stays as it is.
void FrmHikakuSelect::releaseSlot(int kind)
{
    SpreadGrid& grid = *m_grid[kind];
    const int row = grid.activeRow();
    if (!m_work || row < 1 || row > grid.maxRows())
        return;
    // Read before it is cleared, because this text is the only thing in the row that tells the
    // slot.
    const QString mark = grid.text(ColMark, row);
    grid.setText(ColMark, row, QString());
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (mark != markOf(kind, slot))
            continue;
        // The caller writes the empty number part as 0.
        for (const char* part : {"_NO1", "_NO2", "_JITEN"})
            m_work->COLDATA(slotColumn(kind, slot, part), QString());
    }
}
