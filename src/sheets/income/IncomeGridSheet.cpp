/*
 * Builds and runs a sheet of three grid cards over an adoption panel with option buttons, a price
 * box and a reason box. An edit goes from the control through Store into the calculator's record;
 * the calculator announces changed fields, and ShowField puts them back on screen. The derived
 * sheet supplies the settings and the rule that turns the chosen option into a price. Two states
 * keep display from being taken for typing: m_showing while a value is put into a control, and the
 * loading scope while a whole row is read. Controls must be built before the first announcement or
 * load.
 */
#include "sheets/income/IncomeGridSheet.h"

#include "income_cost/CalcRecord.h"
#include "income_cost/SheetGrids.h"
#include "income_cost/ShownCells.h"
#include "platform/Conventions.h"
#include "platform/Twips.h"
#include "platform/VbError.h"
#include "sheets/price/PriceSheetParts.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/NumberInput.h"
#include "widgets/ScreenFont.h"
#include "widgets/TextInput.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace {

// The bytes run blue, green, red from the top, so 0xFF0000 is pure blue here, not red.
constexpr std::int32_t kBlue = 0xFF0000;        // Windows RGB
constexpr std::int32_t kLightYellow = 0xC0FFFF; // red 255, green 255, blue 192

const QString kSaiyo = QStringLiteral("F_SAIYO");
const QString kRiyu = QStringLiteral("F_RIYU");

// The height that shows the header and every row, with room for the sideways scroll bar.
int fullHeight(const SpreadGrid* grid)
{
    double points = 0;
    // Row 0 is the header, so the loop runs one past the count of data rows.
    for (int row = 0; row <= grid->maxRows(); ++row)
        points += grid->rowHeight(row);
    // Row heights are in points, 72 to the inch: 300 points at 96 dpi make 400 pixels before the
    // frame and scroll bar are added.
    return qRound(points * grid->logicalDpiY() / 72.0) + 2 * grid->frameWidth()
           + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
}

} // namespace

// The grids and panel are built before the calculator is connected, since ShowField writes
// straight into them. The grids' cells are set up later, by InitGrids.
IncomeGridSheet::IncomeGridSheet(const Setup& setup, const Sheet& sheet, std::unique_ptr<CalcRecord> record,
                                 Printing printing)
    : IncomeSheet(setup, std::move(record), printing), m_sheet(sheet), m_grids(SheetGrids::of(sheet.grids))
{
    buildCards();
    buildAdoptionPanel();
    SptRight->setSizes({560, 200});
    // One change can free or blank other cells whose own value did not change, so the fields
    // resting on a value shown blank are shown again too. The announced field is skipped there,
    // having just been shown.
    connect(&Calc(), &CalcRecord::ChangeData, this, [this](const QString& field) {
        ShowField(field);
        for (const QString& resting : RestingOnUnshown())
            if (resting != field)
                ShowField(resting);
    });
}

IncomeGridSheet::~IncomeGridSheet() = default;

// Layout

