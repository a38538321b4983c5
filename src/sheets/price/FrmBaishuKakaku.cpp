/*
 * Lists a neighbourhood's subject lands in a grid, with each land's trial price worked out from
 * the valuation price and the factor data's total difference, and takes a purchase price typed by
 * hand or transferred from the trial price. LoadRegion leads to FillBaishuGrid, which loads the
 * factor data and makes one row per land. From then on the cells are the working copy: an edit or
 * a transfer redoes the row's difference and then the totals from them, and WriteRegion stores
 * price and remark. Figures that cannot be shown gather in m_blank, which feeds the red line under
 * the grid. In mode 1 the rows are those of one land category.
 */
#include "sheets/price/FrmBaishuKakaku.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "foundation/StoredNumber.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/NumberFormat.h"
#include "pricing/BaishuKakaku.h"
#include "pricing/TaishoChimoku.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRTaisho.h"
#include "records/TableRows.h"
#include "reports/kit/PageContext.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"
#include "screens/RedNote.h"
#include "screens/ShownFigure.h"
#include "sheets/price/PriceSheetParts.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/MousePointer.h"
#include "widgets/NumberInput.h"
#include "youin/ClsYouinAll.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Columns count from 1 while kHeaders and the width table count from 0, so column c has the header
// kHeaders[c - 1]. ColCount is also the last fixed column: the condition columns start at ColCount
// + 1. A new fixed column therefore has to raise ColCount and be added to both tables at the same
// place.
enum Col {
    ColCode = 1,
    ColCheck = 2,
    ColFugou = 3,
    ColHyoka = 4,
    ColShozai = 5,
    ColKakusa = 6,
    ColSagaku = 7,
    ColShisan = 8,
    ColBaishu = 9,
    ColBikou = 10,
    ColCount = 10,
};

// The columns' headers (and the unit of each number column after them); a blank value of a row is
// named by its land's symbol and its column's header.
const char* const kHeaders[ColCount] = {"", "印", "買収地符号", "標準地価格", "買収地の所在", "格差", "買収地価格－試算価格",
                                        "試算価格", "買収地価格", "備考"};

const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 192);
// Limits are texts because the cell set-up takes texts. kYenMin also decides how wide the yen
// columns are, so a longer limit widens them.
const QString kYen = QStringLiteral("9999999999");
const QString kYenMin = QStringLiteral("-9999999999");

QString text(const RecordBase& rec, const char* column)
{
    return rec.Cell(QString::fromLatin1(column)).Text();
}

// Cuts plain spaces from the end and nothing else; a full-width space at the end stays, as do
// spaces inside the text.
QString rightTrimmed(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// The digit setting a land of no settings is shown with, as the difference screen shows it: no places.
constexpr int kNoSettingKeta = 1;
} // namespace

// Matches the stored column name and takes the caption from the same table as the grid, so a
// header reworded there changes here too. F_BAISHU_KAKAKU, for example, gives kHeaders[8],
// "買収地価格".
QString FrmBaishuKakaku::CaptionOf(const QString& column)
{
    // the trial price the factor screen stores is the one the sheet shows
    for (const auto& [stored, col] : {std::pair{"F_BAISHU_KAKAKU", ColBaishu}, {"F_SHISAN_KAKAKU", ColShisan}})
        if (column == QLatin1StringView(stored))
            return QString::fromUtf8(kHeaders[col - 1]);
    return QString();
}

