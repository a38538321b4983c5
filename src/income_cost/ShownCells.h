#pragma once
// How large a figure the income and cost sheets show in the boxes and cells that show a field,
// as their declarations hold it; the pages print no figure the screen could not show.
#include <QString>

class RecordBase;

namespace ShownCells {

// The largest magnitude every number box and cell of the sheet ("ShuekiChoku", "ShuekiKan",
// "Sekisan") that shows the field holds; infinity for a field none shows.
double maximum(const QString& sheet, const QString& field);
// Whether the value fits the boxes and cells that show the field: within their largest magnitude,
// and an entered figure not below what its quantity takes (a correction of −5 from an older card).
bool fits(const QString& sheet, const QString& field, double value);
// Whether a computed figure rests, through the rules that compute it, on one the sheet shows
// blank: an operand with no figure a reader takes, or one that does not fit. It is blank as well.
bool restsOnUnshown(const QString& sheet, const RecordBase& row, const QString& field);

} // namespace ShownCells