void IncomeGridSheet::buildCards()
{
    Scr0 = new QScrollArea(PanRightBody);
    Scr0->setObjectName(QStringLiteral("Scr(0)"));
    Scr0->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* cards = new QVBoxLayout(content);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(0);
    QList<QWidget*> cardList;
    // The index ties things together: card i holds grid i, and its caption also names option i of
    // the adoption panel.
    for (int i = 0; i < 3; ++i) {
        auto* card = new QFrame(content);
        card->setObjectName(QStringLiteral("PanCard(%1)").arg(i));
        card->setFrameShape(QFrame::Panel);
        card->setFrameShadow(QFrame::Raised);
        auto* v = new QVBoxLayout(card);
        const int inset = Twips::toPixels(90);
        v->setContentsMargins(inset, inset, inset, inset);
        auto* title = new QLabel(QLatin1Char(' ') + QString::fromUtf8(m_sheet.cards[i].caption), card);
        title->setObjectName(QStringLiteral("PanCardTitle(%1)").arg(i));
        title->setFrameShape(QFrame::Panel);
        title->setFrameShadow(QFrame::Sunken);
        title->setFont(Conventions::ScreenFont(10, QFont::Bold));
        v->addWidget(title);

        Spd[i] = new SpreadGrid(card);
        Spd[i]->setObjectName(QStringLiteral("Spd(%1)").arg(i));
        m_spd[i].StartObject(Spd[i]);
        // StoreCell may throw on what was typed, so it runs inside Trapped and no exception passes
        // through Qt's signal delivery.
        connect(Spd[i], &SpreadGrid::changed, this,
                [this, i](int col, int row) { Trapped([&] { StoreCell(i, col, row); }); });
        connect(Spd[i], &SpreadGrid::buttonClicked, this, [this, i](int col, int row) { CellButton(i, col, row); });
        FollowActiveCell(Spd[i]);

        QLabel* note = nullptr;
        // Just one card carries the note; noteUnderGrid decides whether it enters the layout
        // before or after the grid.
        if (i == m_sheet.noteCard) {
            note = new QLabel(m_sheet.note.join(QStringLiteral("<br>")), card);
            note->setObjectName(QStringLiteral("PanNote"));
            note->setTextFormat(Qt::RichText);
        }
        if (note && !m_sheet.noteUnderGrid)
            v->addWidget(note);
        v->addWidget(Spd[i]);
        if (note && m_sheet.noteUnderGrid)
            v->addWidget(note);
        cards->addWidget(card);
        cardList << card;
    }
    // Takes up spare height, so the cards keep together at the top.
    cards->addStretch(1);
    Scr0->setWidget(content);
    BodyLayout->addWidget(JumpPanels(Scr0, m_sheet.cards, cardList));
    BodyLayout->addWidget(Scr0, 1);
}

void IncomeGridSheet::buildAdoptionPanel()
{
    auto* pane = new QVBoxLayout(PanRightBottom);
    pane->setContentsMargins(0, 0, 0, 0);
    QGroupBox* frame = PriceSheetParts::ScrollingFrame(pane, QStringLiteral("Scr(1)"), m_sheet.frame);
    frame->setObjectName(QStringLiteral("FraJiten"));
    // ScrollingFrame returns only the group box, so its scroll area is looked up by the object
    // name passed in above; the two strings must stay equal.
    Scr1 = PanRightBottom->findChild<QScrollArea*>(QStringLiteral("Scr(1)"));
    auto* grid = new QGridLayout(frame);

    auto* adopt = new QGroupBox(m_grids.caption(kSaiyo), frame);
    adopt->setObjectName(QStringLiteral("FraSaiyo"));
    // The selectors go by object name, so renaming either group box loses its title colour.
    frame->setStyleSheet(QStringLiteral("QGroupBox#FraJiten::title { color: #800000; }"
                                        "QGroupBox#FraSaiyo::title { color: blue; }"));
    auto* options = new QVBoxLayout(adopt);
    OptSaiyo = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(m_sheet.cards[i].caption), adopt);
        option->setObjectName(QStringLiteral("OptSaiyo(%1)").arg(i));
        // The button id is the very number stored in F_SAIYO; selectOption and SelectedOption rely
        // on it.
        OptSaiyo->addButton(option, i);
        options->addWidget(option);
    }
    // idClicked comes from the user's clicks alone. Checking a button in code does not raise it,
    // so selectOption can mark an option without adopting a price.
    connect(OptSaiyo, &QButtonGroup::idClicked, this, [this] { applyAdoption(); });
    grid->addWidget(adopt, 0, 0, 2, 1, Qt::AlignTop);

    const SheetGrids::Box* box = m_grids.box(m_sheet.priceField);
    // A sheet whose price field has no box definition cannot be built, as range, unit and decimals
    // all come from it.
    if (!box)
        throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("no box for %1").arg(m_sheet.priceField));
    m_price = PriceSheetParts::YenBox(frame, QStringLiteral("ImNum(0)"), false, box->unit);
    m_price->setRange(box->minimum.toDouble(), box->maximum.toDouble());
    m_price->setUsual(box->usual);
    m_price->setDecimals(box->places);
    PriceSheetParts::AddRow(grid, 0, 1, m_sheet.priceLabel, m_price);
    connect(m_price, &NumberInput::valueChanged, this, [this] { StorePrice(); });

    m_reason = new TextInput(frame, TextInput::Lines::Multi);
    m_reason->setObjectName(QStringLiteral("ImTxt(1)"));
    m_reason->setMinimumHeight(Twips::toPixels(1200));
    // Text put in by ShowField also changes the box; without the guard it would be stored back and
    // count as an edit.
    connect(m_reason, &TextInput::textChanged, this, [this] {
        if (!m_showing && !Loading())
            Store(kRiyu, m_reason->text());
    });
    auto* label = new QVBoxLayout;
    label->addWidget(new QLabel(QStringLiteral("採用理由"), frame));
    label->addWidget(PhraseButtons(0, m_sheet.phraseCategory, m_reason));
    grid->addLayout(label, 1, 1);
    grid->addWidget(m_reason, 1, 2, 1, 3);
    grid->setColumnStretch(4, 1);
}