// Builds the widgets and their connections. The grid's columns and the list of transfer methods
// wait for InitSheet, which is also where the mode decides whether the category panel shows.
FrmBaishuKakaku::FrmBaishuKakaku()
    : SheetScreen({.formName = QStringLiteral("FrmBaishuKakaku"),
                   .title = QStringLiteral("買収地価格調書作成"),
                   .titleMode1 = QStringLiteral("買収地価格調書作成（分類明細）"),
                   .listTitle = QStringLiteral(" 近隣地域符号編集"),
                   .multiSelect = true,
                   .closesCardDb = false})
{
    PanChimoku = PriceSheetParts::ChimokuPanel(BodyLayout, CboChimoku);

    auto* PanHead = new QWidget(PanRightBody);
    PanHead->setObjectName(QStringLiteral("PanHead"));
    auto* head = new QHBoxLayout(PanHead);
    head->setContentsMargins(0, 0, 0, 0);
    auto* selection = new QVBoxLayout;
    // The buttons stack in the order of the calls below. The captures by reference hold because
    // the lambda is used within this constructor and not kept.
    const auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), PanHead);
        b->setObjectName(QString::fromLatin1(name));
        selection->addWidget(b);
        return b;
    };
    connect(button("CsCmdAllSel", "全てON(&A)"), &QPushButton::clicked, this, [this] { CsCmdAllSel_Click(); });
    connect(button("CsCmdAllDeSel", "全てOFF(&N)"), &QPushButton::clicked, this, [this] { CsCmdAllDeSel_Click(); });
    connect(button("CsCmdInvertSel", "選択切替(&I)"), &QPushButton::clicked, this, [this] { CsCmdInvertSel_Click(); });
    head->addLayout(selection);

    auto* FraReCalc = new QGroupBox(QStringLiteral("買収地価格転送"), PanHead);
    FraReCalc->setObjectName(QStringLiteral("FraReCalc"));
    auto* transfer = new QGridLayout(FraReCalc);
    transfer->addWidget(new QLabel(QStringLiteral("転送方法"), FraReCalc), 0, 0);
    CboHouhou = new QComboBox(FraReCalc);
    CboHouhou->setObjectName(QStringLiteral("CboHouhou"));
    transfer->addWidget(CboHouhou, 0, 1);
    auto* CsCmdSet = new QPushButton(QStringLiteral("転送(&R)"), FraReCalc);
    CsCmdSet->setObjectName(QStringLiteral("CsCmdSet"));
    transfer->addWidget(CsCmdSet, 0, 2);
    transfer->addWidget(RedNote(QStringLiteral("※転送方法に従って試算価格を買収地価格へセットします。"), FraReCalc), 1, 0,
                        1, 3);
    connect(CsCmdSet, &QPushButton::clicked, this, [this] { CsCmdSet_Click(); });
    head->addWidget(FraReCalc);

    auto* totals = new QGroupBox(QStringLiteral("合計"), PanHead);
    auto* grid = new QGridLayout(totals);
    const char* const captions[] = {"買収地価格", "試算価格", "差額"};
    for (int i = 0; i < 3; ++i) {
        // The index order is purchase price, trial price, difference. CalcBaishuTotals fills the
        // boxes by the same index, so its names and values have to keep this order.
        m_totals[i] = PriceSheetParts::YenBox(totals, QStringLiteral("ImNum(%1)").arg(i), true, NumberUnit::YenPerSquareMetre);
        m_totals[i]->setDisplayFormat(QStringLiteral("###,###,##0"));
        m_totals[i]->setReadOnly(true);
        PriceSheetParts::AddRow(grid, i, 0, QString::fromUtf8(captions[i]), m_totals[i]);
    }
    head->addWidget(totals);
    head->addStretch(1);
    BodyLayout->addWidget(PanHead);

    Spd = PriceSheetParts::SheetGrid(BodyLayout, m_spd);
    LblBlank = new QLabel(PanRightBody);
    LblBlank->setObjectName(QStringLiteral("LblBlank"));
    LblBlank->setWordWrap(true);
    LblBlank->setStyleSheet(QStringLiteral("color: red;"));
    LblBlank->hide();
    BodyLayout->addWidget(LblBlank);
    connect(Spd, &SpreadGrid::changed, this, [this](int col, int row) { Spd_Change(col, row); });
    // activated is sent when the user picks an item, not when code changes the index, so filling
    // the list during a load does not start the save and refill of CboChimoku_Click.
    connect(CboChimoku, &QComboBox::activated, this, [this] { CboChimoku_Click(); });
}

