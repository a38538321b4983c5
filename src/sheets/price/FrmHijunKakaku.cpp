/*
 * Shows one neighbourhood's comparison cases in a read-only grid and lets the user edit only its
 * adopted price and the reason for it. Disp opens the comparison database first, because both
 * loading and printing read from it, and ReleaseSheet closes it. LoadRegion reads the stored row,
 * sets up the time correction from it, and turns each case row into ten cells while collecting
 * notes. What needs explaining ends up below the grid, and stored figures that could not be shown
 * go into one warning at the end. Saving writes back the price and the reason, nothing from the
 * grid.
 */
#include "sheets/price/FrmHijunKakaku.h"

#include "foundation/MduMain.h"
#include "foundation/StoredNumber.h"
#include "platform/Variant.h"
#include "platform/VbError.h"
#include "pricing/ClsJitenShusei.h"
#include "pricing/HijunCaseRows.h"
#include "records/ClsTTRJyokyo.h"
#include "records/MduDBCom.h"
#include "records/TableRows.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "reports/kit/MduPrint.h"
#include "reports/pages/RptHijunKakaku.h"
#include "screens/MainFrame.h"
#include "screens/ShownFigure.h"
#include "sheets/price/PriceSheetParts.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/MousePointer.h"
#include "widgets/NoteArea.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"
#include "youin/NeighbourhoodGaps.h"
#include "youin/YouinSlots.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QVBoxLayout>

#include <utility>

namespace {

// Grid columns count from 1 and these arrays from 0, so column c is described by entry c - 1. The
// headers, widths, value names and the cell list in LoadRegion must keep the same order.
constexpr int kCols = 10;

// clang-format off
const char* const kHeaders[kCols] = {
    "標準地符号", "取引及び公示(基準)符号", "取引及び公示(基準)時点", "算定価格(a)×(b)×(c)×(d)×(e)×(f)",
    "(a)取引及び公示(基準)価格", "(b) 事情補正", "(c) 時点修正", "(d) 建付減価補正",
    "(e) 標準化補正", "(f) 地域格差 %"}; // and the unit of each number column
// clang-format on
const int kWidths[kCols] = {7, 8, 16, 11, 11, 7, 7, 7, 7, 7};
// What the note calls a column's value.
const char* const kValueNames[kCols] = {"標準地符号", "符号", "時点", "算定価格", "価格", "事情補正", "時点修正", "建付減価補正", "標準化補正", "地域格差"};
// The columns of a slot's stored values: its computed price, time correction, standardisation
// and a similar region's area difference.
enum StoredCol { ColSantei = 4, ColJiten = 7, ColHyojunka = 9, ColChiiki = 10 };

const QString kPriceCaption = QStringLiteral("比準価格");

// A difference its adopted comparison table could not give in full, as the difference screen marks it.
constexpr std::int32_t kGap = 0x9999FF; // RGB(255, 153, 153)
// A time-correction rate counted over 0 months for a date that names no whole day, and its price.
constexpr std::int32_t kPartialDate = 0x99FFFF; // RGB(255, 255, 153)

// The text a cell shows where a correction does not apply.
const QString kNoCorrection = QStringLiteral(" － ");

// A cell of the row's case: empty when the case is missing.
Variant caseCell(const HijunCaseRow& r, const Variant& value) { return r.found ? value : Variant(); }

// Land rows get the dash whether or not a figure is stored; other rows without a figure stay
// blank.
Variant jijyoCell(const HijunCaseRow& r)
{
    if (r.land())
        return kNoCorrection;
    return r.jijyo ? Variant(*r.jijyo) : Variant();
}

// A published or base price of a building lot shows 100 on a similar region's row only.
Variant tateCell(const HijunCaseRow& r)
{
    if (r.land())
        return r.similar && r.tate ? Variant(*r.tate) : Variant(kNoCorrection);
    // Blank and dash differ here: a missing case leaves the cell blank, while a found case without
    // this correction shows the dash.
    return caseCell(r, r.tate ? Variant(*r.tate) : Variant(kNoCorrection));
}

// A similar region's area difference as its text; one without a figure stays a number, shown blank.
Variant chiikiCell(const HijunCaseRow& r)
{
    // This dash has no spaces around it, so it does not equal kNoCorrection and LoadRegion does
    // not retype the cell; column 10 is a text column already.
    if (!r.similar)
        return QStringLiteral("－");
    return StoredNumber::Holds(r.chiiki) ? Variant(Variant(r.chiiki).toString()) : Variant(r.chiiki);
}

} // namespace

