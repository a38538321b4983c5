/*
 * Edits the similar regions of one neighbourhood in a grid, together with the number and location
 * of its standard land above it. OpenRuijiOf reads the neighbourhood, fills the header boxes,
 * loads the grid and then stores the code in the tag of PanRight. SaveCurrent starts from that
 * tag: an empty one means nothing is open, otherwise the grid is checked, the neighbourhood is
 * updated and the rows are written. Each row keeps its own code in a hidden column, which links it
 * to its stored record.
 */
#include "regions/FrmRuiji.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/Conventions.h"
#include "platform/VbError.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/MduDBCom.h"
#include "records/RegionKind.h"
#include "records/TableRows.h"
#include "records/UnreadableNumbers.h"
#include "screens/MainFrame.h"
#include "widgets/MousePointer.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <limits>

using namespace RegionWidgets;

namespace {

// The numbers serve as grid columns and, less one, as indexes into headers and widths in
// SetupGrid. Inserting a column therefore means changing both arrays, kFields and ColCount
// together.
enum RuijiCol {
    ColCode = 1,
    ColUnused = 2,
    ColCheck = 3,
    ColFugou = 4,
    ColHyojunFugou = 5,
    ColShozai = 6,
    ColShoyu = 7,
    ColShoyuAddr = 8,
    ColRuikei = 9,
    ColTateHosei = 10,
    ColKotei = 11,
    ColSouro = 12,
    ColCount = 12,
};

// The fields of a similar region by the grid column that shows each.
constexpr RegionScreen::GridField kFields[] = {
    {ColCode, "F_CODE"},     {ColFugou, "F_FUGOU"},         {ColHyojunFugou, "F_HYOJUN_FUGOU"},
    {ColShozai, "F_SHOZAI"}, {ColShoyu, "F_SHOYU"},         {ColShoyuAddr, "F_SHOYU_ADDR"},
    {ColRuikei, "F_RUIKEI"}, {ColTateHosei, "F_TATE_HOSEI"}, {ColKotei, "F_KOTEI"},
    {ColSouro, "F_SOURO"}};

// Builds on the bar shared by the region screens and lists only what differs here: the edit
// commands are hidden, preview and print are disabled.
const CommandBar::Layout kBar{
    .base = &RegionScreen::kBaseBar,
    .hidden = {"ID_EDIT", "ID_EDIT_COPY", "ID_EDIT_PASTE", "ID_EDIT_CUT", "ID_EDIT_RENAME"},
    .disabled = {"ID_FILE_PREVIEW", "ID_FILE_PRINT"},
};

} // namespace

// The card is built in the constructor, so its boxes exist before InitScreen runs or a
// neighbourhood is shown in them.
FrmRuiji::FrmRuiji(QWidget* parent)
    : RegionScreen(QStringLiteral("FrmRuiji"), kBar,
                   {QStringLiteral("類似地域登録"), QStringLiteral("近隣地域符号編集"), QStringLiteral("類似地域編集"),
                    QStringLiteral("左の近隣地域符号一覧より編集したい符号を選んで『開く』のﾎﾞﾀﾝを押して下さい。") + Conventions::CrLf},
                   parent)
{
    buildCard();
}

FrmRuiji::~FrmRuiji() = default;

