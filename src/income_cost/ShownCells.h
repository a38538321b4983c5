#pragma once
// How large a figure the income and cost sheets show in the boxes and cells that show a field,
// as their declarations hold it; the pages print no figure the screen could not show.
#include <QString>

namespace ShownCells {

// The largest magnitude every number box and cell of the sheet ("ShuekiChoku", "ShuekiKan",
// "Sekisan") that shows the field holds; infinity for a field none shows.
double maximum(const QString& sheet, const QString& field);
// Whether the value fits the boxes and cells that show the field.
bool fits(const QString& sheet, const QString& field, double value);

} // namespace ShownCells