FrmHijunKakaku::FrmHijunKakaku()
    : SheetScreen({.formName = QStringLiteral("FrmHijunKakaku"),
                   .title = QStringLiteral("比準価格算出"),
                   .listTitle = QStringLiteral(" 近隣地域符号編集"),
                   .multiSelect = true,
                   .bottomPane = true})
{
    PanMainTitle->setText(QStringLiteral("比準価格算出表"));
    Spd = PriceSheetParts::SheetGrid(BodyLayout, m_spd);
    LblHijunGap = new NoteArea(QStringLiteral("LblHijunGap"), PanRightBody);
    BodyLayout->addWidget(LblHijunGap);

    QGroupBox* FraJiten = PriceSheetParts::BottomFrame(PanRightBottom, QStringLiteral("比準価格及び採用理由"));
    auto* grid = new QGridLayout(FraJiten);
    m_kakaku = PriceSheetParts::YenBox(FraJiten, QStringLiteral("ImNum(0)"), false, NumberUnit::YenPerSquareMetre);
    PriceSheetParts::AddRow(grid, 0, 0, kPriceCaption, m_kakaku);
    m_riyu = new TextInput(FraJiten, TextInput::Lines::Multi);
    m_riyu->setObjectName(QStringLiteral("ImTxt(1)"));
    m_riyu->setMinimumHeight(80);
    grid->addWidget(new QLabel(QStringLiteral("採用理由"), FraJiten), 1, 0, Qt::AlignTop);
    grid->addWidget(m_riyu, 1, 1, 1, 3);
    grid->addWidget(PhraseButtons(0, 9, m_riyu), 1, 4);
    grid->setColumnStretch(3, 1);
}

QString FrmHijunKakaku::CaptionOf(const QString& column, bool similar)
{
    // Takes a grid column counted from 1: ColSantei is 4 and reads entry 3, 算定価格.
    const auto valueName = [](int c) { return QString::fromUtf8(kValueNames[c - 1]); };
    if (!similar && column == QLatin1String("F_HIJUN_KAKAKU"))
        return kPriceCaption;
    if (similar && column == QLatin1String("F_CHIIKI_SHUSEI_KAKUSA"))
        return QString::fromUtf8(kHeaders[ColChiiki - 1]); // its unit is part of its header
    // The slots run from 1 until slot() returns null. A column equal to a slot's kakaku gives that
    // slot's caption, の and 算定価格; its rate and shusei columns work the same way.
    for (qint32 n = 1; const YouinSlots::Slot* slot = YouinSlots::slot(n); ++n)
        for (const auto& [stored, c] : {std::pair{&slot->kakaku, ColSantei}, {&slot->rate, ColJiten}, {&slot->shusei, ColHyojunka}})
            if (column == *stored)
                return slot->caption + QStringLiteral("の") + valueName(c);
    return QString();
}

void FrmHijunKakaku::Disp(QWidget* obFrm, const QString& szPath, qint32 mode)
{
    // Opened before the base class takes over, since LoadRegion hands this connection to
    // HijunSheetRows.
    MduDBCom::OpenDB(m_hikaku, MduMain::AddPathSep(szPath) + QStringLiteral("Hikaku.MDB"), false, false, true);
    SheetScreen::Disp(obFrm, szPath, mode);
}

