// The subject-land grid of the neighbourhood card: its columns, loading and saving its rows.
#include "regions/FrmJyokyo.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/VbError.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRTaisho.h"
#include "records/MduDBCom.h"
#include "records/TableRows.h"
#include "records/UnreadableNumbers.h"
#include "screens/ClsIME.h"
#include "screens/MainFrame.h"

using namespace RegionWidgets;

namespace {

// Grid columns count from 1 and ColCount repeats the last one, so a new column must move it as
// well. The headers and widths arrays in SetupGrid follow the same order, read at c - 1: ColFugou
// = 4 takes entry 3.
enum TaishoCol {
    ColCode = 1,
    ColUnused = 2,
    ColCheck = 3,
    ColFugou = 4,
    ColShozai = 5,
    ColChiseki = 6,
    ColRuikei = 7,
    ColChimoku = 8,
    ColKotei = 9,
    ColSouro = 10,
    ColShoyu = 11,
    ColCount = 11,
};

// The fields of a subject land by the grid column that shows each.
constexpr RegionScreen::GridField kFields[] = {
    {ColCode, "F_CODE"},     {ColFugou, "F_FUGOU"},     {ColShozai, "F_SHOZAI"}, {ColChiseki, "F_CHISEKI"},
    {ColRuikei, "F_RUIKEI"}, {ColChimoku, "F_CHIMOKU"}, {ColKotei, "F_KOTEI"},   {ColSouro, "F_SOURO"},
    {ColShoyu, "F_SHOYU"}};

} // namespace

// The rows are cleared first, then each cell type is given with row -1, so the formats belong to
// whole columns and not to a row already there.
void FrmJyokyo::SetupGrid()
{
    Spd->setMaxCols(ColCount);
    Spd->setMaxRows(0);
    m_spd.SetupCellTypeEdit(ColCode, -1, 0, 10, 0, 1);
    m_spd.SetupCellTypeCheck(ColCheck, -1, true);
    m_spd.SetupCellTypeEdit(ColFugou, -1, 0, 10, 6, 1); // kana symbols (ア, イ …) as well as letters
    m_spd.SetupCellTypeEdit(ColShozai, -1, 0, 80, 6, 1);
    // An empty record, made only to ask its column definitions for the quantity of each figure.
    // The decimals and the unit are stated here.
    const ClsTTRTaisho land;
    m_spd.SetupCellTypeFigure(ColChiseki, -1, land.Column(QStringLiteral("F_CHISEKI")).quantity, 2, NumberUnit::SquareMetre);
    m_spd.SetupCellTypeComboBox(ColRuikei, -1, false);
    m_spd.SetupCellTypeComboBox(ColChimoku, -1, true);
    m_spd.SetupCellTypeFigure(ColKotei, -1, land.Column(QStringLiteral("F_KOTEI")).quantity, 0, NumberUnit::YenPerSquareMetre);
    m_spd.SetupCellTypeFigure(ColSouro, -1, land.Column(QStringLiteral("F_SOURO")).quantity, 0, NumberUnit::YenPerSquareMetre);
    m_spd.SetupCellTypeEdit(ColShoyu, -1, 0, 80, 6, 1);

    const char* const headers[] = {"", "", "印", "対象地符号", "対象地所在", "買収地積", "類型", "地目",
                                   "固定資産価格", "相続税路線価格", "現所有者"};
    const int widths[] = {8, 4, 5, 8, 40, 13, 10, 10, 10, 10, 30};
    double headerHeight = 28; // as tall as the most wrapped caption needs
    for (int c = 1; c <= ColCount; ++c) {
        m_spd.HeadColumn(c, QString::fromUtf8(headers[c - 1]));
        m_spd.ColWidth(c, widths[c - 1]);
        // Measured after the caption and width of the column are set, since wrapping depends on
        // both. Needs of 20, 35 and 30 would give 35; if none passes 28, the row stays at 28.
        headerHeight = qMax(headerHeight, Spd->captionHeight(c));
    }
    Spd->setRowHeight(0, headerHeight);
    // Hidden but still in use: the column carries the F_CODE of each row from loading to
    // SaveTaisho.
    m_spd.CellHidden(ColCode, -4, true);
    m_spd.CellHidden(ColUnused, -4, true);
    m_spd.CellLock(-1, -1, false);
}