void IncomeGridSheet::InitSheet()
{
    InitGrids();
    // A newly opened sheet starts at its top left corner, in the cards and in the adoption panel.
    for (QScrollArea* area : {Scr0, Scr1}) {
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(0);
    }
}

void IncomeGridSheet::InitGrids()
{
    // Needs a table for each of the three grids. The grid is sized first, then each column gets
    // its header in row 0 and its cell type in rows 1 to the last.
    for (int g = 0; g < 3; ++g) {
        const SheetGrids::Grid& table = m_grids.grids()[g];
        SpreadGrid* grid = Spd[g];
        ClaSpread& spd = m_spd[g];
        grid->setMaxCols(int(table.columns.size()));
        grid->setMaxRows(table.rows);
        spd.RowHeight(0, table.headerHeight);
        for (const SheetGrids::Column& c : table.columns) {
            grid->setText(c.col, 0, c.header);
            spd.ColWidth(c.col, c.width);
            for (int row = 1; row <= table.rows; ++row) {
                switch (c.cell) {
                case SheetGrids::Cell::Button: spd.SetupCellTypeButton(c.col, row, true, QStringLiteral("ｸﾘｱ")); break;
                case SheetGrids::Cell::Edit: spd.SetupCellTypeEdit(c.col, row, 0, qint16(c.length), 6, 1); break;
                case SheetGrids::Cell::Number:
                    spd.SetupCellTypeFloat(c.col, row, 1, c.maximum, c.minimum, qint16(c.places), false, true, c.unit, c.usual);
                    break;
                }
            }
            // Locked columns are blue on light yellow, the same look LockPrice gives the price
            // box.
            if (c.locked) {
                spd.CellLock(c.col, -1, true);
                spd.CellForeColor(c.col, -1, kBlue);
                spd.CellBackColor(c.col, -1, kLightYellow);
            }
        }
        FitNumberColumns(spd);
        grid->setFrozenCols(table.frozenCols);
        grid->setEnterAction(5);
        // Measured last, once rows and header have their heights. The grid gets its full height,
        // so vertical scrolling is left to the surrounding area.
        grid->setFixedHeight(fullHeight(grid));
    }
}

QScrollArea* IncomeGridSheet::ScrollAreaOf(QWidget* control) const
{
    // A control outside both areas gives null. The pointer checks allow a call before the areas
    // are built or filled.
    for (QScrollArea* area : {Scr0, Scr1}) {
        if (area && area->widget() && area->widget()->isAncestorOf(control))
            return area;
    }
    return nullptr;
}

// Loading and saving

void IncomeGridSheet::LoadSheet(qint32 jyokyoCode)
{
    RecordBase& rec = Calc().Record();
    {
        // No adoption runs until the whole row is shown.
        const LoadingScope loading(*this);
        // ClearGridRow also writes the emptied cells into the record, so this must come before the
        // read or it would wipe the loaded row.
        for (int g = 0; g < 3; ++g) {
            for (int row = 1; row <= Spd[g]->maxRows(); ++row)
                ClearGridRow(g, row);
        }
        // ReadNeighbourhood is passed no code, so the record must hold it beforehand.
        rec.COLDATA(QStringLiteral("F_JYOKYO_CODE"), Variant(jyokyoCode));
        if (!Calc().ReadNeighbourhood(cardDb()))
            rec.Clear(); // a new sheet
        // Columns count from 1, so the last index is ItemCount itself.
        for (qint32 i = 1; i <= rec.ItemCount(); ++i)
            ShowField(rec.ColName(i));
        // Has to follow the loop, which would otherwise fill the blanked cells again.
        BlankUncomputed();
    }
    // The loaded row's option, whatever the previous neighbourhood's was.
    if (selectOption(Cell(kSaiyo)))
        applyAdoption();
}

