#pragma once
// The grid wrapper through which every screen drives its grids: members that take a cell
// address, read and write values by cell type, and format, size, insert, delete and hide.
// Addresses count from 1 with 0 the header column or row; -1 is every column or row (passed
// to the grid), -2 the active cell's column or row, -3 the last one, -4 in CellHidden an axis
// not addressed. Which members translate -2 and -3 is noted at each. Errors of the grid (an
// address out of range, a value that is no number) reach the caller as VbError.
#include "platform/Quantity.h"
#include "platform/Variant.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/grid/SpreadRowReader.h"

#include <QPointer>
#include <QString>
#include <cstdint>

class ClaSpread {
public:
    ClaSpread() = default;
    ~ClaSpread();
    ClaSpread(const ClaSpread&) = delete;
    ClaSpread& operator=(const ClaSpread&) = delete;

    // The bound grid; screens use it directly for redraw, counts, the active cell and the like.
    QPointer<SpreadGrid> Spd;

    void StartObject(SpreadGrid* obSheet);
    void EndObject();
    // Loads the check-box pictures from the program's resources or from two files; true when
    // both loaded (a picture loaded before a failure stays).
    bool LoadChkPicture(const QString& szOnPathOrResName, const QString& szOffPathOrResName, bool bLoadRes);

    // Rows and columns (-2 and -3 translated). Mode 1 grows the count before an insert and
    // shrinks it after a delete; InsertRow () appends one empty row.
    void DeleteCol(std::int32_t lnCol, std::int16_t nMode = 1);
    void DeleteRow(std::int32_t lnRow, std::int16_t nMode = 1);
    void InsertCol(std::int32_t lnCol = -3, std::int16_t nMode = 1);
    void InsertRow(std::int32_t lnRow = -3, std::int16_t nMode = 1);
    // Copies the source column's cells, row 0 to the last, onto the destination column: cell
    // types with their settings and lists, values, locks, alignment and colours (each cell keeps
    // its own borders), then the width. Nothing when the grid has no column.
    void CopyColData(std::int32_t lnDstCol, std::int32_t lnSrcCol);
    void MoveActiveCell(std::int32_t lnCol, std::int32_t lnRow);
    void MoveActiveRow(std::int32_t lnRow);

    // Cell formats (-2 and -3 translated). Colours are Windows RGB values.
    bool CellLock(std::int32_t lnCol, std::int32_t lnRow) const;
    void CellLock(std::int32_t lnCol, std::int32_t lnRow, bool bLock);
    std::int32_t CellForeColor(std::int32_t lnCol, std::int32_t lnRow) const;
    void CellForeColor(std::int32_t lnCol, std::int32_t lnRow, std::int32_t lnColor);
    std::int32_t CellBackColor(std::int32_t lnCol, std::int32_t lnRow) const;
    void CellBackColor(std::int32_t lnCol, std::int32_t lnRow, std::int32_t lnColor);

    // Values by cell type (-2 and -3 translated).
    Variant CellValue(std::int32_t lnCol, std::int32_t lnRow) const;
    void CellValue(std::int32_t lnCol, std::int32_t lnRow, const Variant& vValue);
    // CellValue for the cells of one row (-2 and -3 translated), each text read in place
    // (SpreadRowReader): a view valid while the reader lives, a number cell's value as its number.
    // Read while the grid does not change.
    class RowReader {
    public:
        RowReader(const ClaSpread& spd, std::int32_t lnRow);
        SpreadWritten Value(std::int32_t lnCol)
        {
            if (lnCol > 0 && m_row > 0) {
                m_model.checkCell(lnCol, m_row);
                const SpreadCellStyle& s = m_model.style(lnCol, m_row);
                if (givesEditText(s.kind))
                    return m_cells.editText(lnCol, s);
            }
            return cellValue(lnCol);
        }

    private:
        // Value through CellValue: a header, a column to translate, a kind read apart.
        SpreadWritten cellValue(std::int32_t lnCol);

