#pragma once
// Why a computed field holds no figure, found again from what it is computed from: an input
// without a value, a division by zero, a number past the money range, or the reason of a computed
// operand it rests on (for a field an action or the sheet's adoption fills, such as the floor total
// or an adopted price, of what the table says it is computed from; of the option taken for a
// selection). The sheet's note and the page's foot say it in the same words.
#include "income_cost/Formulas.h"

#include <QString>

class DependencyTable;
class RecordBase;

enum class Uncomputed { MissingInput, DivisionByZero, TooLarge, Other };

namespace UncomputedReason {

// The reason for the field of the row, by the table's rule for it and the formulas.
Uncomputed of(const DependencyTable& table, const FormulaSet& formulas, const RecordBase& row, const QString& field);
// The same with the formulas of the table's arithmetic.
Uncomputed of(const DependencyTable& table, const RecordBase& row, const QString& field);

// "入力がないため計算できません", "0で割るため計算できません", "桁があふれるため計算できません",
// "計算できません".
QString words(Uncomputed why);

} // namespace UncomputedReason