// Display

void IncomeGridSheet::ShowField(const QString& szFieldName)
{
    // A field the adopted price is taken from triggers adoption again once it is shown, so the
    // price follows its source.
    bool adopt = m_sheet.adoptionSources.contains(szFieldName);
    // The earlier flag is kept and put back, not simply cleared, so a ShowField nested in another
    // display step does not end that step's protection.
    const bool wasShowing = std::exchange(m_showing, true);
    try {
        const StoredCell cell = Cell(szFieldName);
        const bool text = cell.Column().kind == ColumnKind::Text;
        const StoredValue::Reading<double> figure = text ? StoredValue::Reading<double>{} : cell.Figure();
        // An empty string takes the field off the list of unshown values, so a corrected value
        // also clears its mention in the note. The option field is left out of that list.
        if (szFieldName != kSaiyo)
            SetUnshown(szFieldName, figure.read() ? QString() : cell.Unshown(Caption(szFieldName), figure.blank));
        // A negative grid means the field has no cell; it may then be the price, the reason or the
        // option, and other fields show nowhere.
        if (const SheetGrids::Place at = m_grids.placeOf(szFieldName); at.grid >= 0) {
            // no figure, one outside its cell's range, or one resting on a figure shown blank: blank,
            // the latter two named in the note
            const bool tooLarge = figure.value && !ShownCells::fits(m_sheet.grids, szFieldName, *figure.value);
            const bool rests = figure.value && ShownCells::restsOnUnshown(m_sheet.grids, Calc().Record(), szFieldName);
            const Variant shown = text                                 ? Variant(cell.Text())
                                  : figure.value && !tooLarge && !rests ? Variant(*figure.value)
                                                                        : Variant(QString());
            m_spd[at.grid].CellValue(at.col, at.row, shown);
            // Both marks are set on every pass, which also clears old ones. Too large wins over
            // resting, so a cell is not marked for both reasons.
            SetTooLarge(szFieldName, tooLarge);
            SetRestsOnUnshown(szFieldName, rests && !tooLarge);
        }
        else if (szFieldName == m_sheet.priceField)
            m_price->setValue(figure.value ? Variant(*figure.value) : Variant::null());
        else if (szFieldName == kRiyu)
            m_reason->setText(cell.Text());
        else if (szFieldName == kSaiyo)
            adopt = selectOption(cell);
    } catch (const std::exception&) {
        // a field that cannot be shown stays as it was
    }
    // Placed after the catch, so the flag is restored even when showing failed. Adoption waits
    // during a load, as LoadSheet runs it once at the end.
    m_showing = wasShowing;
    if (adopt && !Loading())
        applyAdoption();
}

QString IncomeGridSheet::Caption(const QString& field) const
{
    // The price box has a label of its own, which goes before the grid caption; the base class
    // answers for what neither knows.
    if (field == m_sheet.priceField)
        return m_sheet.priceLabel;
    const QString caption = m_grids.caption(field);
    return caption.isEmpty() ? IncomeSheet::Caption(field) : caption;
}

// The results the sheet could not compute show blank; the sheet's note names them.
void IncomeGridSheet::BlankUncomputed()
{
    for (const QString& field : Calc().Uncomputed()) {
        const SheetGrids::Place at = m_grids.placeOf(field);
        // Uncomputed results without a grid cell have nothing to blank here.
        if (at.grid < 0)
            continue;
        const bool wasShowing = std::exchange(m_showing, true);
        m_spd[at.grid].CellValue(at.col, at.row, Variant(QString()));
        m_showing = wasShowing;
    }
}

