#pragma once
#include "platform/Currency.h"
#include "platform/Variant.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

class RecordBase;

// The operands of one rule as a formula reads them from the record: a field's value (Empty
// counts as 0), or a number literal; a leading "-" negates. A value that is no number, or one
// past the money range, raises.
class FormulaArgs {
public:
    FormulaArgs(const RecordBase& row, const QStringList& operands) : m_row(row), m_operands(operands)
    {
    }
    qsizetype count() const { return m_operands.size(); }
    const QString& name(qsizetype i) const { return m_operands.at(i); }
    double num(qsizetype i) const;
    Currency cur(qsizetype i) const;

private:
    // The operand's figure: a number written in the rule, or the column's; raises as a conversion
    // of a value that holds none does.
    double operand(qsizetype i, bool& negate) const;

    const RecordBase& m_row;
    const QStringList& m_operands;
};

// A formula gives the value to store, or nothing (an action that stored what it computed).
using Formula = std::function<std::optional<Variant>(const FormulaArgs&)>;
using FormulaSet = QHash<QString, Formula>;

namespace Formulas {

// The formulas of the Double arithmetic and of the fixed-point arithmetic, by name.
const FormulaSet& doubleSet();
const FormulaSet& fixedSet();

// Division and power as the classic run time does them: a zero divisor, an overflow or a power
// without a real value raises (DivisionByZero, Overflow, invalid argument) instead of giving inf or NaN.
double divide(double a, double b);
double power(double a, double b);

// The growth of one unit at a rate in percent over the years: (1 + rate ÷ 100) ^ years.
double growth(double ratePercent, double years);
// The key-money annuity term k = growth − 1.
double keyMoneyTerm(double ratePercent, double years);

// The result rounded by its kind (none, whole, dec1, dec4, top3, hundredsDown, sig3, cutWhole,
// cut2): a Double stays Double, a fixed-point value fixed point. A Double that is not finite raises Overflow.
Variant rounded(const QString& kind, const Variant& value);
bool isRounding(const QString& kind);

} // namespace Formulas
