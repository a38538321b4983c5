#include "income_cost/ShownCells.h"

#include "income_cost/SheetGrids.h"
#include "income_cost/ShuekiChokuControls.h"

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
    return std::abs(value) <= maximum(sheet, field);
}

} // namespace ShownCells
