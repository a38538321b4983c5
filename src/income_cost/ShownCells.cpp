/*
 * Decides whether a figure can be shown on its sheet, and whether a computed figure must stay
 * blank because something beneath it cannot be shown. The limits come from the sheet's control or
 * grid declarations, and fits() adds the lower bound of the column's quantity. restsOnUnshown()
 * applies fits() to the operands of a rule and follows computed operands down through their own
 * rules.
 */
#include "income_cost/ShownCells.h"

#include "income_cost/SheetGrids.h"
#include "income_cost/DependencyTable.h"
#include "income_cost/ShuekiChokuControls.h"
#include "records/ColumnTable.h"
#include "records/RecordBase.h"

#include <cmath>
#include <limits>

namespace ShownCells {

double maximum(const QString& sheet, const QString& field)
{
    if (sheet == QLatin1String("ShuekiChoku"))
        return ShuekiChokuControls::get().shownMaximum(field);
    if (sheet.isEmpty())
        return std::numeric_limits<double>::infinity();
    const SheetGrids& grids = SheetGrids::of(sheet);
    // A box is looked up before the grids, and its limit alone decides when there is one.
    if (const SheetGrids::Box* box = grids.box(field))
        return box->maximum.toDouble();
    const SheetGrids::Place at = grids.placeOf(field);
    if (at.grid < 0)
        return std::numeric_limits<double>::infinity();
    const SheetGrids::Column& column = grids.grids()[at.grid].columns[at.col - 1];
    return column.cell == SheetGrids::Cell::Number ? column.maximum.toDouble() : std::numeric_limits<double>::infinity();
}

bool fits(const QString& sheet, const QString& field, double value)
{
    // The magnitude is compared, so a negative figure needs as much room as a positive one.
    if (std::abs(value) > maximum(sheet, field))
        return false;
    if (sheet.isEmpty())
        return true;
    // the sheet's table: T_SHUEKICHOKU, T_SHUEKIKAN, T_SEKISAN
    const auto columns = ColumnTable::of(QStringLiteral("T_") + sheet.toUpper());
    // Column indexes count from 1, hence the - 1 below; an index of 0 or less means the table has
    // no such column.
    const int index = columns->indexOf(field);
    const ColInfo* column = index > 0 ? &columns->columns()[index - 1] : nullptr;
    // The lower bound applies only to a column with a quantity that is not marked as a figure.
    // With a maximum of 100 and a minimum of 0, the value -3 passes the magnitude test above and
    // fails here.
    return !column || column->figure || !column->quantity || value >= column->quantity->minimum;
}

bool restsOnUnshown(const QString& sheet, const RecordBase& row, const QString& field)
{
    // A field without a rule ends the recursion, so the rules must not lead back to a field they
    // started from.
    const DependencyRule* rule = sheet.isEmpty() ? nullptr : DependencyTable::of(sheet)->ruleOf(field);
    // a field without a figure is named for its own reason
    if (!rule || row.Cell(field).IsNull())
        return false;
    QStringList operands = rule->operands;
    if (rule->formula == QLatin1String("select")) {
        // the adopted price rests on the one it takes alone
        const double kind = row.Cell(operands.value(0)).Number();
        // Operand 0 holds the kind and the candidates follow it: kind 1 takes operand 2. With any
        // other kind nothing is taken, and the result is false.
        operands = kind == 0 || kind == 1 || kind == 2 ? QStringList{operands.value(int(kind) + 1)} : QStringList{};
    }
    for (QString operand : operands) {
        // A leading minus belongs to the rule's arithmetic and must go before the name is looked
        // up as a column.
        if (operand.startsWith(u'-'))
            operand.remove(0, 1);
        if (row.ColIndex(operand) > row.ItemCount())
            continue; // a number written in the rule
        const StoredCell cell = row.Cell(operand);
        if (cell.IsNull())
            continue; // no figure: the calculator left what rests on it without one too
        const StoredValue::Reading<double> figure = cell.Figure();
        // The operand's own figure is tested first; only one that fits is followed into its own
        // rule.
        if (!figure.value || !fits(sheet, operand, *figure.value) || restsOnUnshown(sheet, row, operand))
            return true;
    }
    return false;
}

} // namespace ShownCells
