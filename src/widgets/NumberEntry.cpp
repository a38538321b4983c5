#include "widgets/NumberEntry.h"

#include "widgets/InputNote.h"

#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include <algorithm>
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

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The length of a unit's word that ends the text ("41000円", "12.5 ㎡"), the longest there is, and
// the unit it names; 0 when none ends it.
qsizetype unitWordAtEnd(QStringView text, NumberUnit& named)
{
    if (text.isEmpty() || isDigit(asciiOf(text.back())))
        return 0;
    for (qsizetype k = std::min<qsizetype>(text.size(), 5); k > 0; --k) {
        named = NumberUnits::ofWritten(text.last(k).toString());
        if (named != NumberUnit::Count)
            return k;
    }
    return 0;
}

// The parts of a number written as "[sign][¥]digits[.places][%]" (or a backslash for ¥), or with a
// unit's word after it, commas only between groups of three digits; nothing when the text is of
// another form.
struct Written {
    bool minus = false;
    bool yen = false;
    bool percent = false;
    NumberUnit named = NumberUnit::Count; // the unit of a word after the number
    QString whole;  // without commas
    QString places; // without trailing zeros
};

std::optional<Written> written(QStringView text)
{
    qsizetype i = 0, end = text.size();
    const auto at = [&text](qsizetype k) { return asciiOf(text[k]); };
    while (i < end && at(i).isSpace())
        ++i;
    while (end > i && at(end - 1).isSpace())
        --end;
    Written w;
    if (const qsizetype word = unitWordAtEnd(text.sliced(i, end - i), w.named)) {
        end -= word;
        while (end > i && at(end - 1).isSpace())
            --end;
    }
    if (i < end && (at(i) == u'+' || at(i) == u'-'))
        w.minus = at(i++) == u'-';
    if (i < end && (at(i) == QChar(0x00A5) || at(i) == u'\\')) {
        w.yen = true;
        ++i;
    }
    if (end > i && at(end - 1) == u'%') {
        w.percent = true;
        --end;
    }
    // the whole part: plain digits, or groups of three after a first group of one to three not led by 0
    int group = 0;
    bool grouped = false;
    for (; i < end; ++i) {
        const QChar c = at(i);
        if (isDigit(c)) {
            w.whole.append(c);
            ++group;
        } else if (c == u',') {
            if (grouped ? group != 3 : (group < 1 || group > 3 || w.whole.front() == u'0'))
                return std::nullopt;
            grouped = true;
            group = 0;
        } else {
            break;
        }
    }
    if (grouped && group != 3)
        return std::nullopt;
    if (i < end && at(i) == u'.') {
        for (++i; i < end && isDigit(at(i)); ++i)
            w.places.append(at(i));
    }
    if (i != end || (w.whole.isEmpty() && w.places.isEmpty()))
        return std::nullopt;
    while (w.places.endsWith(QLatin1Char('0')))
        w.places.chop(1);
    return w;
}

// Whether the unit takes the signs written: "¥" for yen, "%" for a percent or a fraction, a unit's
// word for that unit.
bool takes(NumberUnit unit, const Written& w)
{
    return (!w.yen || NumberUnits::isYen(unit)) && (!w.percent || NumberUnits::takesPercent(unit))
           && (w.named == NumberUnit::Count || w.named == unit);
}

