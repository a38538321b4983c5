/*
 * Puts a Visual Basic style cell interface over a SpreadGrid: callers pass column and row numbers
 * with special negative values, and the methods turn them into grid calls. StartObject must bind a
 * grid first, since every access to it goes through grid(), which raises error 91 without one.
 * Addresses pass through col() and row(), and most format setters through change(), which edits
 * the styles of a block. Values take a route chosen by the cell's kind, and RowValues hands a
 * whole row to the model before finishing the remaining cells one by one.
 */
#include "screens/ClaSpread.h"

#include "foundation/MduMain.h"
#include "platform/VbError.h"
#include "widgets/grid/SpreadModel.h"
#include "widgets/grid/SpreadText.h"
#include "widgets/WinColor.h"

#include <QImage>

#include <cmath>

namespace {

// Check boxes, buttons, dates and times take a value as CellValue does.
bool takesApart(SpreadCellKind kind)
{
    // Both bulk paths, RowValues and ItemReading, use this test. These kinds need more than
    // storing the value: a check state, a caption in the style, or separators put into the text.
    return kind == SpreadCellKind::Check || kind == SpreadCellKind::Button || kind == SpreadCellKind::Date
           || kind == SpreadCellKind::Time;
}

double numberOf(const QString& text)
{
    double value = 0;
    // Text that is not a number raises a type mismatch instead of passing as 0, so a bad limit
    // does not reach a cell.
    if (!parseVbNumber(text, value))
        throw VbError(VbError::TypeMismatch);
    return value;
}

// The date text with separators where the cell's century switch and format code put them.
QString withDateSeparators(const QString& text, const SpreadCellStyle& s)
{
    const QString sep(s.dateSeparator);
    // Text that already has a separator is taken as finished, so writing back a shown date does
    // not split it twice.
    if (text.isEmpty() || text.contains(sep))
        return text;
    // With the century the year takes four characters: with "/" as separator, "202403" in format 4
    // gives "2024/03", and "0315" in format 5 gives "03/15".
    if (s.century) {
        switch (s.dateFormat) {
        case 3: // a stored date shows as a date only when it names a day; otherwise as it is
            return MduMain::StoredDay(text) ? text.mid(0, 4) + sep + text.mid(4, 2) + sep + text.mid(6, 2) : text;
        case 4: return text.mid(0, 4) + sep + text.mid(4, 2);
        case 5: return text.mid(0, 2) + sep + text.mid(2, 2);
        default: return text;
        }
    }
    // Without the century the year takes two characters, so "240315" in format 3 gives "24/03/15".
    // Formats 4 and 5 cut alike here, as both halves are two characters long.
    switch (s.dateFormat) {
    case 3: return text.mid(0, 2) + sep + text.mid(2, 2) + sep + text.mid(4, 2);
    case 4:
    case 5: return text.mid(0, 2) + sep + text.mid(2, 2);
    default: return text;
    }
}

QString withTimeSeparator(const QString& text, const SpreadCellStyle& s)
{
    const QString sep(s.timeSeparator);
    if (text.isEmpty() || text.contains(sep))
        return text;
    // "0930" with ":" becomes "09:30". The result is built from the first four characters.
    return text.mid(0, 2) + sep + text.mid(2, 2);
}

}

ClaSpread::~ClaSpread()
{
    // Lets go of the grid without deleting it; the grid belongs to someone else.
    EndObject();
}

// Binding

void ClaSpread::StartObject(SpreadGrid* obSheet)
{
    Spd = obSheet;
    // The result is not checked. If a picture does not load, its member keeps what it had, and
    // SetupCellTypeCheck leaves the style's picture alone when that is empty.
    LoadChkPicture(QStringLiteral("BMP_CHECK_ON"), QStringLiteral("BMP_CHECK_OFF"), true);
}

void ClaSpread::EndObject()
{
    Spd = nullptr;
}

bool ClaSpread::LoadChkPicture(const QString& szOnPathOrResName, const QString& szOffPathOrResName, bool bLoadRes)
{
    // The member changes after the image has proved loadable, so a bad name does not replace a
    // working picture. With `bLoadRes` the name is looked up in the Qt resources under ":/".
    const auto load = [bLoadRes](const QString& name, QString& picture) {
        const QString path = bLoadRes ? QStringLiteral(":/") + name : name;
        if (QImage(path).isNull())
            return false;
        picture = path;
        return true;
    };
    // The second picture is tried when the first has loaded. A false result can therefore still
    // leave the "on" picture replaced.
    return load(szOnPathOrResName, m_checkOnPicture) && load(szOffPathOrResName, m_checkOffPicture);
}

