#include "widgets/NumberEntry.h"

#include "widgets/InputNote.h"

#include <QRect>
#include <QRegularExpression>
#include <QWidget>

#include <cmath>
#include <optional>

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

namespace {

// The parts of a number written as "[sign][¥]digits[.places][%]" (or a backslash for ¥), commas only between
// groups of three digits; nothing when the text is of another form.
struct Written {
    bool minus = false;
    QString whole;
    QString places; // without trailing zeros
};

std::optional<Written> written(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^([+-]?)[\x{00A5}\\]?([1-9][0-9]{0,2}(?:,[0-9]{3})+|[0-9]*)(?:\.([0-9]*))?%?$)"));
    const QRegularExpressionMatch m = form.match(ascii(text).trimmed());
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return std::nullopt;
    Written w{m.captured(1) == QLatin1String("-"), m.captured(2).remove(QLatin1Char(',')), m.captured(3)};
    while (w.places.endsWith(QLatin1Char('0')))
        w.places.chop(1);
    return w;
}

// The value, or nothing for one past what a double holds.
std::optional<double> valueOf(const Written& w)
{
    const QString plain = (w.minus ? QStringLiteral("-") : QString()) + (w.whole.isEmpty() ? QStringLiteral("0") : w.whole)
                          + (w.places.isEmpty() ? QString() : QLatin1Char('.') + w.places);
    bool ok = false;
    const double value = plain.toDouble(&ok) + 0.0; // never -0
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

} // namespace

bool number(const QString& text, double& value)
{
    const std::optional<Written> w = written(text);
    const std::optional<double> v = w ? valueOf(*w) : std::nullopt;
    if (v)
        value = *v;
    return v.has_value();
}

Reading read(const QString& typed, const NumberRange& range)
{
    if (ascii(typed).trimmed().isEmpty())
        return {};
    const std::optional<Written> w = written(typed);
    if (!w || (w->minus && range.minimum >= 0) || w->places.size() > range.decimals)
        return {Reading::Refused};
    const std::optional<double> value = valueOf(*w);
    if (!value || *value < range.minimum || *value > range.maximum)
        return {Reading::Refused};
    return {Reading::Number, *value};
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