// The number in the unit: a fraction written with "%" is its hundredth ("5%" is 0.05).
Written inUnit(NumberUnit unit, Written w)
{
    if (unit != NumberUnit::Fraction || !w.percent)
        return w;
    while (w.whole.size() < 2)
        w.whole.prepend(QLatin1Char('0'));
    w.places.prepend(w.whole.right(2));
    w.whole.chop(2);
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

// A plain ASCII number ("-1234.5"), as the program writes most of them: read without folding or
// taking it apart. False for any other text, which the whole rule then reads.
bool plainNumber(QStringView text, double& value)
{
    const qsizetype n = text.size();
    qsizetype i = n > 0 && (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
    bool digit = false, point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isDigit(c))
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    bool ok = false;
    const double v = digit ? text.toDouble(&ok) + 0.0 : 0.0; // never -0
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace

bool number(const QString& text, double& value, NumberUnit unit)
{
    if (plainNumber(text, value))
        return true;
    const std::optional<Written> w = written(text);
    const std::optional<double> v = w && takes(unit, *w) ? valueOf(inUnit(unit, *w)) : std::nullopt;
    if (v)
        value = *v;
    return v.has_value();
}

Reading read(const QString& typed, const NumberRange& range)
{
    if (ascii(typed).trimmed().isEmpty())
        return {};
    std::optional<Written> w = written(typed);
    if (!w || !takes(range.unit, *w))
        return {Reading::Refused};
    w = inUnit(range.unit, *w);
    if ((w->minus && range.minimum >= 0) || w->places.size() > range.decimals)
        return {Reading::Refused};
    const std::optional<double> value = valueOf(*w);
    if (!value || *value < range.minimum || *value > range.maximum)
        return {Reading::Refused};
    return {Reading::Number, *value};
}

namespace {

// What is wrong with a text of the number's form the range refuses: commas out of place, more
// whole digits than the range's bound has, more places than it keeps, or a value past the range.
QString whatIsWrong(const NumberRange& range, const QString& text)
{
    std::optional<Written> w = written(text);
    if (!w) {
        if (text.contains(u',') && written(QString(text).remove(u',')))
            return QStringLiteral("「,」は3桁ごとの区切りにだけ使えます。");
        if (written(QString(text).remove(u' ')))
            return QStringLiteral("数字の間に空白は入力できません。");
        return QString();
    }
    w = inUnit(range.unit, *w);
    const QString whole = QString(w->whole).remove(QRegularExpression(QStringLiteral("^0+")));
    const double largest = std::floor(std::max(std::abs(range.minimum), std::abs(range.maximum)));
    const int digits = int(QString::number(largest, 'f', 0).size());
    if (whole.size() > digits)
        return QStringLiteral("桁数が多すぎます（整数は %1 桁まで）。").arg(digits);
    if (w->places.size() > range.decimals)
        return range.decimals == 0 ? QStringLiteral("小数は入力できません。")
                                   : QStringLiteral("小数は %1 桁までです。").arg(range.decimals);
    return QStringLiteral("範囲を超えています。");
}

} // namespace

QString refusal(const NumberRange& range, const QString& refused)
{
    const QString from = QString::number(range.minimum, 'f', range.decimals);
    const QString to = QString::number(range.maximum, 'f', range.decimals);
    const QString unit = NumberUnits::name(range.unit);
    QStringList about;
    if (!unit.isEmpty())
        about << QStringLiteral("単位：") + unit;
    if (range.decimals > 0)
        about << QStringLiteral("小数 %1 桁まで").arg(range.decimals);
    const QString within = QStringLiteral("入力できるのは %1～%2 の%3%4です。")
                               .arg(from, to, range.decimals == 0 ? QStringLiteral("整数") : QStringLiteral("数値"),
                                    about.isEmpty() ? QString() : QStringLiteral("（%1）").arg(about.join(u'、')));
    static const QRegularExpression other(QStringLiteral(R"([^0-9+\-., %\x{00A5}\\])"));
    QString text = ascii(refused).trimmed();
    NumberUnit named = NumberUnit::Count;
    if (const qsizetype word = unitWordAtEnd(text, named)) {
        if (named != range.unit)
            return QStringLiteral("「%1」はこの欄の単位ではありません。").arg(text.right(word)) + within;
        text.chop(word);
    }
    if (text.contains(other))
        return QStringLiteral("数値以外の文字は入力できません。") + within;
    // a sign, a point or a unit's sign alone says the same in every box
    if (!std::any_of(text.cbegin(), text.cend(), isDigit))
        return QStringLiteral("数字がありません。") + within;
    if (!NumberUnits::isYen(range.unit) && (text.contains(QChar(0x00A5)) || text.contains(u'\\')))
        return QStringLiteral("「￥」は円の欄にだけ入力できます。") + within;
    if (!NumberUnits::takesPercent(range.unit) && text.contains(u'%'))
        return QStringLiteral("「％」はパーセントか割合の欄にだけ入力できます。") + within;
    if (range.minimum >= 0 && text.contains(QLatin1Char('-')))
        return QStringLiteral("マイナスの値は入力できません。") + within;
    return whatIsWrong(range, text) + within;
}

void refuse(QWidget* input, const NumberRange& range, const QString& refused)
{
    refuse(input, input->rect(), range, refused);
}

void refuse(QWidget* owner, const QRect& area, const NumberRange& range, const QString& refused)
{
    InputNote::show(owner, area, refusal(range, refused));
}

void remark(QWidget* owner, const QRect& area, const NumberRange& range, double taken)
{
    if (!range.usual.holds(taken))
        InputNote::show(owner, area, range.usual.said(taken));
}

} // namespace NumberEntry

QValidator::State NumberEntryValidator::validate(QString& input, int&) const
{
    input = NumberEntry::ascii(input);
    return NumberEntry::read(input, m_range).verdict == NumberEntry::Reading::Refused ? Intermediate : Acceptable;
}
