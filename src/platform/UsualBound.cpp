/*
 * Judges whether a number lies between a lower and an upper limit, words the Japanese remark for
 * one that does not, and reads the limits from a table's word. The remark begins with the same
 * test callers can ask for, so the two agree. A missing limit is an infinity, which the wording
 * leaves out.
 */
#include "platform/UsualBound.h"

#include <QStringList>

#include <cmath>

bool UsualBound::holds(double value) const
{
    if (value == 0 && zeroPassedOver)
        return false;
    return (lowInclusive ? value >= low : value > low) && (highInclusive ? value <= high : value < high);
}

QString UsualBound::said(double value) const
{
    if (holds(value))
        return {};
    if (value == 0 && zeroPassedOver)
        return QStringLiteral("0 はこの補正を行わない（100 と同じ）として計算します。");
    return QStringLiteral("通常は %1の値です。入力した値で計算します。").arg(bounds());
}

QString UsualBound::bounds() const
{
    QStringList words;
    if (std::isfinite(low))
        words << QString::number(low) + (lowInclusive ? QStringLiteral(" 以上") : QStringLiteral(" より大きい"));
    if (std::isfinite(high))
        words << QString::number(high) + (highInclusive ? QStringLiteral(" 以下") : QStringLiteral(" 未満"));
    return words.join(u' ');
}

bool UsualBound::parse(const QString& word, UsualBound& usual)
{
    UsualBound read;
    if (word != QLatin1String("-")) {
        for (const QString& bound : word.split(u',')) {
            const bool below = bound.startsWith(u'<'), above = bound.startsWith(u'>');
            const bool inclusive = bound.mid(1, 1) == QLatin1String("=");
            bool ok = false;
            const double value = bound.mid(inclusive ? 2 : 1).toDouble(&ok);
            if (!ok || below == above)
                return false;
            (below ? read.high : read.low) = value;
            (below ? read.highInclusive : read.lowInclusive) = inclusive;
        }
    }
    // Assigned whole at the end: a refused word leaves the caller's value as it was, and an
    // accepted one also sets zeroPassedOver back to false.
    usual = read;
    return true;
}