void FrmBaishuKakaku::InitSheet()
{
    SetupBaishuGrid();
    CboHouhou->clear();
    CboHouhou->addItems(BaishuKakaku::Methods());
    const QString stored = MduValmora::GetBaishuTensoHouhou();
    // The last method is kept as its text, not as an index, so it is looked up among the items
    // just added; with nothing stored the default method is chosen.
    MduMain::CboSelectText(CboHouhou, stored.isEmpty() ? BaishuKakaku::DefaultMethod() : stored);
    PanChimoku->setVisible(Mode() == 1);
    Spd->setEnterAction(1); // down
}

// Runs at the start and again for each fill. Setting the column count back to ColCount drops the
// condition columns that the previous neighbourhood added on the right, whose number can differ
// from one to the next.
void FrmBaishuKakaku::SetupBaishuGrid()
{
    Spd->setMaxRows(0);
    Spd->setMaxCols(ColCount);
    m_spd.RowHeight(0, 50);
    m_spd.SetupCellTypeEdit(ColCode, -1, 0, 10, 0, 1);
    m_spd.SetupCellTypeCheck(ColCheck, -1, true);
    m_spd.SetupCellTypeEdit(ColFugou, -1, 2, 60, 6, 1);
    m_spd.SetupCellTypeEdit(ColShozai, -1, 0, 200, 6, 1);
    m_spd.SetupCellTypeEdit(ColBikou, -1, 0, 20, 6, 1);
    // These three may go below zero, the difference for instance when the purchase price is under
    // the trial price. The purchase price, set up next, starts at 0.
    for (int c : {ColHyoka, ColSagaku, ColShisan})
        m_spd.SetupCellTypeFloat(c, -1, 1, kYen, kYenMin, 0, false, true, NumberUnit::YenPerSquareMetre);
    m_spd.SetupCellTypeFloat(ColBaishu, -1, 1, kYen, QStringLiteral("0"), 0, false, true,
                             NumberUnit::YenPerSquareMetre); // an entered price
    // A starting format: FillBaishuGrid sets this column again with the digits that the factor
    // settings of the lands ask for.
    m_spd.SetupCellTypeFloat(ColKakusa, -1, 1, QStringLiteral("999.99"), QStringLiteral("-999.99"), 2, false, true,
                             NumberUnit::Count); // points
    // the yen columns take their widest value with its sign and separators, and the cell margins
    const int yen = int(FormatNumber(kYenMin.toDouble(), QStringLiteral("#,##0")).size()) + 2;
    // In the order of Col. The widest yen text, "-9,999,999,999", has 14 characters, and with 2
    // for the margins a yen column is 16 wide.
    const int widths[] = {5, 5, 7, yen, 16, 7, yen, yen, yen, 10};
    for (int c = 1; c <= ColCount; ++c) {
        m_spd.HeadColumn(c, QString::fromUtf8(kHeaders[c - 1]));
        m_spd.ColWidth(c, widths[c - 1]);
        // White cells take input and yellow ones are locked. The condition columns do not exist
        // yet at this point, so FillBaishuGrid gives them the same locked look when it adds them.
        const bool editable = c == ColCheck || c == ColBaishu || c == ColBikou;
        m_spd.CellLock(c, -1, !editable);
        Spd->setForeColor(SpreadBlock(c, -1), c == ColBaishu || c == ColBikou ? Qt::black : kBlue);
        Spd->setBackColor(SpreadBlock(c, -1), editable ? Qt::white : kYellow);
    }
    // Hidden but needed: WriteRegion finds each land's record again by the code in this column.
    m_spd.CellHidden(ColCode, -4, true);
    // Counts the hidden code column, so the tick and the land symbol are what stays in view while
    // the user scrolls to the condition columns.
    Spd->setFrozenCols(3);
}