// Addressing

namespace {

// Marked as not returning, so grid() may dereference the pointer right after the test.
[[noreturn]] void noGrid()
{
    throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
}

} // namespace

// Used by this file alone, so kept inline with every value's read.
inline SpreadGrid& ClaSpread::grid() const
{
    if (!Spd)
        noGrid();
    return *Spd;
}

// Resolves -2 to the active column and -3 to the last one, each when `how` allows it. Other
// numbers pass unchanged, among them -1 for a whole line and -4, which CellHidden reads as an axis
// not addressed. With 12 columns, -3 gives 12.
inline std::int32_t ClaSpread::col(std::int32_t lnCol, Translate how) const
{
    if (lnCol == -2 && (how & Active))
        return grid().activeCol();
    if (lnCol == -3 && (how & Last))
        return grid().maxCols();
    return lnCol;
}

// Same rules as col(), taken from the active row and the row count.
inline std::int32_t ClaSpread::row(std::int32_t lnRow, Translate how) const
{
    if (lnRow == -2 && (how & Active))
        return grid().activeRow();
    if (lnRow == -3 && (how & Last))
        return grid().maxRows();
    return lnRow;
}

SpreadBlock ClaSpread::block(std::int32_t lnCol, std::int32_t lnRow, Translate how) const
{
    // Both axes are translated by the same `how`, so a caller cannot allow -3 for one of them
    // alone.
    return SpreadBlock(col(lnCol, how), row(lnRow, how));
}

const SpreadCellStyle& ClaSpread::styleAt(std::int32_t lnCol, std::int32_t lnRow) const
{
    // Takes the address as it stands: callers translate -2 and -3 beforehand. Row -1 is used in
    // this class to read the style of a whole column.
    return grid().cellStyle(lnCol, lnRow);
}

SpreadCellKind ClaSpread::kindAt(std::int32_t lnCol, std::int32_t lnRow) const
{
    if (lnCol == 0 || lnRow == 0) // header cells hold static text
        return SpreadCellKind::Label;
    return styleAt(lnCol, lnRow).kind;
}

void ClaSpread::change(std::int32_t lnCol, std::int32_t lnRow, Translate how,
                       const std::function<void(SpreadCellStyle&)>& apply) const
{
    // Const because the grid changes and not this object. `apply` should set just the members it
    // means to change, since the rest of the style is the cell's own.
    grid().changeStyle(block(lnCol, lnRow, how), apply);
}

// Rows and columns

void ClaSpread::DeleteCol(std::int32_t lnCol, std::int16_t nMode)
{
    SpreadGrid& g = grid();
    if (g.maxCols() == 0)
        return;
    // Resolved before the removal, so that -3 means the last column of the present count.
    const int c = col(lnCol, Both);
    g.removeCols(c, 1);
    if (nMode != 1) // the column count stays: an empty column enters at the end
        g.setMaxCols(g.maxCols() + 1);
}

void ClaSpread::DeleteRow(std::int32_t lnRow, std::int16_t nMode)
{
    SpreadGrid& g = grid();
    // An empty grid has no row to remove, and -3 would resolve to 0, the header.
    if (g.maxRows() == 0)
        return;
    const int r = row(lnRow, Both);
    // With 20 rows and a mode other than 1, removing row 4 leaves 19, and the step below brings
    // the count back to 20 with an empty last row.
    g.removeRows(r, 1);
    if (nMode != 1)
        g.setMaxRows(g.maxRows() + 1);
}

void ClaSpread::InsertCol(std::int32_t lnCol, std::int16_t nMode)
{
    SpreadGrid& g = grid();
    // Mode 1 grows the count and inserts, so that the empty column pushed off the end is the
    // one just added: the same as inserting a column. Otherwise the count stays.
    const int c = lnCol == -3 && nMode == 1 ? g.maxCols() + 1 : col(lnCol, Both);
    // With a fixed count the new column must fall inside the grid. Checked before the insertion,
    // so a refused call changes nothing.
    if (nMode != 1 && c > g.maxCols())
        throw VbError(VbError::SubscriptOutOfRange);
    g.insertCols(c, 1);
    // Cuts the column pushed past the end, contents included: inserting at 4 of 10 columns makes
    // 11, and the old column 10 is dropped.
    if (nMode != 1)
        g.setMaxCols(g.maxCols() - 1);
}

