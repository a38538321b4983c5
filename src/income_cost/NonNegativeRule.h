#pragma once
#include <QString>

// A rent, an area, a gross income, an expense or a cost price of an income or cost sheet is never
// negative: the rents of the floors and rental cases, the areas of the plot, the floors and the
// sites, the gross incomes of the building, the cases, farmland and forest (thinnings included),
// the expenses and costs with each of their parts, the cost prices typed for the residential
// cases; nor are the months of a deposit or key money, a term in years (u, n, n', m) or a share of
// a whole (an effective ratio, the incidental-cost ratio, the effective-plot ratio), nor a rate of
// return (c, the land's and the farmland's yields), which divides a price.
// Every box and cell that takes one takes its range from here.
namespace NonNegativeRule {

// Whether the field (a concrete name, "F_TAKU2_SOUHIYOU") holds such a value.
bool Applies(const QString& field);

// The lowest value a field takes: 0 for such a field whose declared minimum is below it, else the
// declared minimum.
double Minimum(const QString& field, double declared);

} // namespace NonNegativeRule