void FrmBaishuKakaku::LoadRegion(qint32 code)
{
    PanGuide->clear();
    LoadJyokyo(code, QStringLiteral("近隣地域"), [&](ClsTTRJyokyo& rec) {
        PanGuide->setText(JyokyoGuide(rec));
        // The category list has to be filled before the grid, because FillBaishuGrid reads its
        // category from the combo.
        if (Mode() == 1)
            PriceSheetParts::FillChimoku(CboChimoku, cardDb(), code);
        Spd->setMaxRows(0);
        FillBaishuGrid(rec);
    });
}

void FrmBaishuKakaku::CboChimoku_Click()
{
    if (CboChimoku->currentIndex() < 0 || OpenTag().isEmpty())
        return;
    // The typed prices exist just in the grid, so they are saved before the rows are replaced. The
    // combo already shows the new category by now; the save still reaches the right lands because
    // WriteRegion goes by the code in each row and not by the combo.
    if (!SaveRegion())
        return;
    ClsTTRJyokyo rec;
    if (!ReadJyokyo(OpenCode(), rec))
        return;
    FillBaishuGrid(rec);
}

// Builds the grid in one pass: load the factor data, add a column per condition, add a row per
// land with its figures, then total. The valuation price comes from the neighbourhood's record and
// is the same on each row; the differences come from the factor data by the land's tree index.
void FrmBaishuKakaku::FillBaishuGrid(ClsTTRJyokyo& rec)
{
    const MainFrame::StatusMessage status(QStringLiteral("対象地を読み込んでいます。"));
    const QString chimoku = Mode() == 1 ? CboChimoku->currentText() : QString();
    // Cleared and redrawn before the early return below, so that the notes of the previous
    // neighbourhood or category do not stay under a grid they do not belong to.
    m_blank = {};
    showBlanks();
    if (Mode() == 1 && (CboChimoku->currentIndex() < 0 || chimoku.isEmpty()))
        return;
    const BusyCursor busy;
    const PriceSheetParts::RedrawOff redraw(Spd);
    try {
        // Lives for this fill alone: it is set up, loaded from the neighbourhood's record and read
        // by tree index in the row loop. Later recalculations work from the cells and do not need
        // it.
        ClsYouinAll youin;
        youin.Tree(true);
        youin.DBPath(Folder());
        youin.YouinKbn(1);
        youin.HyojunHikakuKbn(1);
        youin.DBObj(cardDbPtr());
        youin.SanteiKbn(1);
        youin.LoadHijunCalc(false);
        youin.LoadData(rec);

        SetupBaishuGrid();
        // Condition i goes to column ColCount + i, so three conditions take columns 11, 12 and 13.
        // The name is written to header row 0, from where figureCell reads it back to name a blank
        // figure.
        const int conditions = youin.JyokenCntFromIndex(1).toInt();
        for (int i = 1; i <= conditions; ++i) {
            Spd->insertCols(ColCount + i);
            Spd->setText(ColCount + i, 0, youin.JyokenNameFromIndex(1, i));
        }

        const double hyoka = rec.Cell(QStringLiteral("F_HYOKA_KAKAKU")).Number();
        // Lands are picked by their owner, the neighbourhood, and in mode 1 by the chosen category
        // as well; they are listed in the order of F_GYO.
        ColumnValues match = OwnedBy(rec);
        if (Mode() == 1)
            match.append({QStringLiteral("F_CHIMOKU"), chimoku});
        ClsTTRTaisho land;
        forEachRow(cardDb(), land, match, {QStringLiteral("F_GYO")}, [&] {
            const int row = Spd->maxRows() + 1;
            Spd->setMaxRows(row);
            // The tree index is the key to all the factor figures of this row. A land code that
            // cannot be read is looked up as -1.
            const qint32 n = youin.TreeIndex(land.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1));
            // a land of no settings (its region kind read as none) has no digit setting
            const int setting = static_cast<int>(youin.TotalKetaFromTreeIndex(n));
            // An empty limit text marks a setting without a digit format; such a land falls back
            // to kNoSettingKeta, so the limits and the number of places below still have something
            // to work from.
            const int keta = MduValmora::MaxValueText(setting).isEmpty() ? kNoSettingKeta : setting;
            for (const QString& note : youin.SettingsNotesFromTreeIndex(n))
                m_blank.Note(note);
            // The difference column is set as a whole (row -1), a condition column one cell at a
            // time. The limits and places come from keta in both cases.
            const auto digits = [&](int col) {
                m_spd.SetupCellTypeFloat(col, col == ColKakusa ? -1 : row, 1, MduValmora::MaxValueText(keta),
                                         MduValmora::MinValueText(keta), MduValmora::DecimalCodeToPlaces(keta), false, true,
                                         NumberUnit::Count); // points
            };
            const std::optional<qint32> code = land.Cell(QStringLiteral("F_CODE")).Whole().value;
            m_spd.CellValue(ColCode, row, code ? Variant(*code) : Variant::null());
            // The symbol has to be in its cell before the first figureCell call of the row, since
            // figureCell reads it from there to name a figure left blank.
            m_spd.CellValue(ColFugou, row, text(land, "F_FUGOU"));
            m_spd.CellValue(ColHyoka, row, hyoka);
            m_spd.CellValue(ColShozai, row, text(land, "F_SHOZAI"));
            const StoredCell baishu = land.Cell(QStringLiteral("F_BAISHU_KAKAKU"));
            const QString caption = text(land, "F_FUGOU") + QStringLiteral("の") + QString::fromUtf8(kHeaders[ColBaishu - 1]);
            QStringList unshown;
            // A price not entered yet (null) shows as 0 without a note. Other values go through
            // ShownFigure, and whatever it reports is passed on to the red line with a caption
            // such as "a1の買収地価格".
            m_spd.CellValue(ColBaishu, row, baishu.IsNull() ? Variant(0) : ShownFigure(baishu, caption, unshown));
            for (const QString& line : unshown)
                m_blank.Note(line);
            m_spd.CellValue(ColBikou, row, text(land, "F_BIKOU"));
            digits(ColKakusa);
            const double total = youin.TotalShuseiKakusaFromTreeIndex(n);
            // Differences are kept relative to 100 and shown on that base: a total of -5 appears
            // as 95. The trial price takes the difference itself, not the shown 95.
            figureCell(ColKakusa, row, 100 + total);
            figureCell(ColShisan, row, BaishuKakaku::TrialPrice(hyoka, total));
            // Reads the purchase and trial prices back from their cells, so it comes after both
            // have been written.
            CalcRowDifference(row);
            for (int i = 1; i <= conditions; ++i) {
                const int col = ColCount + i;
                digits(col);
                // Same base of 100 as the total: a condition with a difference of +3 shows 103.
                figureCell(col, row, 100 + youin.JyokenShuseiKakusaFromTreeIndex(n, i));
                Spd->setForeColor(SpreadBlock(col, row), kBlue);
                Spd->setBackColor(SpreadBlock(col, row), kYellow);
                m_spd.CellLock(col, row, true);
            }
        });
        // Runs once after the last row. It also redraws the red line, so the notes collected
        // during the loop appear together.
        CalcBaishuTotals();
    } catch (const std::exception& error) {
        ErrorNumberBox(error);
    }
}