// Checks the button for a stored option and tells whether there was one. The number is compared
// before it is cut to an integer, so 1.5 or 3 is refused and the buttons stay as they were.
bool IncomeGridSheet::selectOption(const StoredCell& saiyo)
{
    const double option = saiyo.Number();
    if (option != 0 && option != 1 && option != 2)
        return false;
    OptSaiyo->button(int(option))->setChecked(true);
    return true;
}

// Runs the derived sheet's rule. An exception from it stops here, so the note is refreshed either
// way.
void IncomeGridSheet::applyAdoption()
{
    try {
        ApplyAdoption();
    } catch (const std::exception&) {
    }
    ShowNote(); // the adopted price may have no figure, or be below 0
}

// Gives -1 while no button is checked, which callers have to allow for.
int IncomeGridSheet::SelectedOption() const
{
    return OptSaiyo->checkedId();
}

// Read-only is more than looks: StorePrice tests it, so a locked box never writes its figure into
// the record.
void IncomeGridSheet::LockPrice(bool locked)
{
    m_price->setReadOnly(locked);
    m_price->setStyleSheet(locked ? QStringLiteral("QLineEdit { background: #ffffc0; color: blue; }") : QString());
}

// Shows a price without storing it: the flag makes StorePrice ignore the change signal. The caller
// stores the value separately.
void IncomeGridSheet::ShowPrice(const Variant& value)
{
    const bool wasShowing = std::exchange(m_showing, true);
    m_price->setValue(value);
    m_showing = wasShowing;
}

StoredCell IncomeGridSheet::Cell(const QString& field) const
{
    return Calc().Record().Cell(field);
}

// Writes to the record at once, but reports an edit only outside a load, so opening a sheet does
// not count as changing it.
void IncomeGridSheet::Store(const QString& field, const Variant& value)
{
    Calc().Record().COLDATA(field, value);
    if (!Loading())
        Edited();
}

// The same for a value copied from another stored cell, which spares the caller from turning it
// into a number first.
void IncomeGridSheet::Store(const QString& field, const StoredCopy& value)
{
    Calc().Record().COLDATA(field, value);
    if (!Loading())
        Edited();
}

// Editing

void IncomeGridSheet::StoreCell(int grid, int col, int row)
{
    // A cell that belongs to no field has nothing to store; ClearGridRow counts on this, as it
    // calls here for each column whatever its type.
    const QString field = m_grids.field(grid, col, row);
    if (field.isEmpty())
        return;
    Store(field, CellInput(m_spd[grid], col, row));
    ShowField(field); // an emptied number cell holds 0, as the record does
    // Storing may have brought announced results back into their cells, so those that could not be
    // computed are blanked again.
    BlankUncomputed();
}

void IncomeGridSheet::StorePrice()
{
    // Only what the user types: a locked box shows the adopted price and stores nothing.
    if (m_showing || Loading() || m_price->isReadOnly())
        return;
    // An emptied box is stored as 0, not as Null.
    const Variant value = m_price->value();
    Store(m_sheet.priceField, value.isNull() ? Variant(0.0) : value);
}

void IncomeGridSheet::CellButton(int grid, int col, int row)
{
    // Clearing is offered in column 1 of data rows only; row 0, the header, is refused.
    if (col != 1 || row < 1 || row > Spd[grid]->maxRows())
        return;
    if (!AskClearRow(row))
        return;
    Trapped([&] { ClearGridRow(grid, row); });
}

void IncomeGridSheet::ClearGridRow(int grid, int row)
{
    // Puts the empty value into the cell first, because StoreCell reads the cell to learn what to
    // store. Text becomes an empty string and numbers 0. LoadSheet uses it too, where the loading
    // scope keeps it from counting as an edit.
    for (const SheetGrids::Column& c : m_grids.grids()[grid].columns) {
        if (c.cell == SheetGrids::Cell::Edit)
            Spd[grid]->setText(c.col, row, QString());
        else if (c.cell == SheetGrids::Cell::Number)
            m_spd[grid].CellValue(c.col, row, Variant(0.0));
        StoreCell(grid, c.col, row);
    }
}
