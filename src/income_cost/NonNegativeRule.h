#pragma once
#include <QString>

// A rent, an area, an expense or a cost price of an income or cost sheet is never negative: the
// rents of the floors and rental cases, the areas of the plot, the floors and the sites, the
// expenses and costs with each of their parts, the cost prices typed for the residential cases.
// Every box and cell that takes one takes its range from here.
namespace NonNegativeRule {

// Whether the field (a concrete name, "F_TAKU2_SOUHIYOU") holds a rent, an area, an expense or a cost price.
bool Applies(const QString& field);

// The lowest value a field takes: 0 for such a field whose declared minimum is below it, else the
// declared minimum.
double Minimum(const QString& field, double declared);

} // namespace NonNegativeRule