void ClaSpread::InsertRow(std::int32_t lnRow, std::int16_t nMode)
{
    SpreadGrid& g = grid();
    // With 20 rows, -3 in mode 1 gives row 21, an append. In other modes it gives row 20, and the
    // old last row is pushed off.
    const int r = lnRow == -3 && nMode == 1 ? g.maxRows() + 1 : row(lnRow, Both);
    if (nMode != 1 && r > g.maxRows())
        throw VbError(VbError::SubscriptOutOfRange);
    g.insertRows(r, 1);
    if (nMode != 1)
        g.setMaxRows(g.maxRows() - 1);
}

void ClaSpread::CopyColData(std::int32_t lnDstCol, std::int32_t lnSrcCol)
{
    SpreadGrid& g = grid();
    if (g.maxCols() == 0)
        return;
    // Starts at row 0 so that the header is copied too. Both columns are used as given, without -2
    // or -3.
    for (int r = 0; r <= g.maxRows(); ++r) {
        // A copy, not a reference, because the grid's styles are changed while it is still needed.
        const SpreadCellStyle source = g.cellStyle(lnSrcCol, r);
        const QString text = g.model()->storedText(lnSrcCol, r);
        g.changeStyle(SpreadBlock(lnDstCol, r), [&source](SpreadCellStyle& s) {
            // The target keeps its own borders: they are saved before the whole style is
            // overwritten and put back after.
            const int edges = s.borderEdges;
            const SpreadBorderStyle line = s.borderStyle;
            s = source;
            s.borderEdges = edges;
            s.borderStyle = line;
        });
        // Written after the style, so the stored text goes into a cell that already has the
        // source's kind.
        g.model()->write(SpreadBlock(lnDstCol, r), text);
    }
    g.setColWidth(lnDstCol, g.colWidth(lnSrcCol));
}

void ClaSpread::MoveActiveCell(std::int32_t lnCol, std::int32_t lnRow)
{
    // -2 keeps an axis where it is: column -2 with row 5 moves to row 5 in the current column.
    grid().setActiveCell(col(lnCol, Both), row(lnRow, Both));
}

void ClaSpread::MoveActiveRow(std::int32_t lnRow)
{
    grid().setActiveCell(grid().activeCol(), row(lnRow, Both));
}

// Cell formats

bool ClaSpread::CellLock(std::int32_t lnCol, std::int32_t lnRow) const
{
    return styleAt(col(lnCol, Both), row(lnRow, Both)).locked;
}

void ClaSpread::CellLock(std::int32_t lnCol, std::int32_t lnRow, bool bLock)
{
    change(lnCol, lnRow, Both, [bLock](SpreadCellStyle& s) { s.locked = bLock; });
}

std::int32_t ClaSpread::CellForeColor(std::int32_t lnCol, std::int32_t lnRow) const
{
    const QColor color = styleAt(col(lnCol, Both), row(lnRow, Both)).foreColor;
    // A cell without a colour of its own reports the text colour of the grid's palette, so callers
    // get a usable number in either case.
    return WinColor::fromColor(color.isValid() ? color : grid().palette().color(QPalette::Text));
}

void ClaSpread::CellForeColor(std::int32_t lnCol, std::int32_t lnRow, std::int32_t lnColor)
{
    const QColor color = WinColor::toColor(lnColor);
    change(lnCol, lnRow, Both, [color](SpreadCellStyle& s) {
        // Decided per style inside the callback, so a block that mixes buttons and other cells
        // sets the right member in each.
        if (s.kind == SpreadCellKind::Button)
            s.buttonText = color;
        else
            s.foreColor = color;
    });
}

std::int32_t ClaSpread::CellBackColor(std::int32_t lnCol, std::int32_t lnRow) const
{
    const SpreadCellStyle& s = styleAt(col(lnCol, Both), row(lnRow, Both));
    const bool button = s.kind == SpreadCellKind::Button;
    // A button's face colour is held apart from the cell background. If the chosen one is unset,
    // the matching palette colour, Button or Base, is reported.
    const QColor color = button ? s.buttonFace : s.backColor;
    if (color.isValid())
        return WinColor::fromColor(color);
    return WinColor::fromColor(grid().palette().color(button ? QPalette::Button : QPalette::Base));
}

void ClaSpread::CellBackColor(std::int32_t lnCol, std::int32_t lnRow, std::int32_t lnColor)
{
    const QColor color = WinColor::toColor(lnColor);
    change(lnCol, lnRow, Both, [color](SpreadCellStyle& s) {
        // The background is set for buttons as well, so the colour is still there if the cell
        // later becomes another kind.
        s.backColor = color;
        if (s.kind == SpreadCellKind::Button)
            s.buttonFace = color;
    });
}

