/*
 * Finds the reason by walking from the field back to what it is computed from, and runs the
 * field's formula again when no operand explains it. Both forms of the public function end in
 * ofField, which calls itself for a Null operand that the table computes, so the answer comes from
 * the deepest field the walk reaches. One set of visited fields is shared along the walk, and the
 * row is only read.
 */
#include "income_cost/UncomputedReason.h"

#include "foundation/StoredNumber.h"
#include "income_cost/DependencyTable.h"
#include "platform/VbError.h"
#include "records/RecordBase.h"

#include <QSet>

#include <cmath>

namespace UncomputedReason {

namespace {

Uncomputed ofError(const VbError& error)
{
    switch (error.number()) {
    case VbError::DivisionByZero: return Uncomputed::DivisionByZero;
    case VbError::Overflow: return Uncomputed::TooLarge;
    case VbError::InvalidUseOfNull: return Uncomputed::MissingInput;
    default: return Uncomputed::Other;
    }
}

// The column as a figure; none for Null and a value that holds none.
std::optional<double> figureOf(const RecordBase& row, const QString& field)
{
    const double n = row.Cell(field).Number();
    if (row.Cell(field).IsNull() || !std::isfinite(n))
        return std::nullopt;
    return n;
}

Uncomputed ofField(const DependencyTable& table, const FormulaSet& formulas, const RecordBase& row, const QString& field,
                   QSet<QString>& seen)
{
    // A field met twice in one walk means the operands form a circle; stopping here keeps the
    // recursion finite.
    if (seen.contains(field))
        return Uncomputed::Other;
    seen.insert(field);
    const DependencyRule* rule = table.ruleOf(field);
    const DependencyTable::ActionSource action = table.restsOn(field);
    QStringList operands = rule ? rule->operands : action.operands;
    if (rule && rule->formula == QLatin1String("select") && !operands.isEmpty()) {
        // the operand the first names, which alone the result takes
        const std::optional<double> kind = figureOf(row, operands[0]);
        // With operands k, a, b, c and k = 2, the option taken is at index 3, so k and c are
        // examined. With k = 3 the test 3 + 1 < 4 fails and only k is examined, as when k is Null
        // or negative.
        const qsizetype taken = kind && *kind >= 0 && *kind + 1 < operands.size() ? qsizetype(*kind) + 1 : 0;
        operands = taken ? QStringList{operands[0], operands[taken]} : operands.mid(0, 1);
    }
    for (QString operand : operands) {
        // A leading minus is a sign and not part of the column name; what then starts with a digit
        // is no column to look up.
        if (operand.startsWith(QLatin1Char('-')))
            operand.remove(0, 1);
        if (operand.isEmpty() || operand.front().isDigit())
            continue;
        // The first Null operand settles the reason; those after it are not examined.
        if (row.Cell(operand).IsNull())
            return table.computes(operand) ? ofField(table, formulas, row, operand, seen) : Uncomputed::MissingInput;
        if (!figureOf(row, operand))
            return StoredNumber::IsOutOfRange(row.Cell(operand).Number()) ? Uncomputed::TooLarge : Uncomputed::Other;
    }
    if (!rule) // a sum of figures holds none only past the money range
        return action.adds ? Uncomputed::TooLarge : Uncomputed::Other;
    const auto formula = formulas.constFind(rule->formula);
    if (formula == formulas.cend())
        return Uncomputed::Other;
    try {
        // The formula gets the rule's full operand list, since the local one may have been
        // narrowed to the option taken.
        const std::optional<Variant> value = (*formula)(FormulaArgs(row, rule->operands));
        // The range is tested on the rounded value. A value that fits explains nothing and ends as
        // Other.
        if (value && !StoredNumber::Holds(Formulas::rounded(rule->rounding, *value).toDouble()))
            return Uncomputed::TooLarge;
    } catch (const VbError& error) {
        return ofError(error);
    } catch (const std::exception&) {
    }
    return Uncomputed::Other;
}

} // namespace

Uncomputed of(const DependencyTable& table, const FormulaSet& formulas, const RecordBase& row, const QString& field)
{
    QSet<QString> seen;
    return ofField(table, formulas, row, field, seen);
}

Uncomputed of(const DependencyTable& table, const RecordBase& row, const QString& field)
{
    return of(table, table.arith() == DependencyTable::Arith::Fixed ? Formulas::fixedSet() : Formulas::doubleSet(), row,
              field);
}

QString words(Uncomputed why)
{
    switch (why) {
    case Uncomputed::MissingInput: return QStringLiteral("入力がないため計算できません");
    case Uncomputed::DivisionByZero: return QStringLiteral("0で割るため計算できません");
    case Uncomputed::TooLarge: return QStringLiteral("桁があふれるため計算できません");
    case Uncomputed::Other: break;
    }
    return QStringLiteral("計算できません");
}

} // namespace UncomputedReason