// A cell's number; the trial price, which the sheet computes, has no figure when left blank.
double FrmBaishuKakaku::cellNumber(int col, int row) const
{
    const Variant value = m_spd.CellValue(col, row);
    // A blank trial price must stay "not computed". Passed through NullToZero like the other
    // columns, it would count as a price of 0, and the difference and the totals would show
    // figures that look real.
    if (col == ColShisan && (value.isNull() || value.toString().isEmpty()))
        return StoredNumber::NotComputed();
    return MduMain::NullToZero(value).toDouble();
}

void FrmBaishuKakaku::figureCell(int col, int row, double value)
{
    // Condition columns lie beyond kHeaders, so their header is read from the grid's own row 0.
    const QString header = col <= ColCount ? QString::fromUtf8(kHeaders[col - 1]) : Spd->text(col, 0);
    const QString what = m_spd.CellValue(ColFugou, row).toString() + QStringLiteral("の") + header;
    // When Named takes the value as one without a figure, the cell gets an empty text. cellNumber
    // recognises that empty text in the trial price column, so a missing price carries on into the
    // difference and the totals.
    m_spd.CellValue(col, row, m_blank.Named(Variant(value), what) ? Variant(QString()) : Variant(value));
}

// An empty line hides the label, and a hidden widget takes no room in the layout, so the grid
// keeps the space. The tooltip repeats the text.
void FrmBaishuKakaku::showBlanks()
{
    LblBlank->setText(m_blank.Line());
    LblBlank->setToolTip(LblBlank->text());
    LblBlank->setVisible(!LblBlank->text().isEmpty());
}