// Builds the two groups above the grid. Every widget gets a parent, so Qt deletes it along with
// the card.
void FrmRuiji::buildCard()
{
    QWidget* card = cardPanel();
    // A box with a column is written back to it; what is typed into any other would be lost.
    const auto textBox = [](QWidget* parent, int index, const char* column) {
        auto* box = new TextInput(parent);
        box->setObjectName(QStringLiteral("ImTxt(%1)").arg(index));
        // The limit is the field's length in the database, counted in bytes and not in characters,
        // so typed text can't outgrow its column.
        if (column)
            box->setMaxBytes(ClsTTRJyokyo().FieldDBLength(QString::fromLatin1(column)));
        box->setReadOnly(!column);
        return box;
    };

    auto* fraChiiki = new QGroupBox(QStringLiteral("同一状況地域情報"), card);
    fraChiiki->setObjectName(QStringLiteral("FraChiiki"));
    auto* g1 = new QGridLayout(fraChiiki);
    ImTxt[3] = textBox(fraChiiki, 3, nullptr);
    ImTxt[4] = textBox(fraChiiki, 4, nullptr);
    ImTxt[3]->setMinimumWidth(140);
    ImTxt[4]->setMinimumWidth(180);
    g1->addWidget(new QLabel(QStringLiteral("地域名"), fraChiiki), 0, 0);
    g1->addWidget(ImTxt[3], 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("用途名"), fraChiiki), 0, 2);
    g1->addWidget(ImTxt[4], 0, 3);
    g1->setColumnStretch(4, 1);
    cardLayout()->addWidget(fraChiiki);

    auto* fraHyojun = new QGroupBox(QStringLiteral("標準地情報"), card);
    fraHyojun->setObjectName(QStringLiteral("FraHyojun"));
    auto* g2 = new QGridLayout(fraHyojun);
    ImNum[0] = new NumberInput(NumberUnit::Count, fraHyojun);
    ImNum[0]->setObjectName(QStringLiteral("ImNum(0)"));
    ImNum[0]->setDecimals(0);
    // Zero is allowed, and the upper end is 2147483647, the largest value of the qint32 in which
    // ShowJyokyoHeader holds the number.
    ImNum[0]->setRange(0, std::numeric_limits<qint32>::max());
    ImNum[0]->setFixedWidth(120);
    // Read-only because its text is worked out from the number beside it and has no column of its
    // own.
    ImTxt[1] = textBox(fraHyojun, 1, nullptr);
    ImTxt[1]->setFixedWidth(80);
    ImTxt[2] = textBox(fraHyojun, 2, "F_HYOJUN_SHOZAI");
    g2->addWidget(new QLabel(QStringLiteral("標準地符号"), fraHyojun), 0, 0);
    g2->addWidget(ImNum[0], 0, 1, Qt::AlignLeft);
    g2->addWidget(new QLabel(QStringLiteral("ローマ字符号"), fraHyojun), 0, 2);
    g2->addWidget(ImTxt[1], 0, 3, Qt::AlignLeft);
    g2->addWidget(new QLabel(QStringLiteral("標準地所在"), fraHyojun), 1, 0);
    g2->addWidget(ImTxt[2], 1, 1, 1, 5);
    g2->setColumnStretch(5, 1);
    cardLayout()->addWidget(fraHyojun);
}

// The empty tag marks that nothing is open, so a SaveCurrent before the first opening returns True
// without touching the database.
void FrmRuiji::InitScreen()
{
    SetupToolbar();
    PanRight.setTag(QString());
    MainFrame::SBarClear();
    ShowGuide();
    LoadJyokyoList();
    Spd->setEnterAction(5);
}

// Opens the similar regions of the neighbourhood with this code. The tag is set last, and only if
// the record was found; after a failed lookup it still names the neighbourhood that was open
// before.
void FrmRuiji::OpenRuijiOf(qint32 code)
{
    PanGuide->clear();
    ClsTTRJyokyo rec;
    rec.COLDATA(QStringLiteral("F_CODE"), Variant(code));
    bool found = false;
    try {
        // A database that isn't open counts as not found, and so does a read that throws: all
        // three cases end in the same message.
        found = m_db && rec.ReadPrimary(*m_db);
    } catch (const std::exception&) {
        found = false;
    }
    if (!found) {
        Spd->setRedraw(true);
        warn(QStringLiteral("読み込もうとした符号は") + Conventions::CrLf
             + QStringLiteral("移動または削除されているため存在しません。"));
        // With nothing open before, the card stays in its guide state.
        if (OpenTag().isEmpty())
            ShowGuide();
        return;
    }
    PanGuide->setText(QStringLiteral("近隣地域：") + QString::number(number(rec, "F_FUGOU")));
    ShowJyokyoHeader(rec);
    // Drawing is off while the rows are replaced, so the grid doesn't repaint for each one.
    // LoadRuiji handles its own exceptions, which lets the next line turn drawing on again after a
    // failed load too.
    Spd->setRedraw(false);
    LoadRuiji(code);
    Spd->setRedraw(true);
    PanRight.setTag(QString::number(code));
}

// Fills the boxes from the record. A field that can't be read ends the filling with a message, and
// the boxes after it keep their former contents.
void FrmRuiji::ShowJyokyoHeader(const ClsTTRJyokyo& rec)
{
    try {
        const qint32 hyojun = number(rec, "F_HYOJUN_FUGOU");
        // Keeps a stored kind that has no known name apart from its code, so the user is told what
        // is stored and on which screen to choose again.
        const RegionKind kind(rec.Cell(QStringLiteral("F_CHIIKI_KBN")));
        ImTxt[3]->setText(MduValmora::RegionKindName(kind.code));
        if (!kind.unknown.isEmpty())
            warn(UnshownNote({QStringLiteral("%1（%2。『近隣地域登録』で選んでください）").arg(RegionKind::Caption(), kind.unknown)}));
        ImTxt[4]->setText(storedText(rec, "F_YOUTO_NAME"));
        ImNum[0]->setValue(Variant(hyojun));
        // Derived from the standard land's number each time the record is shown; SaveJyokyoHyojun
        // doesn't write it.
        ImTxt[1]->setText(MduMain::RomanNumeral(hyojun, false));
        ImTxt[2]->setText(storedText(rec, "F_HYOJUN_SHOZAI"));
    } catch (const std::exception& error) {
        showLoadError(MduMain::ErrorOf(error));
    }
}