std::int16_t ClaSpread::CellHAlign(std::int32_t lnCol, std::int32_t lnRow) const
{
    // Reports the alignment in effect, which the style works out, whereas the setter stores the
    // requested value in `hAlign`.
    return std::int16_t(styleAt(col(lnCol, Both), row(lnRow, Both)).effectiveHAlign());
}

void ClaSpread::CellHAlign(std::int32_t lnCol, std::int32_t lnRow, std::int16_t nAlign)
{
    change(lnCol, lnRow, Both, [nAlign](SpreadCellStyle& s) { s.hAlign = SpreadHAlign(nAlign); });
}

void ClaSpread::CellBorderType(std::int32_t lnCol, std::int32_t lnRow, std::int16_t nType)
{
    change(lnCol, lnRow, Both, [nType](SpreadCellStyle& s) { s.borderEdges = nType; });
}

void ClaSpread::CellBorderStyle(std::int32_t lnCol, std::int32_t lnRow, std::int16_t nStyle)
{
    // The number is cast without a range check, here as in the other setters that take an enum as
    // a number, so callers must pass a value of that enum.
    change(lnCol, lnRow, Both, [nStyle](SpreadCellStyle& s) { s.borderStyle = SpreadBorderStyle(nStyle); });
}

std::int16_t ClaSpread::CellType(std::int32_t lnCol, std::int32_t lnRow) const
{
    return std::int16_t(kindAt(lnCol, row(lnRow, Both)));
}

// Values

Variant ClaSpread::CellValue(std::int32_t lnCol, std::int32_t lnRow) const
{
    const int c = col(lnCol, Both), r = row(lnRow, Both);
    const SpreadGrid& g = grid();
    if (c == 0 || r == 0) // header cells hold static text
        return Variant(g.text(c, r));
    const SpreadCellStyle& s = g.cellStyle(c, r);
    // The kind decides the type the caller gets: edit text for the kinds that give it, a number
    // for Number cells, the caption for buttons, and the grid's value for the rest.
    if (givesEditText(s.kind))
        return Variant(g.model()->editText(c, r, s));
    if (s.kind == SpreadCellKind::Number)
        return Variant(g.number(c, r));
    return Variant(s.kind == SpreadCellKind::Button ? s.caption : g.value(c, r));
}

// The row is translated once here, so moving the active cell during the reading does not change
// which row is read.
ClaSpread::RowReader::RowReader(const ClaSpread& spd, std::int32_t lnRow)
    : m_spd(spd), m_model(*spd.grid().model()), m_row(spd.row(lnRow, Both)), m_cells(m_model, m_row)
{
}

SpreadWritten ClaSpread::RowReader::cellValue(std::int32_t lnCol)
{
    const Variant value = m_spd.CellValue(lnCol, m_row);
    // The Variant ends with this call while SpreadWritten holds a text as a view, so the text is
    // stored in m_cells and the view refers to that copy. Other values are returned as a double.
    if (const QString* text = value.stringIf())
        return m_cells.keep(*text);
    return value.toDouble();
}

void ClaSpread::CellValue(std::int32_t lnCol, std::int32_t lnRow, const Variant& vValue)
{
    const int c = col(lnCol, Both), r = row(lnRow, Both);
    SpreadGrid& g = grid();
    // Header cells come back as Label from kindAt and so take the default branch, whatever style
    // lies beneath them.
    switch (kindAt(c, r)) {
    case SpreadCellKind::Check: g.setChecked(SpreadBlock(c, r), vValue.toBool()); return;
    case SpreadCellKind::Button: {
        const QString caption = vValue.toString();
        // A button's caption lives in its style, so writing its value is a style change and leaves
        // the cell's text alone.
        g.changeStyle(SpreadBlock(c, r), [caption](SpreadCellStyle& s) { s.caption = caption; });
        return;
    }
    case SpreadCellKind::Date: g.setText(c, r, withDateSeparators(vValue.toString(), styleAt(c, r))); return;
    case SpreadCellKind::Time: g.setText(c, r, withTimeSeparator(vValue.toString(), styleAt(c, r))); return;
    default:
        // Plain numbers go to the grid as doubles, without a detour through text. Values of other
        // types are written as their text.
        if (IsPlainNumber(vValue))
            g.setNumber(SpreadBlock(c, r), vValue.toDouble());
        else
            g.setText(c, r, vValue.toString());
        return;
    }
}