void FrmHijunKakaku::InitSheet()
{
    SetupCaseGrid();
}

void FrmHijunKakaku::SetupCaseGrid()
{
    Spd->setMaxRows(0);
    Spd->setMaxCols(kCols);
    // Columns 1 to 3 are text, 4 and 5 whole yen, 6 to 9 percentages with two decimals. Column 10
    // is text because it holds either a figure or a dash.
    for (int c = 1; c <= 3; ++c)
        m_spd.SetupCellTypeEdit(c, -1, 0, 60, 6, 1);
    for (int c : {4, 5})
        m_spd.SetupCellTypeFloat(c, -1, 1, QStringLiteral("9999999999"), QStringLiteral("-9999999999"), 0, false, true,
                                 NumberUnit::YenPerSquareMetre);
    for (int c = 6; c <= 9; ++c)
        m_spd.SetupCellTypeFloat(c, -1, 2, QStringLiteral("99999.99"), QStringLiteral("-99999.99"), 2, false, true,
                                 NumberUnit::Percent);
    m_spd.SetupCellTypeEdit(10, -1, 2, 60, 6, 1);
    PriceSheetParts::ReadOnlyGrid(m_spd, Spd, kHeaders, kWidths, 2);
}

void FrmHijunKakaku::LoadRegion(qint32 code)
{
    const MainFrame::StatusMessage status(QStringLiteral("読み込み中です・・・"));
    const BusyCursor busy;
    // Rows and note are emptied before the stored row is looked up, so the cases of the region
    // shown before do not remain beside another code.
    Spd->setMaxRows(0);
    LblHijunGap->setText(QString());
    LoadJyokyo(code, QStringLiteral("番号"), [this](ClsTTRJyokyo& rec) {
        QStringList unshown;
        // The try covers only the boxes and the guide; after an error there the grid is still
        // filled.
        try {
            m_kakaku->setValue(ShownFigure(rec.Cell(QStringLiteral("F_HIJUN_KAKAKU")), kPriceCaption, unshown));
            m_riyu->setText(rec.Cell(QStringLiteral("F_HIJUN_RIYU")).Text());
            PanGuide->setText(JyokyoGuide(rec));
        } catch (const std::exception& error) {
            ErrorNumberBox(error);
        }
        const PriceSheetParts::RedrawOff redraw(Spd);
        ClsJitenShusei js; // the neighbourhood's time correction as it is now
        js.DBPath(Folder());
        js.LoadNeighbourhood(rec);
        const NeighbourhoodGaps gaps = NeighbourhoodGaps::Of(Folder(), cardDbPtr(), rec);
        // the rates rest on the region's time-correction settings, as on the printed sheet
        QStringList notes = ClsJitenShusei::SettingNotes(
            rec, {QStringLiteral("F_SAIYO"), QStringLiteral("F_JITEN_KBN"), QStringLiteral("F_LASTROW_KBN")});
        if (!gaps.lines.isEmpty())
            notes << QStringLiteral("色の付いた格差は比準表から求められていない要因を含みます：") + gaps.lines.join(QStringLiteral("、"));
        // Keyed by reason, so cases sharing one reason end up in a single note line.
        QMap<QString, QStringList> partial; // the cases by why their correction counts 0 months
        PriceSheetParts::BlankFigures blank;
        for (const HijunCaseRow& r : HijunSheetRows(js, rec, m_hikaku)) {
            // Rows count from 1: with no rows yet the first case becomes row 1, and the row must
            // exist before its cells are set.
            const int row = Spd->maxRows() + 1;
            Spd->setMaxRows(row);
            const QList<Variant> cells{r.hyojunFugou, r.caseFugou,   r.jiten,       r.santei,   caseCell(r, r.kakaku),
                                       jijyoCell(r),  r.jitenRitsu, tateCell(r),   r.hyojunka, chiikiCell(r)};
            for (int c = 1; c <= kCols; ++c) {
                const Variant& value = cells[c - 1];
                // jijyoCell and tateCell put the dash into columns 6 and 8, which are number
                // columns, so that one cell is turned into a text cell before the value is
                // written.
                if (value.isString() && value.toString() == kNoCorrection)
                    m_spd.SetupCellTypeEdit(c, row, 2, 10, 6, 1);
                // A value that Named reports is not written; blank gathers such cells by case and
                // value name for the line added to the note after the loop.
                if (blank.Named(value, QStringLiteral("%1の%2").arg(r.caseFugou, QString::fromUtf8(kValueNames[c - 1]))))
                    continue;
                if (!value.isEmpty())
                    m_spd.CellValue(c, row, value);
            }
            // Standardisation gaps are looked up by region and slot, area gaps by region and
            // whether it is a similar one.
            if (gaps.Standardisation(r.region, r.slot))
                m_spd.CellBackColor(9, row, kGap);
            if (gaps.Area(r.region, r.similar))
                m_spd.CellBackColor(10, row, kGap);
            if (!r.tateNote.isEmpty())
                notes << r.tateNote;
            // Unreadable figures go to the closing warning, not to the note below the grid.
            for (const QString& value : r.unread)
                unshown << r.caseFugou + QStringLiteral("の") + value;
            // Both the rate in column 7 and the price in column 4 are coloured, because the price
            // is a product that includes the rate.
            if (r.zeroMonths) {
                partial[r.zeroMonths.Why()] << r.caseFugou;
                for (int c : {4, 7})
                    m_spd.CellBackColor(c, row, kPartialDate);
            }
        }
        for (auto it = partial.cbegin(); it != partial.cend(); ++it)
            notes << QStringLiteral("黄色の時点修正率と算定価格は、") + it.key() + QStringLiteral("0か月として計算しています：")
                         + it.value().join(QStringLiteral("、"));
        if (const QString line = blank.Line(); !line.isEmpty())
            notes << line;
        LblHijunGap->setText(notes.join(QLatin1Char('\n')));
        unshown.removeDuplicates(); // a case in the slots of several regions
        if (const QString note = UnshownNote(unshown); !note.isEmpty())
            Warn(note);
    });
}