void FrmBaishuKakaku::CalcRowDifference(int row)
{
    figureCell(ColSagaku, row, BaishuKakaku::Sagaku(cellNumber(ColBaishu, row), cellNumber(ColShisan, row)));
}

// Adds up from the cells, so it also covers edits that are not saved yet. A total without a figure
// empties its box and is named in the red line, which is redrawn at the end.
void FrmBaishuKakaku::CalcBaishuTotals()
{
    QList<BaishuKakaku::Row> rows;
    for (int row = 1; row <= Spd->maxRows(); ++row)
        rows.append({cellNumber(ColBaishu, row), cellNumber(ColShisan, row)});
    const BaishuKakaku::Totals totals = BaishuKakaku::Total(rows);
    const char* const names[] = {"買収地価格の合計", "試算価格の合計", "差額の合計"};
    const double values[] = {totals.baishu, totals.shisan, totals.sagaku};
    for (int i = 0; i < 3; ++i)
        m_totals[i]->setValue(m_blank.Named(Variant(values[i]), QString::fromUtf8(names[i])) ? Variant() : Variant(values[i]));
    showBlanks();
}

void FrmBaishuKakaku::Spd_Change(int col, int row)
{
    // A tick or a remark changes no figure, so other columns end here.
    if (col != ColShisan && col != ColBaishu)
        return;
    CalcRowDifference(row);
    CalcBaishuTotals();
}

void FrmBaishuKakaku::CsCmdAllSel_Click()
{
    if (Spd->maxRows() > 0)
        Spd->setChecked(SpreadBlock(ColCheck, -1), true);
}

void FrmBaishuKakaku::CsCmdAllDeSel_Click()
{
    if (Spd->maxRows() > 0)
        Spd->setChecked(SpreadBlock(ColCheck, -1), false);
}

// Goes row by row because each tick turns into its own opposite; the two methods above can set the
// whole column as one block.
void FrmBaishuKakaku::CsCmdInvertSel_Click()
{
    for (int row = 1; row <= Spd->maxRows(); ++row)
        Spd->setChecked(SpreadBlock(ColCheck, row), !Spd->isChecked(ColCheck, row));
}