bool ClaSpread::IsPlainNumber(const Variant& v)
{
    using T = Variant::Type;
    // Decided by the stored type, not by the content: a string such as "12" is not a plain number
    // and is written as text.
    const T t = v.type();
    return t == T::Byte || t == T::Integer || t == T::Long || t == T::Double;
}

void ClaSpread::RowValues(std::int32_t lnCol, std::int32_t lnRow, const QList<SpreadWritten>& values)
{
    // Returns before the grid is touched, so an empty list is harmless even when no grid is bound.
    if (values.isEmpty())
        return;
    const int c1 = col(lnCol, Both), r = row(lnRow, Both);
    const std::span<const SpreadWritten> all(values.constData(), size_t(values.size()));
    // The model writes what it can in one go and returns the columns it left, which then take the
    // single-cell route with its captions, check states and separators.
    for (const int c : grid().model()->writeRow(c1, r, all, takesApart)) {
        // Columns are absolute and the list starts at c1: with c1 3, column 5 takes values[2].
        const SpreadWritten& value = values[c - c1];
        if (const double* number = std::get_if<double>(&value))
            CellValue(c, r, Variant(*number));
        else
            CellValue(c, r, Variant(std::get<QStringView>(value).toString()));
    }
}

std::shared_ptr<const SpreadItemReading> ClaSpread::ItemReading(std::int32_t lnCol, std::vector<bool> numbers,
                                                                 double (*number)(QStringView),
                                                                 SpreadItemReading::Decode decode) const
{
    // One flag stands for one column: starting at 2 with three flags, columns 2 to 4 are tested. A
    // column past the grid's end or of a kind that takes values apart gives nullptr, so callers
    // must be ready to write by another way.
    for (std::int32_t c = lnCol; c < lnCol + std::int32_t(numbers.size()); ++c) {
        if (c > grid().maxCols() || takesApart(styleAt(c, -1).kind))
            return nullptr;
    }
    // The flags are moved out here, so `numbers` must not be used after this point.
    return std::make_shared<const SpreadItemReading>(std::move(numbers), number, decode);
}

// Combo cells

QString ClaSpread::CellCboData(std::int32_t lnCol, std::int32_t lnRow) const
{
    return styleAt(col(lnCol, Both), row(lnRow, Both)).items.join(QLatin1Char('\t'));
}

void ClaSpread::CellCboData(std::int32_t lnCol, std::int32_t lnRow, const QString& szData)
{
    // Splitting an empty text would give one empty entry, so it is turned into an empty list
    // explicitly.
    const QStringList items = szData.isEmpty() ? QStringList() : szData.split(QLatin1Char('\t'));
    change(lnCol, lnRow, Both, [items](SpreadCellStyle& s) { s.items = items; });
}

QString ClaSpread::CellCboSelValue(std::int32_t lnCol, std::int32_t lnRow, std::int32_t& lnIndex) const
{
    const int c = col(lnCol, Both), r = row(lnRow, Both);
    // -2 asks for the current selection and writes its index back to the caller. The index counts
    // from 0: with three entries, 2 gives the last one and 3 raises an error, while -1 means no
    // selection and gives an empty text.
    if (lnIndex == -2)
        lnIndex = grid().comboIndex(c, r);
    if (lnIndex == -1)
        return QString();
    const QStringList& items = styleAt(c, r).items;
    if (lnIndex < 0 || lnIndex >= items.size())
        throw VbError(VbError::SubscriptOutOfRange);
    return items[lnIndex];
}

QString ClaSpread::CellCboSelValue(std::int32_t lnCol, std::int32_t lnRow) const
{
    // A local stands in for the index argument, since -2 is replaced by the index found.
    std::int32_t selected = -2;
    return CellCboSelValue(lnCol, lnRow, selected);
}

void ClaSpread::CellCboSelValue(std::int32_t lnCol, std::int32_t lnRow, std::int32_t, const QString& szValue)
{
    const int c = col(lnCol, Both), r = row(lnRow, Both);
    // The first entry equal to the text, or none: the selection is replaced either way.
    grid().setComboIndex(c, r, int(styleAt(c, r).items.indexOf(szValue)));
}

std::int32_t ClaSpread::CellCboSelIndex(std::int32_t lnCol, std::int32_t lnRow) const
{
    // Gives the index as CellCboSelValue uses it, -1 when nothing is selected.
    return grid().comboIndex(col(lnCol, Both), row(lnRow, Both));
}

void ClaSpread::CellCboSelIndex(std::int32_t lnCol, std::int32_t lnRow, std::int32_t lnIndex)
{
    grid().setComboIndex(col(lnCol, Both), row(lnRow, Both), lnIndex);
}