// Sets up the columns for the loaded rows. LoadRuiji calls it on every load, after clearing the
// rows, so it must be able to run repeatedly.
void FrmRuiji::SetupGrid()
{
    Spd->setMaxCols(ColCount);
    m_spd.SetupCellTypeEdit(ColCode, -1, 0, 10, 0, 1);
    m_spd.SetupCellTypeCheck(ColCheck, -1, true);
    m_spd.SetupCellTypeEdit(ColFugou, -1, 0, 10, 0, 1);
    m_spd.SetupCellTypeEdit(ColHyojunFugou, -1, 0, 10, 0, 1);
    m_spd.SetupCellTypeEdit(ColShozai, -1, 0, 80, 6, 1);
    m_spd.SetupCellTypeEdit(ColShoyu, -1, 0, 40, 6, 1);
    m_spd.SetupCellTypeEdit(ColShoyuAddr, -1, 0, 60, 6, 1);
    m_spd.SetupCellTypeComboBox(ColRuikei, -1, false);
    // An empty record that supplies only the column definitions, from which the three figure
    // columns take their quantity.
    const ClsTTRRuiji region;
    m_spd.SetupCellTypeFigure(ColTateHosei, -1, region.Column(QStringLiteral("F_TATE_HOSEI")).quantity, 2, NumberUnit::Percent);
    m_spd.SetupCellTypeFigure(ColKotei, -1, region.Column(QStringLiteral("F_KOTEI")).quantity, 0, NumberUnit::YenPerSquareMetre);
    m_spd.SetupCellTypeFigure(ColSouro, -1, region.Column(QStringLiteral("F_SOURO")).quantity, 0, NumberUnit::YenPerSquareMetre);

    const char* const headers[] = {"", "", "印", "類似地域符号", "標準地-符号", "標準地-現所在地",
                                   "標準地-現所有者(氏名)", "標準地-現所有者(住所)", "標準地-類型",
                                   "標準地-建付減価補正", "標準地-固定資産価格", "標準地-相続税路線価格"};
    const int widths[] = {8, 4, 5, 8, 8, 30, 16, 30, 8, 9, 9, 9};
    double headerHeight = 36; // as tall as the most wrapped caption needs
    for (int c = 1; c <= ColCount; ++c) {
        m_spd.HeadColumn(c, QString::fromUtf8(headers[c - 1]));
        m_spd.ColWidth(c, widths[c - 1]);
        // Caption and width come first because the wrapped height depends on them. The row starts
        // at 36 and grows only for a taller caption: one needing 48 makes it 48.
        headerHeight = qMax(headerHeight, Spd->captionHeight(c));
    }
    Spd->setRowHeight(0, headerHeight);
    // The building correction is hidden, yet it is loaded and saved like a visible column, so its
    // cell has to keep the stored value.
    for (int c : {ColCode, ColUnused, ColTateHosei})
        m_spd.CellHidden(c, -4, true);
    m_spd.CellLock(-1, -1, false);
}

void FrmRuiji::PrepareGridRow(int row)
{
    m_spd.CellCboData(ColRuikei, row, MduValmora::LandCondList());
}

// Clears the rows before anything can fail, so the regions of the neighbourhood shown before don't
// stay under the new header.
void FrmRuiji::LoadRuiji(qint32 jyokyoCode)
{
    const MainFrame::StatusMessage status(QStringLiteral("類似地域を読み込んでいます。"));
    try {
        Spd->setMaxRows(0);
        SetupGrid();
        ClsTTRRuiji region;
        loadGridRows(region, jyokyoCode, kFields);
    } catch (const std::exception& error) {
        showLoadError(MduMain::ErrorOf(error));
    }
}

// Every row needs its own symbol and that of its standard land. The check stops at the first gap,
// warns and moves to the cell: with row 1 complete and no symbol in row 2, the cursor goes to
// column 4 of row 2. A grid without rows passes.
bool FrmRuiji::CheckRuijiGrid()
{
    const int rows = Spd->maxRows();
    for (int r = 1; r <= rows; ++r) {
        if (withoutTrailingBlanks(MduMain::NullToStr(m_spd.CellValue(ColFugou, r)).toString()).isEmpty()) {
            warn(QStringLiteral("類似地域の符号が登録されていません。"));
            m_spd.MoveActiveCell(ColFugou, r);
            return false;
        }
        if (MduMain::NullToStr(m_spd.CellValue(ColHyojunFugou, r)).toString().isEmpty()) {
            warn(QStringLiteral("標準地の符号が登録されていません。"));
            m_spd.MoveActiveCell(ColHyojunFugou, r);
            return false;
        }
    }
    return true;
}