void FrmBaishuKakaku::CsCmdSet_Click()
{
    // Rows are collected before anything is written: the question below states their number, and
    // the user can still back out with the grid untouched.
    QList<int> ticked;
    for (int row = 1; row <= Spd->maxRows(); ++row) {
        if (Spd->isChecked(ColCheck, row))
            ticked << row;
    }
    const QString& crlf = Conventions::CrLf;
    if (ticked.isEmpty()) {
        MessageService::show(QStringLiteral("『印』にチェックの入っている対象地に") + crlf
                                 + QStringLiteral("転送処理を行います。転送を行う対象地の") + crlf
                                 + QStringLiteral("『印』にチェックを入れてください。") + crlf + crlf
                                 + QStringLiteral("画面上部『全てON』『全てOFF』『選択切替』") + crlf
                                 + QStringLiteral("を使うと『印』にチェックを入れやすくなります。") + crlf,
                             AppPaths::programName(), MessageIcon::Information);
        return;
    }
    // The index is handed to BaishuKakaku::Transfer as the method, so the combo has to keep the
    // order of BaishuKakaku::Methods() that InitSheet filled it with.
    const int method = CboHouhou->currentIndex();
    if (method < 0) {
        MessageService::show(QStringLiteral("転送方法が選択されていません。") + crlf
                                 + QStringLiteral("転送方法を選択してください。") + crlf,
                             AppPaths::programName(), MessageIcon::Information);
        MduMain::SetFocusSafe(this, CboHouhou);
        return;
    }
    // The transfer overwrites prices typed by hand, and No is the preset answer.
    if (MessageService::show(QStringLiteral("『印』にチェックの入っている") + QString::number(ticked.size())
                                 + QStringLiteral("件の対象地に") + crlf
                                 + QStringLiteral("指定された方法で転送処理を行います。") + crlf
                                 + QStringLiteral("よろしいですか？") + crlf,
                             AppPaths::programName(), MessageIcon::Question, MessageButtons::YesNo,
                             MessageAnswer::No)
        != MessageAnswer::Yes)
        return;
    for (int row : ticked) {
        const double shisan = cellNumber(ColShisan, row);
        if (!StoredNumber::Holds(shisan)) // a trial price without a figure transfers nothing
            continue;
        // Changes the grid alone; the record follows when WriteRegion runs. The row's difference
        // is redone at once, the totals a single time after the loop.
        m_spd.CellValue(ColBaishu, row, BaishuKakaku::Transfer(method, shisan));
        CalcRowDifference(row);
    }
    CalcBaishuTotals();
}

// Needs no neighbourhood code, because each row carries the code of its own land. Purchase price
// and remark are written; the difference and the trial price are not, as a load works them out
// again.
bool FrmBaishuKakaku::WriteRegion(qint32)
{
    for (int row = 1; row <= Spd->maxRows(); ++row) {
        ClsTTRTaisho land;
        editRow(cardDb(), land, static_cast<qint32>(cellNumber(ColCode, row)), [&] {
            land.COLDATA(QStringLiteral("F_BAISHU_KAKAKU"), cellNumber(ColBaishu, row));
            land.COLDATA(QStringLiteral("F_BIKOU"), rightTrimmed(m_spd.CellValue(ColBikou, row).toString()));
        });
    }
    return true;
}

void FrmBaishuKakaku::ReleaseSheet()
{
    // Without a selection there is no text to keep, and the method stored earlier stays. InitSheet
    // looks the text up the next time.
    if (CboHouhou->currentIndex() >= 0)
        MduValmora::SetBaishuTensoHouhou(CboHouhou->currentText());
}

// Prints from the records, not from the grid. Mode 0 makes one print per selected neighbourhood,
// mode 1 one per land category in it: two neighbourhoods with 3 and 2 categories give 2 prints in
// mode 0 and 5 in mode 1. A neighbourhood whose record cannot be read is passed over and the
// others still print.
void FrmBaishuKakaku::PrintPages(ClsRpt_CoRpt& rpt, qint32 ePrintMode)
{
    ClsTTRJyokyo rec;
    for (qint32 code : SelectedCodes()) {
        if (!ReadJyokyo(code, rec))
            continue;
        if (Mode() == 0) {
            rpt.Print04(rec, Folder(), 0, QString(), ePrintMode);
            continue;
        }
        for (const QString& chimoku : CollectChimoku(cardDb(), code))
            rpt.Print04(rec, Folder(), 1, chimoku, ePrintMode);
    }
}