// Sizes and hiding

std::int32_t ClaSpread::ColWidth(std::int32_t lnCol) const
{
    // In the default rounding mode halves go to the even number, as in Visual Basic's own
    // conversion: 8.5 gives 8 and 9.5 gives 10.
    return std::int32_t(std::nearbyint(grid().colWidth(col(lnCol, Both))));
}

void ClaSpread::ColWidth(std::int32_t lnCol, std::int32_t lnWidth)
{
    grid().setColWidth(col(lnCol, Both), lnWidth);
}

std::int32_t ClaSpread::RowHeight(std::int32_t lnRow) const
{
    return std::int32_t(std::nearbyint(grid().rowHeight(row(lnRow, Both))));
}

void ClaSpread::RowHeight(std::int32_t lnRow, std::int32_t lnHeight)
{
    // Takes whole numbers, while the grid may hold a fraction, which RowHeight rounds when read.
    grid().setRowHeight(row(lnRow, Both), lnHeight);
}

bool ClaSpread::CellHidden(std::int32_t lnCol, std::int32_t lnRow) const
{
    // -3 is not translated here. -4 marks an axis that is not asked about: the answer then comes
    // from the other axis, and with -4 on both it is false.
    const int c = col(lnCol, Active), r = row(lnRow, Active);
    if (c == -4 && r == -4)
        return false;
    if (r == -4)
        return grid().isColHidden(c);
    if (c == -4)
        return grid().isRowHidden(r);
    // A cell counts as hidden as soon as its column or its row is.
    return grid().isColHidden(c) || grid().isRowHidden(r);
}

void ClaSpread::CellHidden(std::int32_t lnCol, std::int32_t lnRow, bool bHidden)
{
    // (3, -1) hides column 3, (-1, 5) hides row 5, (3, 5) hides both lines, and (3, -4) hides
    // column 3 alone. -2 is resolved first, so the tests below see the real line.
    const int c = col(lnCol, Active), r = row(lnRow, Active);
    // With both axes addressed, -1 on one of them is the whole line of the other: only that
    // line is hidden (a column's every row is the column itself).
    if (c != -4 && !(c == -1 && r >= 0))
        grid().setColHidden(c, bHidden);
    if (r != -4 && !(r == -1 && c >= 0))
        grid().setRowHidden(r, bHidden);
}

void ClaSpread::SetupCellMaxWidth(std::int32_t lnCol, std::int32_t lnRow, double dWidth)
{
    SpreadGrid& g = grid();
    // -1 asks for a fit to the text, other widths are set as given.
    if (dWidth != -1) {
        g.setColWidth(lnCol, dWidth);
        return;
    }
    // The fit widens and does not narrow: a column of width 8 grows to 12 for text of that width
    // and stays at 8 for text of width 5.
    const double widest = g.textWidth(SpreadBlock(lnCol, lnRow));
    if (widest > g.colWidth(lnCol))
        g.setColWidth(lnCol, widest);
}

// Edit and float settings

std::int16_t ClaSpread::CellLength(std::int32_t lnCol, std::int32_t lnRow) const
{
    return std::int16_t(styleAt(lnCol, lnRow).maxLength);
}

void ClaSpread::CellLength(std::int32_t lnCol, std::int32_t lnRow, std::int16_t nLength)
{
    // From here to the cell types, addresses are used untranslated: -2 and -3 do not mean the
    // active or last line.
    change(lnCol, lnRow, None, [nLength](SpreadCellStyle& s) { s.maxLength = nLength; });
}

void ClaSpread::CellMaxBytes(std::int32_t lnCol, std::int32_t lnRow, std::int32_t nBytes)
{
    // A limit in bytes, kept beside the limit in characters of CellLength; setting one leaves the
    // other as it was.
    change(lnCol, lnRow, None, [nBytes](SpreadCellStyle& s) { s.maxBytes = nBytes; });
}

std::int16_t ClaSpread::CellCharSet(std::int32_t lnCol, std::int32_t lnRow) const
{
    return std::int16_t(styleAt(lnCol, lnRow).charSet);
}

void ClaSpread::CellCharSet(std::int32_t lnCol, std::int32_t lnRow, std::int16_t nCharSet)
{
    change(lnCol, lnRow, None, [nCharSet](SpreadCellStyle& s) { s.charSet = SpreadCharSet(nCharSet); });
}

std::int16_t ClaSpread::CellCharCase(std::int32_t lnCol, std::int32_t lnRow) const
{
    return std::int16_t(styleAt(lnCol, lnRow).charCase);
}