// Fills the choices of one row, reached through PrepareGridRow. The land category gets an empty
// list, so this step offers no choices for it.
void FrmJyokyo::prepareTaishoRow(int row)
{
    m_spd.CellCboData(ColRuikei, row, MduValmora::LandCondList());
    m_spd.CellCboData(ColChimoku, row, QString());
}

// Replaces the grid's rows with those of the given neighbourhood. The old rows go before the read,
// so a failed read can't leave another neighbourhood's lands on show. The error is reported here
// and doesn't reach the caller.
void FrmJyokyo::LoadTaisho(const ClsTTRJyokyo& rec)
{
    const MainFrame::StatusMessage status(QStringLiteral("対象地を読み込んでいます。"));
    try {
        Spd->setMaxRows(0);
        ClsTTRTaisho row;
        // A neighbourhood code without a whole number becomes -1, the same fallback SaveTaisho
        // uses, so both work with the same key.
        loadGridRows(row, rec.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1), kFields);
    } catch (const std::exception& error) {
        showLoadError(MduMain::ErrorOf(error));
    }
}

QString FrmJyokyo::TaishoCaption(const QString& column) const
{
    // the row order, and the building correction no screen enters for a subject land
    static const QStringList unshown{QStringLiteral("F_GYO"), QStringLiteral("F_TATE_KBN"),
                                     QStringLiteral("F_TATE_HOSEI")};
    return unshown.contains(column) ? UnshownColumn() : gridCaption(kFields, column);
}

// Writes the listed rows under the neighbourhood's code. Unlike LoadTaisho it catches nothing, so
// a failed write reaches the caller.
void FrmJyokyo::SaveTaisho(const ClsTTRJyokyo& rec)
{
    // A row without a symbol is left as it is stored.
    QList<ListedRow> rows = listedRows(ColFugou, ColCode);
    ClsTTRTaisho land;
    const auto text = [this](int col, int row) { return withoutTrailingBlanks(m_spd.CellValue(col, row).toString()); };
    const Variant code(rec.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1));
    writeListedRows(cardDb(), land, QStringLiteral("F_JYOKYO_CODE"), code, rows,
                    [&](qsizetype i) {
                        // The index i counts listed rows, not grid rows. With grid rows 1 and 3
                        // listed, i = 1 has to read its cells from row 3.
                        const int r = rows[i].gyo;
                        land.COLDATA(QStringLiteral("F_FUGOU"), text(ColFugou, r));
                        land.COLDATA(QStringLiteral("F_SHOZAI"), text(ColShozai, r));
                        land.COLDATA(QStringLiteral("F_CHISEKI"), Variant(numberOf(m_spd.CellValue(ColChiseki, r))));
                        land.COLDATA(QStringLiteral("F_RUIKEI"), m_spd.CellValue(ColRuikei, r).toString());
                        land.COLDATA(QStringLiteral("F_CHIMOKU"), m_spd.CellValue(ColChimoku, r).toString());
                        land.COLDATA(QStringLiteral("F_KOTEI"), Variant(numberOf(m_spd.CellValue(ColKotei, r))));
                        land.COLDATA(QStringLiteral("F_SOURO"), Variant(numberOf(m_spd.CellValue(ColSouro, r))));
                        land.COLDATA(QStringLiteral("F_SHOYU"), text(ColShoyu, r));
                    });
    // Puts the codes held in rows into the hidden column, where the next save reads them again
    // through listedRows.
    showListedCodes(rows, ColCode);
}

// Only the key is filled in, as the delete goes by primary key. It runs on the database handed in
// by the caller, not on cardDb().
void FrmJyokyo::DeleteStoredRow(dao::Database& db, std::int32_t code)
{
    ClsTTRTaisho land;
    land.COLDATA(QStringLiteral("F_CODE"), Variant(code));
    land.DeletePrimary(db);
}

void FrmJyokyo::Spd_LeaveCell(int newCol, int newRow)
{
    // True only on entering a land category cell of a data row whose cell type is 8; that 8 is a
    // type, not the column number. The row test comes before CellType, so row 0, the header, is
    // never asked for its type. Moving to another cell passes false.
    const bool open = newCol == ColChimoku && newRow >= 1 && m_spd.CellType(ColChimoku, newRow) == 8;
    m_ime->SetIMEMode(open);
}
