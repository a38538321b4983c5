/*
 * Turns doubles into decimal text, with digits cut to a pattern or with as many as the value
 * needs. FormatNumber takes three things from the pattern: the decimals, the count of "0" before
 * the point and whether a comma occurs. roundedDigits then works on the magnitude alone, and the
 * sign comes back last, once the rounded digits are known.
 */
#include "platform/NumberFormat.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// The magnitude's digits with `places` decimals, rounded half away from zero as its 15
// significant digits read it: a stored 2.55 (2.5499… in binary) shows 2.6 at one decimal.
QString roundedDigits(double magnitude, int places)
{
    if (!std::isfinite(magnitude))
        return QString::number(magnitude, 'f', places);
    const QString scientific = QString::number(magnitude, 'e', 14); // d.dddddddddddddde±x
    // Rounding is done on the decimal text: 2.55 gives digits 255000000000000 with point 1, so one
    // decimal keeps "25", the next digit 5 raises it to "26", and the result is "2.6".
    QString digits = scientific.left(1) + scientific.mid(2, 14);
    qsizetype point = scientific.mid(scientific.indexOf(QLatin1Char('e')) + 1).toInt() + 1; // digits before the point
    // Below 0.1 the zeros after the point are made real digits: 0.05 has point -1, becomes "05…"
    // with point 0.
    if (point < 0) {
        digits.prepend(QString(-point, QLatin1Char('0')));
        point = 0;
    }
    const qsizetype keep = point + places;
    // Pads until digits[keep], the digit that decides the rounding, exists.
    if (digits.size() <= keep)
        digits.append(QString(keep + 1 - digits.size(), QLatin1Char('0')));
    QString kept = digits.left(keep);
    if (digits[keep] >= QLatin1Char('5')) {
        qsizetype i = keep - 1;
        for (; i >= 0 && kept[i] == QLatin1Char('9'); --i)
            kept[i] = QLatin1Char('0');
        if (i >= 0) {
            kept[i] = QChar(kept[i].unicode() + 1);
        } else {
            // Every kept digit was 9, or none was kept: 9.96 at one decimal goes "99", "00",
            // "100", and the point moves to give "10.0".
            kept.prepend(QLatin1Char('1'));
            ++point;
        }
    }
    QString whole = kept.left(point);
    while (whole.size() > 1 && whole.front() == QLatin1Char('0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    return places > 0 ? whole + QLatin1Char('.') + kept.mid(point) : whole;
}

} // namespace

QString FormatNumber(double value, const QString& pattern)
{
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString wholeFormat = point < 0 ? pattern : pattern.left(point);
    const int places = point < 0 ? 0 : int(pattern.size() - point - 1);
    const int shownDigits = int(wholeFormat.count(QLatin1Char('0')));

    const QString digits = roundedDigits(std::abs(value), places);
    QString whole = digits.section(QLatin1Char('.'), 0, 0);
    if (whole == QLatin1String("0") && shownDigits == 0)
        whole.clear();
    // Padding comes before grouping, so that padded zeros are grouped too: 5 under "0,000" becomes
    // "0005", then "0,005".
    whole = whole.rightJustified(shownDigits, QLatin1Char('0'));
    if (wholeFormat.contains(QLatin1Char(','))) {
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    }
    QString text = places > 0 ? whole + QLatin1Char('.') + digits.section(QLatin1Char('.'), 1) : whole;
    // Looks at the rounded text, not the value, so -0.004 under "0.00" shows "0.00" without a
    // minus.
    const bool nonZero = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit() && c != u'0'; });
    if (value < 0 && nonZero)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString EveryDigit(double value)
{
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // Keeps a comma from landing right after the minus: "-123" stays as it is.
    const qsizetype first = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (qsizetype i = (point < 0 ? text.size() : point) - 3; i > first; i -= 3)
        text.insert(i, QLatin1Char(','));
    return text;
}