void ClaSpread::CellCharCase(std::int32_t lnCol, std::int32_t lnRow, std::int16_t nCharCase)
{
    change(lnCol, lnRow, None, [nCharCase](SpreadCellStyle& s) { s.charCase = SpreadCharCase(nCharCase); });
}

bool ClaSpread::CellMultiLine(std::int32_t lnCol, std::int32_t lnRow) const
{
    return styleAt(lnCol, lnRow).multiLine;
}

void ClaSpread::CellMultiLine(std::int32_t lnCol, std::int32_t lnRow, bool bMultiLine)
{
    change(lnCol, lnRow, None, [bMultiLine](SpreadCellStyle& s) { s.multiLine = bMultiLine; });
}

QString ClaSpread::CellFloatMax(std::int32_t lnCol, std::int32_t lnRow) const
{
    // Goes through Variant so that the number is written as text by the same rules as other
    // values.
    return Variant(styleAt(lnCol, lnRow).maximum).toString();
}

void ClaSpread::CellFloatMax(std::int32_t lnCol, std::int32_t lnRow, const QString& szMax)
{
    // Parsed before the style change, so a text that is not a number raises the error with the
    // cells untouched.
    const double maximum = numberOf(szMax);
    change(lnCol, lnRow, None, [maximum](SpreadCellStyle& s) { s.maximum = maximum; });
}

QString ClaSpread::CellFloatMin(std::int32_t lnCol, std::int32_t lnRow) const
{
    return Variant(styleAt(lnCol, lnRow).minimum).toString();
}

void ClaSpread::CellFloatMin(std::int32_t lnCol, std::int32_t lnRow, const QString& szMin)
{
    // The minimum is not compared with the maximum, so the two can be set in either order.
    const double minimum = numberOf(szMin);
    change(lnCol, lnRow, None, [minimum](SpreadCellStyle& s) { s.minimum = minimum; });
}

std::int16_t ClaSpread::CellFloatPlaces(std::int32_t lnCol, std::int32_t lnRow) const
{
    return std::int16_t(styleAt(lnCol, lnRow).decimals);
}

void ClaSpread::CellFloatPlaces(std::int32_t lnCol, std::int32_t lnRow, std::int16_t nPlaces)
{
    change(lnCol, lnRow, None, [nPlaces](SpreadCellStyle& s) { s.decimals = nPlaces; });
}

bool ClaSpread::CellFloatMoney(std::int32_t lnCol, std::int32_t lnRow) const
{
    return styleAt(lnCol, lnRow).money;
}

void ClaSpread::CellFloatMoney(std::int32_t lnCol, std::int32_t lnRow, bool bMoney)
{
    change(lnCol, lnRow, None, [bMoney](SpreadCellStyle& s) { s.money = bMoney; });
}

bool ClaSpread::CellFloatSeparator(std::int32_t lnCol, std::int32_t lnRow) const
{
    return styleAt(lnCol, lnRow).separator;
}

void ClaSpread::CellFloatSeparator(std::int32_t lnCol, std::int32_t lnRow, bool bSeparator)
{
    change(lnCol, lnRow, None, [bSeparator](SpreadCellStyle& s) { s.separator = bSeparator; });
}

// Cell types

void ClaSpread::SetupCellTypeEdit(std::int32_t lnCol, std::int32_t lnRow, std::int16_t nAlign, std::int16_t nLength,
                                  std::int16_t nSet, std::int16_t nCase, bool bMultiLine)
{
    // Last, not Both: -3 is resolved but -2 is passed on as it is. The same holds for the other
    // cell type setters.
    change(lnCol, lnRow, Last, [=](SpreadCellStyle& s) {
        s.kind = SpreadCellKind::Edit;
        s.multiLine = bMultiLine;
        // Reset explicitly because the style is edited in place. Members not named here, such as
        // maxBytes, keep their earlier values.
        s.password = false;
        s.charCase = SpreadCharCase(nCase);
        s.charSet = SpreadCharSet(nSet);
        s.maxLength = nLength;
        s.hAlign = SpreadHAlign(nAlign);
    });
}