        const ClaSpread& m_spd;
        const SpreadModel& m_model;
        const std::int32_t m_row;
        SpreadRowReader m_cells;
    };
    // CellValue for the cells of a row from column lnCol on, one value each (a text is read while
    // it is written): the cells that keep what is written (not a check box, button, date or time)
    // are written together.
    void RowValues(std::int32_t lnCol, std::int32_t lnRow, const QList<SpreadWritten>& values);
    // How new rows from column lnCol on keep the items of lines (SpreadModel::keepItems), one item
    // a column, numbers read by `number`, items decoded by `decode`; none when a column takes its
    // value apart (as above).
    std::shared_ptr<const SpreadItemReading> ItemReading(std::int32_t lnCol, std::vector<bool> numbers,
                                                         double (*number)(QStringView),
                                                         SpreadItemReading::Decode decode) const;
    // A number whose double is all of it (a number cell keeps it as it is).
    static bool IsPlainNumber(const Variant& v);

    // Combo cells (-2 and -3 translated): the entries tab-separated, the selected entry by text
    // (an index of -2 stands for the selected entry and is replaced by its index) and by index.
    QString CellCboData(std::int32_t lnCol, std::int32_t lnRow) const;
    void CellCboData(std::int32_t lnCol, std::int32_t lnRow, const QString& szData);
    QString CellCboSelValue(std::int32_t lnCol, std::int32_t lnRow, std::int32_t& lnIndex) const;
    QString CellCboSelValue(std::int32_t lnCol, std::int32_t lnRow) const;
    void CellCboSelValue(std::int32_t lnCol, std::int32_t lnRow, std::int32_t lnIndex, const QString& szValue);
    std::int32_t CellCboSelIndex(std::int32_t lnCol, std::int32_t lnRow) const;
    void CellCboSelIndex(std::int32_t lnCol, std::int32_t lnRow, std::int32_t lnIndex);

    std::int16_t CellHAlign(std::int32_t lnCol, std::int32_t lnRow) const;
    void CellHAlign(std::int32_t lnCol, std::int32_t lnRow, std::int16_t nAlign);

    // Sizes (-2 and -3 translated): widths in characters, heights in points.
    std::int32_t ColWidth(std::int32_t lnCol) const;
    void ColWidth(std::int32_t lnCol, std::int32_t lnWidth);
    std::int32_t RowHeight(std::int32_t lnRow) const;
    void RowHeight(std::int32_t lnRow, std::int32_t lnHeight);

    // Hiding (-2 translated): (column, -4) the column, (-4, row) the row.
    bool CellHidden(std::int32_t lnCol, std::int32_t lnRow) const;
    void CellHidden(std::int32_t lnCol, std::int32_t lnRow, bool bHidden);

    // Borders (-2 and -3 translated): edges 1 left, 2 right, 4 top, 8 bottom; style 1 solid.
    void CellBorderType(std::int32_t lnCol, std::int32_t lnRow, std::int16_t nType);
    void CellBorderStyle(std::int32_t lnCol, std::int32_t lnRow, std::int16_t nStyle);

    // The cell-type code (row -2 and -3 translated): 0 date, 1 edit, 2 float, 3 integer,
    // 5 label, 6 time, 7 button, 8 combo box, 10 check box, 13 number, 14 percent.
    std::int16_t CellType(std::int32_t lnCol, std::int32_t lnRow) const;

    // Edit and float settings of a cell (nothing translated).
    std::int16_t CellLength(std::int32_t lnCol, std::int32_t lnRow) const;
    void CellLength(std::int32_t lnCol, std::int32_t lnRow, std::int16_t nLength);
    // Edit cells whose text goes into a column: at most the column's length in CP932 bytes as
    // well (0 for none); what does not fit is refused visibly as in a text box.
    void CellMaxBytes(std::int32_t lnCol, std::int32_t lnRow, std::int32_t nBytes);
    std::int16_t CellCharSet(std::int32_t lnCol, std::int32_t lnRow) const;
    void CellCharSet(std::int32_t lnCol, std::int32_t lnRow, std::int16_t nCharSet);
    std::int16_t CellCharCase(std::int32_t lnCol, std::int32_t lnRow) const;
    void CellCharCase(std::int32_t lnCol, std::int32_t lnRow, std::int16_t nCharCase);
    bool CellMultiLine(std::int32_t lnCol, std::int32_t lnRow) const;
    void CellMultiLine(std::int32_t lnCol, std::int32_t lnRow, bool bMultiLine);
    QString CellFloatMax(std::int32_t lnCol, std::int32_t lnRow) const;
    void CellFloatMax(std::int32_t lnCol, std::int32_t lnRow, const QString& szMax);
    QString CellFloatMin(std::int32_t lnCol, std::int32_t lnRow) const;
    void CellFloatMin(std::int32_t lnCol, std::int32_t lnRow, const QString& szMin);
    std::int16_t CellFloatPlaces(std::int32_t lnCol, std::int32_t lnRow) const;
    void CellFloatPlaces(std::int32_t lnCol, std::int32_t lnRow, std::int16_t nPlaces);
    bool CellFloatMoney(std::int32_t lnCol, std::int32_t lnRow) const;
    void CellFloatMoney(std::int32_t lnCol, std::int32_t lnRow, bool bMoney);
    bool CellFloatSeparator(std::int32_t lnCol, std::int32_t lnRow) const;
    void CellFloatSeparator(std::int32_t lnCol, std::int32_t lnRow, bool bSeparator);