// Writes the open neighbourhood and its grid. False means that the check refused a row or that an
// exception was shown, so a caller can stay on the card.
bool FrmRuiji::SaveCurrent()
{
    const QString tag = OpenTag();
    if (tag.isEmpty())
        return true;
    try {
        // The check comes before the first write, so a refused grid leaves the database as it was.
        if (!CheckRuijiGrid())
            return false;
        // Starts after the check, so its warnings appear with the normal pointer, and ends by
        // itself on return or exception.
        const BusyCursor busy;
        ClsTTRJyokyo rec;
        rec.COLDATA(QStringLiteral("F_CODE"), Variant(std::int32_t(tag.toInt())));
        // The stored record is read before SaveJyokyoHyojun sets its two fields, so the update
        // starts from the stored values of the others.
        rec.ReadPrimary(cardDb());
        SaveJyokyoHyojun(rec);
        SaveRuiji(tag.toInt());
        return true;
    } catch (const std::exception& error) {
        showUnexpected(error);
        return false;
    }
}

QString FrmRuiji::Caption(const QString& column) const
{
    // the row order, the building correction's kind and the slots' adoption flags, which no screen enters
    static const QStringList unshown{QStringLiteral("F_GYO"), QStringLiteral("F_TATE_KBN")};
    // The columns no screen enters are sorted out first; the rest are looked up in kFields. F_GYO
    // gives UnshownColumn(), while F_KOTEI is listed there under column 11.
    return unshown.contains(column) || AdoptionFlag(column) ? UnshownColumn() : gridCaption(kFields, column);
}

// Changes only the number and location of the standard land. Region kind and use are shown on this
// card but belong to the neighbourhood screen.
void FrmRuiji::SaveJyokyoHyojun(ClsTTRJyokyo& rec)
{
    // Neither zero nor a symbol another neighbourhood holds is refused here.
    rec.COLDATA(QStringLiteral("F_HYOJUN_FUGOU"), Variant(boxValue(ImNum[0])));
    rec.COLDATA(QStringLiteral("F_HYOJUN_SHOZAI"), ImTxt[2]->text());
    rec.UpdateRec(cardDb());
}

// Writes the listed rows under the neighbourhood's code. Exceptions pass through to SaveCurrent,
// which shows them.
void FrmRuiji::SaveRuiji(qint32 jyokyoCode)
{
    QList<ListedRow> rows = listedRows(ColFugou, ColCode);
    ClsTTRRuiji region;
    const auto text = [this](int col, int row) {
        return withoutTrailingBlanks(MduMain::NullToStr(m_spd.CellValue(col, row)).toString());
    };
    // The case slots and the other columns the grid does not show stay as stored.
    writeListedRows(cardDb(), region, QStringLiteral("F_JYOKYO_CODE"), Variant(jyokyoCode), rows, [&](qsizetype i) {
        // The position in the list can differ from the grid row, so cells are read by the row
        // number kept in the entry.
        const int r = rows[i].gyo;
        region.COLDATA(QStringLiteral("F_FUGOU"), text(ColFugou, r));
        region.COLDATA(QStringLiteral("F_HYOJUN_FUGOU"), text(ColHyojunFugou, r));
        region.COLDATA(QStringLiteral("F_SHOZAI"), text(ColShozai, r));
        region.COLDATA(QStringLiteral("F_SHOYU"), text(ColShoyu, r));
        region.COLDATA(QStringLiteral("F_SHOYU_ADDR"), text(ColShoyuAddr, r));
        region.COLDATA(QStringLiteral("F_RUIKEI"), text(ColRuikei, r));
        // Comes from the hidden column, so the value put there by loading goes back with the row.
        region.COLDATA(QStringLiteral("F_TATE_HOSEI"), Variant(numberOf(m_spd.CellValue(ColTateHosei, r))));
        region.COLDATA(QStringLiteral("F_KOTEI"), Variant(numberOf(m_spd.CellValue(ColKotei, r))));
        region.COLDATA(QStringLiteral("F_SOURO"), Variant(numberOf(m_spd.CellValue(ColSouro, r))));
    });
    // Refreshes the hidden codes from the list, so that the next save starts from the codes of the
    // rows just written.
    showListedCodes(rows, ColCode);
}

// Deletes one similar region by its code alone, on the database the caller passes in; the other
// fields of the record aren't needed.
void FrmRuiji::DeleteStoredRow(dao::Database& db, std::int32_t code)
{
    ClsTTRRuiji region;
    region.COLDATA(QStringLiteral("F_CODE"), Variant(code));
    region.DeletePrimary(db);
}
