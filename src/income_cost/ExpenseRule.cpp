/*
 * Recognises expense fields by their whole name and keeps their lowest allowed value from falling
 * below 0.
 */
#include "income_cost/ExpenseRule.h"

#include <QRegularExpression>

namespace ExpenseRule {

bool IsExpense(const QString& field)
{
    static const QRegularExpression expense(QStringLiteral(
        "^(F_TAKU\\d_SOUHIYOU|F_NOU_KEIEIHI|F_RIN_ZORIN|F_SOU_HIYOU|F_SOU_HIYOUM2|F_SHUZEN|F_IJIKANRI|F_KOUSO_TOCHI|F_KOUSO_TATE"
        "|F_SONGAI|F_JUNBI|F_KUSHITSU|F_TORIKOWASHI|F_ETC_HIYOU)$"));
    return expense.match(field).hasMatch();
}

double Minimum(const QString& field, double declared)
{
    // For an expense, -10 becomes 0 and 5 stays 5.
    return IsExpense(field) && declared < 0 ? 0 : declared;
}

} // namespace ExpenseRule
