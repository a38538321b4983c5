/*
 * Looks up the stored condition values of one item and writes them into the fields of an open
 * page. ReadItem must come first: it finds the main row and ties the condition row to it, after
 * which single cells are fetched by changing only row and column. PrintHijunGrid takes its cells
 * from a numbered layout and its decimal places from the catalogue, whereas PrintCells uses the
 * item's own cell list and formats. Some blanks depend on the whole set of cells, so both can make
 * a second pass that clears fields already written.
 */
#include "reports/kijun/HijunGrid.h"

#include "hijun/ClsKomokuData.h"
#include "platform/Val.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunMain.h"
#include "reports/kit/FieldWriter.h"
#include "reports/kit/MduPrint.h"
#include "widgets/report/ReportFields.h"

#include <optional>

namespace HijunGrid {

using namespace KijunItems;

namespace {

QString column(const RecordBase& row, const char* name) { return row.Cell(QString::fromLatin1(name)).Text(); }

// The stored text of a cell; nullopt when the item has no such cell.
std::optional<QString> readCell(const Source& source, ClsTHijunJyoken& jyoken, int row, int col)
{
    // Only column and row are set here; the parent code must already stand in the row from
    // ReadItem, or the lookup runs under another item.
    jyoken.COLDATA(QStringLiteral("F_COL"), Variant(qint32(col)));
    jyoken.COLDATA(QStringLiteral("F_ROW"), Variant(qint32(row)));
    if (!jyoken.ReadOtherKey(*source.hijun))
        return std::nullopt;
    return column(jyoken, "F_VALUE");
}

// A cell that is not stored counts as 0, so callers that must tell it from a stored 0 have to look
// at the optional itself.
double numberOf(const std::optional<QString>& value) { return value ? Val(*value) : 0; }

QString fieldOf(const QString& prefix, const Cell& cell) { return prefix + cell.suffix(); }

// A cell's text into its field; the field takes the blanks the run noted for it (named at the foot).
void put(const Source& source, ReportFields& form, const QString& field, const QString& text)
{
    MduPrint::NoteFieldWritten(source.run, &form, field, text);
    form.setText(field, text);
}

} // namespace

QString NumFormat(int places)
{
    // Two places give "#,##0.00"; 0 or a negative count gives "#,##0" without a point.
    QString format = QStringLiteral("#,##0");
    if (places > 0)
        format += QLatin1Char('.') + QString(places, QLatin1Char('0'));
    return format;
}

QString NumberText(ReportRun& run, double value, const QString& format)
{
    return format.isEmpty() ? QString::number(value, 'g', 15) : PrintNumber(run, value, format);
}

bool ReadItem(const Source& source, ClsTHijunMain& main, ClsTHijunJyoken& jyoken)
{
    if (!source.hijun || !main.ReadOtherKey(*source.hijun))
        return false;
    jyoken.COLDATA(QStringLiteral("F_PARENT_CODE"), main.Cell(QStringLiteral("F_CODE")).Copy());
    return true;
}

bool PrintHijunGrid(int type, const QString& prefix, const Source& source, ClsTHijunMain& main, ClsTHijunJyoken& jyoken,
                    ReportFields& form, bool zero)
{
    if (!ReadItem(source, main, jyoken))
        return false;
    // These types print the stored text unchanged, so neither the catalogue format nor the zero
    // rules below apply to them.
    const bool text = (type >= 1 && type <= 6) || type == 20 || type == 21;
    if (text) {
        for (const Cell& cell : GridCells(type, 1, 2))
            put(source, form, fieldOf(prefix, cell), readCell(source, jyoken, cell.row, cell.col).value_or(QString()));
        return true;
    }
    QString format;
    int e1 = 2;
    int e5 = 1;
    ClsKomokuData& catalogue = *source.catalogue;
    // A code without a value is sought as -1. When the seek fails, the format stays empty and
    // numbers print as plain text with up to 15 significant digits, and the 2, 1 arguments for the
    // cell layout are kept.
    if (catalogue.SeekYouinData(main.Cell(QStringLiteral("F_CHIIKI_KBN")).Key().value.value_or(-1), column(main, "F_YOUTO_NAME"),
                                main.Cell(QStringLiteral("F_KBN")).Key().value.value_or(-1), column(main, "F_JYOKEN_NAME"),
                                column(main, "F_KOMOKU_NAME"))) {
        format = NumFormat(catalogue.Places(1));
        if (catalogue.Enable(1, 1)) {
            e1 = 1;
            e5 = 2;
        }
    }
    const QList<Cell> cells = GridCells(type, e1, e5);
    const auto numberText = [&](double value) { return NumberText(source.run, value, format); };
    bool nonZero = false;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        if (cell.kind == CellKind::Pair || cell.kind == CellKind::Pair12) {
            // The partner is taken from the next position and skipped by the loop, so the layout
            // must list the two halves of a pair side by side.
            const Cell& other = cells[++i];
            const double a = numberOf(readCell(source, jyoken, cell.row, cell.col));
            const double b = numberOf(readCell(source, jyoken, other.row, other.col));
            // Nothing is written for a pair of zeros, not even a blank; the field is cleared only
            // if the whole grid turns out to be zero.
            if (a == 0 && b == 0)
                continue;
            const bool zeroShown = zero || cell.kind == CellKind::Pair12;
            // With 0 and 5, a Pair prints blank and 5 unless zero is set, while a Pair12 prints 0
            // and 5.
            put(source, form, fieldOf(prefix, cell), a == 0 && !zeroShown ? QString() : numberText(a));
            put(source, form, fieldOf(prefix, other), b == 0 && !zeroShown ? QString() : numberText(b));
            nonZero = true;
            continue;
        }
        const std::optional<QString> value = readCell(source, jyoken, cell.row, cell.col);
        const double number = numberOf(value);
        if (value && number != 0)
            nonZero = true;
        // A stored 0 is blanked here for a Single cell only; other kinds print it as a figure,
        // which the check after the loop may still clear.
        const bool blank = !value || (cell.kind == CellKind::Single && number == 0);
        put(source, form, fieldOf(prefix, cell), blank ? QString() : numberText(number));
    }
    // Zeros may already have been written above, so a grid without one nonzero value is blanked as
    // a whole.
    if (!nonZero)
        for (const Cell& cell : cells)
            form.setText(fieldOf(prefix, cell), QString());
    return true;
}

