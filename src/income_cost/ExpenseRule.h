#pragma once
#include <QString>

// An expense of an income sheet is never negative: the total expense of a residential case of
// the indirect sheet and the total expense of the direct sheet with each of its parts, the
// farmland's operating cost and the forest's planting cost. Every box and cell that takes one
// takes its range from here.
namespace ExpenseRule {

// Whether the field (a concrete name, "F_TAKU2_SOUHIYOU") holds an expense.
bool IsExpense(const QString& field);

// The lowest value a field takes: 0 for an expense whose declared minimum is below it, else the
// declared minimum.
double Minimum(const QString& field, double declared);

} // namespace ExpenseRule
