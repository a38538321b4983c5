/*
 * Turns what is written into a cell into a SpreadStored, and that back into the texts for editing,
 * showing and reading. Numeric kinds pass through numberOf() and number(), which take the held
 * number or parse a held text and round it, then through fixed() or grouped(); other kinds work on
 * the text. Rounding happens on the write and again on the read with the style given then, so 1.25
 * stored with two decimals reads as 1.3 under a style with one. SpreadStored::toText() knows no
 * style and uses the decimals kept with the number.
 */
#include "widgets/grid/SpreadText.h"

#include "platform/Variant.h"

#include <cmath>

namespace SpreadText {

namespace {

QString withoutTrailingZeros(QString text)
{
    // Without a point the zeros are part of the whole number: "100" must not become "1". With one,
    // "10.50" gives "10.5", and "3.00" gives "3." and then "3".
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString grouped(const SpreadCellStyle& style, double value)
{
    // The sign is put on last, in front of the currency sign, so the digits are made from the
    // absolute value. The value comes in rounded: -0.004 at two decimals is already -0.0, which is
    // not below 0 and gets no minus.
    QString digits = fixed(std::fabs(value), decimalsOf(style));
    const bool negative = value < 0;
    qsizetype point = digits.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = digits.size();
    else
        digits[point] = style.decimalChar;
    if (style.separator) {
        // Works from the point to the left, so an insertion never shifts the places still to come:
        // "1234567.80" has its point at 7 and gets separators at 4 and 1, giving "1,234,567.80".
        // Stopping at 0 keeps "123456" from starting with one.
        for (qsizetype at = point - 3; at > 0; at -= 3)
            digits.insert(at, style.separatorChar);
    }
    if (style.money)
        digits.prepend(style.currencyChar);
    if (negative)
        digits.prepend(QLatin1Char('-'));
    if (style.kind == SpreadCellKind::Percent)
        digits.append(QLatin1Char('%'));
    return digits;
}

QString digitsOnly(const QString& text)
{
    QString digits;
    for (QChar c : text) {
        // isDigit() accepts decimal digits of any script, so full-width digits are kept as they
        // stand.
        if (c.isDigit())
            digits.append(c);
    }
    return digits;
}

double rounded(double value, int decimals)
{
    // The usual scales from a table: a grid filled from a file rounds every number.
    static constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    // decimalsOf() goes up to 14, so 11 to 14 decimals take the std::pow() branch. Halves round
    // away from zero: 0.125 at two decimals gives 0.13.
    const double scale = decimals >= 0 && decimals <= 10 ? kScales[decimals] : std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

}

QString fixed(double value, int decimals)
{
    return QString::number(value == 0 ? 0.0 : value, 'f', decimals); // never "-0"
}

NumberUnit unitOf(const SpreadCellStyle& style)
{
    // a money cell reads the yen unit it declares (円/㎡ for a price per ㎡), else yen
    if (style.money)
        return NumberUnits::isYen(style.unit) ? style.unit : NumberUnit::Yen;
    return style.kind == SpreadCellKind::Percent ? NumberUnit::Percent : style.unit;
}

NumberRange rangeOf(const SpreadCellStyle& style)
{
    return {style.minimum, style.maximum, decimalsOf(style), unitOf(style), style.usual};
}

bool numberOf(const SpreadStored& stored, double& value)
{
    if (!stored.isNumber())
        return NumberEntry::number(stored.text, value);
    value = stored.number;
    return true;
}

bool number(const SpreadCellStyle& style, const SpreadStored& stored, double& value)
{
    if (!numberOf(stored, value))
        return false;
    value = rounded(value, decimalsOf(style));
    return true;
}

SpreadStored stored(const SpreadCellStyle& style, const QString& written)
{
    if (isNumericKind(style.kind)) {
        double v = 0;
        // A text that cannot be read gives an empty cell, which differs from a held 0: its
        // decimals stay -1, so isNumber() is false.
        return NumberEntry::number(written, v, unitOf(style)) ? stored(style, v) : SpreadStored{};
    }
    if (style.kind == SpreadCellKind::Check) {
        const QString t = written.trimmed();
        double v = 0;
        const bool ticked = t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                            || (NumberEntry::number(t, v) && v != 0);
        return {ticked ? QStringLiteral("1") : QStringLiteral("0")};
    }
    return {written};
}

SpreadStored stored(const SpreadCellStyle& style, double written)
{
    // The text overload comes back to this one only for numeric kinds, so the two cannot call each
    // other without end.
    if (!isNumericKind(style.kind))
        return stored(style, Variant(written).toString());
    const int decimals = decimalsOf(style);
    const double v = rounded(written, decimals);
    // decimalsOf() is never negative, and that alone marks the result as a number; its text stays
    // empty.
    return {QString(), v == 0 ? 0.0 : v, decimals}; // never -0
}

SpreadStored stored(const SpreadCellStyle& style, const SpreadWritten& written)
{
    if (const QStringView* text = std::get_if<QStringView>(&written))
        return stored(style, text->toString());
    return stored(style, std::get<double>(written));
}

QString edit(const SpreadCellStyle& style, const SpreadStored& stored)
{
    if (style.kind == SpreadCellKind::Button)
        return style.caption;
    if (isNumericKind(style.kind)) {
        double v = 0;
        return number(style, stored, v) ? fixed(v, decimalsOf(style)) : QString();
    }
    // Anything but exactly "1" reads as unticked, also a held number, whose text is empty.
    if (style.kind == SpreadCellKind::Check)
        return stored.text == QLatin1String("1") ? stored.text : QStringLiteral("0");
    return stored.toText();
}

QString display(const SpreadCellStyle& style, const SpreadStored& stored)
{
    if (isNumericKind(style.kind)) {
        double v = 0;
        return number(style, stored, v) ? grouped(style, v) : QString();
    }
    if (style.kind == SpreadCellKind::Button)
        return style.caption;
    // The caption does not tell the state; edit() and value() give it as "1" or "0".
    if (style.kind == SpreadCellKind::Check)
        return style.caption;
    const QString text = stored.toText();
    if (style.kind == SpreadCellKind::Edit && style.password)
        return QString(text.size(), QLatin1Char('*'));
    return text;
}

QString value(const SpreadCellStyle& style, const SpreadStored& stored)
{
    switch (style.kind) {
    case SpreadCellKind::Date:
    // "2024/01/05" gives "20240105".
    case SpreadCellKind::Time: return digitsOnly(stored.toText());
    case SpreadCellKind::Button:
    case SpreadCellKind::Check: return edit(style, stored);
    default: break;
    }
    if (isNumericKind(style.kind)) {
        double v = 0;
        return number(style, stored, v) ? withoutTrailingZeros(fixed(v, decimalsOf(style))) : QString();
    }
    return stored.toText();
}

QString cased(SpreadCharCase charCase, const QString& typed)
{
    switch (charCase) {
    case SpreadCharCase::Lower: return typed.toLower();
    case SpreadCharCase::Upper: return typed.toUpper();
    default: return typed;
    }
}

}

QString SpreadStored::toText() const
{
    return isNumber() ? SpreadText::fixed(number, decimals) : text;
}