bool PrintCells(const Item& item, const Source& source, ClsTHijunMain& main, ClsTHijunJyoken& jyoken, ReportFields& form,
                const std::function<bool(const QString&)>& switchOn)
{
    if (!ReadItem(source, main, jyoken))
        return false;
    const QString prefix = item.prefix();
    if (!item.sw.labels.isEmpty() && switchOn(item.sw.column)) {
        for (const QString& label : item.sw.labels)
            form.setVisible(label, false);
        // The position is read once from the first label, and the fields of all cells of the item
        // receive that same left edge.
        const int x = form.x(item.sw.labels.first());
        for (const Cell& cell : item.cells)
            form.setX(fieldOf(prefix, cell), x);
    }
    for (const Cell& cell : item.cells) {
        const std::optional<QString> value = readCell(source, jyoken, cell.row, cell.col);
        QString text;
        if (value)
            text = cell.kind == CellKind::Number ? NumberText(source.run, Val(*value), cell.format) : *value;
        put(source, form, fieldOf(prefix, cell), text);
    }
    if (item.hook != QLatin1String("slope"))
        return true;
    // The angle bounds print empty when none of them is set (not empty and not 0).
    bool set = false;
    for (const Cell& cell : item.cells)
        if (cell.kind == CellKind::Number) {
            // The test reads back what the page now holds, in its printed form, so grouping commas
            // must go first: "1,200" would not convert and would count as 0.
            const QString written = form.text(fieldOf(prefix, cell));
            set = set || (!written.isEmpty() && QString(written).remove(QLatin1Char(',')).toDouble() != 0);
        }
    if (!set)
        for (const Cell& cell : item.cells)
            if (cell.kind == CellKind::Number)
                form.setText(fieldOf(prefix, cell), QString());
    return true;
}

} // namespace HijunGrid