    // Cell types (column and row -3 translated).
    void SetupCellTypeEdit(std::int32_t lnCol, std::int32_t lnRow, std::int16_t nAlign, std::int16_t nLength,
                           std::int16_t nSet, std::int16_t nCase, bool bMultiLine = false);
    // Every number column states the unit it holds (a money column yen).
    // A value past `usual` is taken and said to be unusual.
    void SetupCellTypeFloat(std::int32_t lnCol, std::int32_t lnRow, std::int16_t nAlign, const QString& szMax,
                            const QString& szMin, std::int16_t nPlaces, bool bMoney, bool bSeparator, NumberUnit unit,
                            const UsualBound& usual = {});
    // A number column of a stored figure: the range and usual values of the figure's quantity at
    // the places, in the unit (one the quantity is held in; raises VbError for another or none).
    void SetupCellTypeFigure(std::int32_t lnCol, std::int32_t lnRow, const Quantity* quantity, std::int16_t nPlaces,
                             NumberUnit unit);
    void SetupCellTypeCheck(std::int32_t lnCol, std::int32_t lnRow, bool bCenter = true, const QString& szText = {});
    void SetupCellTypeButton(std::int32_t lnCol, std::int32_t lnRow, bool bCenter = true, const QString& szText = {});
    void SetupCellTypeComboBox(std::int32_t lnCol, std::int32_t lnRow, bool bEdit = false);
    void SetupCellTypeLabel(std::int32_t lnCol, std::int32_t lnRow, const QString& szText, bool bWordWrap = false,
                            std::int16_t nHAlign = 0, std::int16_t nVAlign = 2, bool bShadow = false);
    // Heads the column (row 0) with the caption, and a number column of a unit with the unit its
    // cells read numbers in after it: "固定資産価格 (円/㎡)".
    void HeadColumn(std::int32_t lnCol, const QString& szCaption);
    // -1: widens the column to the cell's widest text when that is wider; else sets the width.
    void SetupCellMaxWidth(std::int32_t lnCol, std::int32_t lnRow, double dWidth);

private:
    enum Translate { None = 0, Active = 1, Last = 2, Both = Active | Last };
    SpreadGrid& grid() const;
    std::int32_t col(std::int32_t lnCol, Translate how) const;
    std::int32_t row(std::int32_t lnRow, Translate how) const;
    SpreadBlock block(std::int32_t lnCol, std::int32_t lnRow, Translate how) const;
    SpreadCellKind kindAt(std::int32_t lnCol, std::int32_t lnRow) const;
    // CellValue gives a cell of this kind (not a header) as its edit text.
    static bool givesEditText(SpreadCellKind kind)
    {
        return kind != SpreadCellKind::Check && kind != SpreadCellKind::Date && kind != SpreadCellKind::Button
               && kind != SpreadCellKind::Number;
    }
    void change(std::int32_t lnCol, std::int32_t lnRow, Translate how,
                const std::function<void(SpreadCellStyle&)>& apply) const;
    const SpreadCellStyle& styleAt(std::int32_t lnCol, std::int32_t lnRow) const;

    QString m_checkOnPicture;  // empty when none could be loaded
    QString m_checkOffPicture;
};
