#include "platform/Val.h"

#include "platform/VbError.h"

#include <QString>

#include <algorithm>
#include <charconv>

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool isVbBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

bool isWideBlank(QChar c) { return isVbBlank(c) || c == QChar(0x3000); }

bool isAsciiSpace(QChar c) { return c == QLatin1Char(' ') || (c >= QLatin1Char('\t') && c <= QLatin1Char('\r')); }

// An ASCII number that std::from_chars reads as the general parser does, which takes the
// rest (out of range) as it always did.
double asciiNumber(QStringView number)
{
    char text[64];
    if (number.startsWith(QLatin1Char('+')))
        number = number.sliced(1);
    if (number.size() <= qsizetype(sizeof text)) {
        std::transform(number.begin(), number.end(), text, [](QChar c) { return char(c.unicode()); });
        double value = 0;
        const auto [end, error] = std::from_chars(text, text + number.size(), value);
        if (error == std::errc() && end == text + number.size())
            return value;
    }
    return number.toDouble();
}

enum class Exponent { None, E, EorD };

// Powers of ten that a double holds exactly.
constexpr double kTens[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Up to 15 digits with at most one point among them, the common number, read in one pass as
// decimalAt reads it; false for any other text.
bool plainDecimal(QStringView text, double& out)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 16)
        return false;
    qint64 mantissa = 0;
    qsizetype point = -1; // characters before the point
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned digit = unsigned(text[i].unicode()) - u'0';
        if (digit <= 9)
            mantissa = mantissa * 10 + digit;
        else if (text[i] == QLatin1Char('.') && point < 0)
            point = i;
        else
            return false;
    }
    const qsizetype digits = point < 0 ? n : n - 1;
    if (digits == 0 || digits > 15)
        return false;
    out = double(mantissa) / kTens[point < 0 ? 0 : digits - point];
    return true;
}

// The decimal number at the start of a text without blanks.
double decimalAt(QStringView text, Exponent exponent)
{
    const qsizetype n = text.size();
    const auto digitAt = [&](qsizetype k) { return k < n && isDigit(text[k]); };
    qsizetype i = 0;
    const bool negative = i < n && text[i] == QLatin1Char('-');
    if (negative || (i < n && text[i] == QLatin1Char('+')))
        ++i;
    qint64 mantissa = 0; // all digits, the decimals included
    qsizetype digits = 0;
    qsizetype decimals = 0;
    for (; digitAt(i); ++i, ++digits)
        mantissa = digits < 18 ? mantissa * 10 + (text[i].unicode() - '0') : mantissa;
    if (i < n && text[i] == QLatin1Char('.')) {
        for (++i; digitAt(i); ++i, ++digits, ++decimals)
            mantissa = digits < 18 ? mantissa * 10 + (text[i].unicode() - '0') : mantissa;
    }
    if (digits == 0)
        return 0;
    qsizetype end = i;
    const QChar mark = i < n ? text[i].toUpper() : QChar();
    const bool d = mark == QLatin1Char('D');
    if ((mark == QLatin1Char('E') && exponent != Exponent::None) || (d && exponent == Exponent::EorD)) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        if (digitAt(j)) {
            while (digitAt(j))
                ++j;
            end = j;
        }
    }
    // Up to 15 digits and no exponent: the digits and the power of ten are exact, so one
    // division rounds as the general parser does.
    if (end == i && digits <= 15) {
        const double value = double(mantissa) / kTens[decimals];
        return negative ? -value : value;
    }
    if (d && end > i) {
        QString e = text.first(end).toString();
        e[i] = QLatin1Char('E');
        return asciiNumber(e);
    }
    return asciiNumber(text.first(end));
}

// The text with every blank taken out; the text itself when it has none.
template <typename Blank>
QStringView compact(QStringView text, QString& buffer, Blank isBlank)
{
    if (std::none_of(text.begin(), text.end(), isBlank))
        return text;
    buffer.reserve(text.size());
    for (const QChar c : text) {
        if (!isBlank(c))
            buffer += c;
    }
    return buffer;
}

// The value of a digit in base 8 or 16; -1 for a character that is no such digit.
int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    const char16_t lower = u | 0x20;
    const int d = u >= '0' && u <= '9' ? u - '0' : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
    return d < base ? d : -1;
}

// "&H" or "&O" and the digits after it, typed as VB types the value by its size.
double radixNumber(QStringView text)
{
    const int base = text[1].toUpper() == QLatin1Char('H') ? 16 : 8;
    quint64 value = 0;
    for (qsizetype i = 2; i < text.size(); ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0)
            break;
        value = value * base + quint64(d);
        if (value > 0xFFFFFFFFull)
            throw VbError(VbError::Overflow);
    }
    if (value <= 0xFFFF)
        return double(std::int16_t(quint16(value)));
    return double(std::int32_t(quint32(value)));
}

} // namespace

double Val(QStringView text)
{
    QString buffer;
    const QStringView number = compact(text, buffer, isVbBlank);
    if (number.size() >= 2 && number[0] == QLatin1Char('&')) {
        const QChar radix = number[1].toUpper();
        if (radix == QLatin1Char('H') || radix == QLatin1Char('O'))
            return radixNumber(number);
        return 0;
    }
    return decimalAt(number, Exponent::EorD);
}

double ValDecimal(QStringView text)
{
    if (double value = 0; plainDecimal(text, value))
        return value;
    QString buffer;
    return decimalAt(compact(text, buffer, isWideBlank), Exponent::E);
}

double ValLeading(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isAsciiSpace(text[i]))
        ++i;
    return decimalAt(text.sliced(i), Exponent::None);
}

double ValDigits(QStringView text)
{
    qsizetype n = 0;
    while (n < text.size() && isDigit(text[n]))
        ++n;
    return decimalAt(text.first(n), Exponent::None);
}