void ClaSpread::SetupCellTypeFloat(std::int32_t lnCol, std::int32_t lnRow, std::int16_t nAlign, const QString& szMax,
                                   const QString& szMin, std::int16_t nPlaces, bool bMoney, bool bSeparator,
                                   NumberUnit unit, const UsualBound& usual)
{
    // Both limits are parsed first, so a bad text raises the error before any cell has changed its
    // kind.
    const double maximum = numberOf(szMax), minimum = numberOf(szMin);
    change(lnCol, lnRow, Last, [=](SpreadCellStyle& s) {
        s.kind = SpreadCellKind::Float;
        s.separatorChar = QLatin1Char(',');
        s.currencyChar = QChar(0x00A5); // the yen sign, "\" in the Japanese code page
        s.decimalChar = QLatin1Char('.');
        s.decimals = nPlaces;
        s.maximum = maximum;
        s.minimum = minimum;
        s.money = bMoney;
        s.unit = unit;
        s.usual = usual;
        s.separator = bSeparator;
        s.hAlign = SpreadHAlign(nAlign);
    });
}

void ClaSpread::SetupCellTypeFigure(std::int32_t lnCol, std::int32_t lnRow, const Quantity* quantity,
                                    std::int16_t nPlaces, NumberUnit unit)
{
    // A missing quantity, or one that does not hold the unit, is refused before its limits are
    // read.
    if (!quantity || !quantity->holds(unit))
        throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("a figure column without its quantity"));
    // The limits travel as text in fixed notation, because the called method takes text: with two
    // places, 1000 goes as "1000.00", without an exponent. Figures get thousands separators and no
    // currency sign.
    SetupCellTypeFloat(lnCol, lnRow, 1, QString::number(quantity->highest(nPlaces), 'f', nPlaces),
                       QString::number(quantity->lowest(nPlaces), 'f', nPlaces), nPlaces, false, true, unit,
                       quantity->usual);
}

void ClaSpread::HeadColumn(std::int32_t lnCol, const QString& szCaption)
{
    const std::int32_t c = col(lnCol, Both);
    // The unit comes from the column's style, so the cell type must be set up before the heading
    // is written; otherwise the caption stands alone. With a unit shown as "ha", "Area" becomes
    // "Area (ha)".
    const SpreadCellStyle& style = grid().cellStyle(c, -1);
    const QString unit = isNumericKind(style.kind) ? NumberUnits::shown(SpreadText::unitOf(style)) : QString();
    grid().setText(c, 0, unit.isEmpty() ? szCaption : szCaption + QStringLiteral(" (") + unit + QLatin1Char(')'));
}

void ClaSpread::SetupCellTypeCheck(std::int32_t lnCol, std::int32_t lnRow, bool bCenter, const QString& szText)
{
    // Local copies, so that the callback captures the two texts and not this object.
    const QString on = m_checkOnPicture, off = m_checkOffPicture;
    change(lnCol, lnRow, Last, [=](SpreadCellStyle& s) {
        s.kind = SpreadCellKind::Check;
        s.centered = bCenter;
        s.caption = szText;
        // An empty name means no picture was loaded, and the style then keeps the one it has.
        if (!off.isEmpty())
            s.uncheckedPicture = off;
        if (!on.isEmpty())
            s.checkedPicture = on;
    });
}

void ClaSpread::SetupCellTypeButton(std::int32_t lnCol, std::int32_t lnRow, bool bCenter, const QString& szText)
{
    change(lnCol, lnRow, Last, [=](SpreadCellStyle& s) {
        s.kind = SpreadCellKind::Button;
        s.centered = bCenter;
        // This is the same caption that CellValue reads and writes for a button, so a later value
        // replaces it.
        s.caption = szText;
    });
}

void ClaSpread::SetupCellTypeComboBox(std::int32_t lnCol, std::int32_t lnRow, bool bEdit)
{
    change(lnCol, lnRow, Last, [bEdit](SpreadCellStyle& s) {
        // The entries are left alone, so CellCboData may fill them before or after this call.
        s.kind = SpreadCellKind::Combo;
        s.comboEditable = bEdit;
    });
}

void ClaSpread::SetupCellTypeLabel(std::int32_t lnCol, std::int32_t lnRow, const QString& szText, bool bWordWrap,
                                   std::int16_t nHAlign, std::int16_t nVAlign, bool bShadow)
{
    // Resolved once, so the style and the text go to the same cells.
    const SpreadBlock cells = block(lnCol, lnRow, Last);
    grid().changeStyle(cells, [=](SpreadCellStyle& s) {
        s.kind = SpreadCellKind::Label;
        s.wordWrap = bWordWrap;
        s.hAlign = SpreadHAlign(nHAlign);
        s.vAlign = SpreadVAlign(nVAlign);
        s.shadow = bShadow;
    });
    // Unlike a check box or button, which keep their text as a caption in the style, a label holds
    // it as the cell's text, so it is written separately.
    grid().setText(cells, szText);
}
