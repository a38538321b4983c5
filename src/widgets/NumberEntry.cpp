#include "widgets/NumberEntry.h"

#include "widgets/InputNote.h"

#include <QRect>
#include <QRegularExpression>
#include <QWidget>

namespace NumberEntry {

namespace {

QChar asciiOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19)
        return QLatin1Char(char('0' + (u - 0xFF10)));
    switch (u) {
    case 0xFF0D: // －
    case 0x2212: // −
    case 0x30FC: // ー, as the input method writes a minus
        return QLatin1Char('-');
    case 0xFF0B: return QLatin1Char('+');
    case 0xFF0E: // ．
    case 0x3002: // 。
        return QLatin1Char('.');
    case 0xFF0C: // ，
    case 0x3001: // 、
        return QLatin1Char(',');
    case 0x3000: return QLatin1Char(' ');
    case 0xFFE5: return QChar(0x00A5); // ￥
    case 0xFF05: return QLatin1Char('%');
    default: return c;
    }
}

} // namespace

QString ascii(const QString& typed)
{
    QString text = typed;
    for (QChar& c : text)
        c = asciiOf(c);
    return text;
}

Reading read(const QString& typed, const NumberRange& range)
{
    static const QRegularExpression form(QStringLiteral(R"(^([+-]?)[\x{00A5}\\]?([0-9,]*)(?:\.([0-9]*))?%?$)"));
    const QString text = ascii(typed).trimmed();
    if (text.isEmpty())
        return {};
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {Reading::Refused};
    QString whole = m.captured(2).remove(QLatin1Char(','));
    QString places = m.captured(3);
    const bool minus = m.captured(1) == QLatin1String("-");
    if ((whole.isEmpty() && places.isEmpty()) || (minus && range.minimum >= 0))
        return {Reading::Refused};
    while (places.endsWith(QLatin1Char('0')))
        places.chop(1);
    if (places.size() > range.decimals)
        return {Reading::Refused};
    const QString plain = m.captured(1) + (whole.isEmpty() ? QStringLiteral("0") : whole)
                          + (places.isEmpty() ? QString() : QLatin1Char('.') + places);
    const double value = plain.toDouble() + 0.0; // never -0
    if (value < range.minimum || value > range.maximum)
        return {Reading::Refused};
    return {Reading::Number, value};
}

QString refusal(const NumberRange& range, const QString& refused)
{
    const QString from = QString::number(range.minimum, 'f', range.decimals);
    const QString to = QString::number(range.maximum, 'f', range.decimals);
    const QString within = range.decimals == 0
                               ? QStringLiteral("入力できるのは %1～%2 の整数です。").arg(from, to)
                               : QStringLiteral("入力できるのは %1～%2 の数値（小数 %3 桁まで）です。")
                                     .arg(from, to)
                                     .arg(range.decimals);
    static const QRegularExpression other(QStringLiteral(R"([^0-9+\-., %\x{00A5}\\])"));
    const QString text = ascii(refused);
    if (text.contains(other))
        return QStringLiteral("数値以外の文字は入力できません。") + within;
    if (range.minimum >= 0 && text.contains(QLatin1Char('-')))
        return QStringLiteral("マイナスの値は入力できません。") + within;
    return within;
}

void refuse(QWidget* input, const NumberRange& range, const QString& refused)
{
    refuse(input, input->rect(), range, refused);
}

void refuse(QWidget* owner, const QRect& area, const NumberRange& range, const QString& refused)
{
    InputNote::show(owner, area, refusal(range, refused));
}

} // namespace NumberEntry

QValidator::State NumberEntryValidator::validate(QString& input, int&) const
{
    input = NumberEntry::ascii(input);
    return NumberEntry::read(input, m_range).verdict == NumberEntry::Reading::Refused ? Intermediate : Acceptable;
}
