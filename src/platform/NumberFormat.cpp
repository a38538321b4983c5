#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>

QString FormatNumber(double value, const QString& pattern)
{
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString wholeFormat = point < 0 ? pattern : pattern.left(point);
    const int places = point < 0 ? 0 : int(pattern.size() - point - 1);
    const int shownDigits = int(wholeFormat.count(QLatin1Char('0')));

    const QString digits = QString::number(std::abs(value), 'f', places);
    QString whole = digits.section(QLatin1Char('.'), 0, 0);
    if (whole == QLatin1String("0") && shownDigits == 0)
        whole.clear();
    whole = whole.rightJustified(shownDigits, QLatin1Char('0'));
    if (wholeFormat.contains(QLatin1Char(','))) {
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    }
    QString text = places > 0 ? whole + QLatin1Char('.') + digits.section(QLatin1Char('.'), 1) : whole;
    const bool nonZero = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit() && c != u'0'; });
    if (value < 0 && nonZero)
        text.prepend(QLatin1Char('-'));
    return text;
}