bool FrmHijunKakaku::WriteRegion(qint32 code)
{
    ClsTTRJyokyo rec;
    editRow(cardDb(), rec, code, [&] {
        // An emptied price box is stored as 0, not as null.
        rec.COLDATA(QStringLiteral("F_HIJUN_KAKAKU"), MduMain::NullToZero(m_kakaku->value()));
        rec.COLDATA(QStringLiteral("F_HIJUN_RIYU"), m_riyu->text());
    });
    return true;
}

void FrmHijunKakaku::PrintPages(ClsRpt_CoRpt& rpt, qint32 ePrintMode)
{
    const QString name = QLatin1String(RptHijunKakaku::kTemplate);
    // Checked before the report object is touched, so a missing template stops the run before any
    // page is printed.
    if (!MduPrint::TemplateExists(name))
        throw VbError(53, QStringLiteral("帳票「%1」がありません。").arg(MduPrint::TemplatePath(name)));
    // The report is given the comparison database, the folder and its time-correction object once,
    // ahead of the first Print03.
    rpt.DBHikaku(m_hikaku);
    rpt.DBPath(Folder());
    rpt.CreateJitenShuseiObj(Folder());
    ClsTTRJyokyo rec;
    // Prints the selected neighbourhoods in turn through one reused record; a code whose row
    // cannot be read is skipped.
    for (qint32 code : SelectedCodes()) {
        if (ReadJyokyo(code, rec))
            rpt.Print03(rec, ePrintMode);
    }
}

// Does nothing if the database was not opened, and the reset makes a second call harmless.
void FrmHijunKakaku::ReleaseSheet()
{
    if (m_hikaku)
        MduDBCom::CloseDB(m_hikaku, true);
    m_hikaku.reset();
}
