#include "platform/Variant.h"

#include "platform/VbError.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cstring>
#include <cmath>
#include <optional>
#include <limits>

namespace {
const QRegularExpression& numberPattern()
{
    // The groups are sign, whole digits, decimals and exponent. Digits may be missing on both
    // sides of the point, so a blank text matches too and callers must check groups 2 and 3.
    // Commas are not held to groups of three: "1,2,3" is 123.
    static const QRegularExpression re(
        QStringLiteral("^\\s*([+-]?)\\s*((?:\\d[\\d,]*)?)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?\\s*$"));
    return re;
}

const QDate& epoch()
{
    static const QDate d(1899, 12, 30);
    return d;
}

// Whole numbers the classic way: a fraction goes to the nearest whole number, a half to even.
double roundEven(double d)
{
    return std::nearbyint(d); // the default rounding mode is to nearest, ties to even
}

template <typename T>
T toIntegral(double d)
{
    if (!std::isfinite(d))
        throw VbError(VbError::Overflow);
    // Rounded before the range check, so for 16 bits 32767.4 fits and 32767.5, which goes to
    // 32768, overflows. The limits of T must be exact as doubles, which holds up to 32 bits.
    const double r = roundEven(d);
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        throw VbError(VbError::Overflow);
    return T(r);
}

// Decimal text to ten-thousandths, half to even at the fifth decimal; no exponent allowed.
bool parseCurrencyText(const QString& text, Currency& out)
{
    const auto m = numberPattern().match(text);
    // Text with an exponent is left to the caller, which reads it as a double.
    if (!m.hasMatch() || !m.captured(4).isEmpty())
        return false;
    QString whole = m.captured(2);
    whole.remove(QLatin1Char(','));
    const QString frac = m.captured(3);
    if (whole.isEmpty() && frac.isEmpty())
        return false;
    __int128 n = 0;
    for (QChar c : whole) {
        n = n * 10 + c.digitValue();
        // Checked at each digit, so neither the next step nor the scaling below can overflow 128
        // bits, however long the text is.
        if (n > (__int128(1) << 80))
            throw VbError(VbError::Overflow);
    }
    int digits[5] = {};
    for (int i = 0; i < 4 && i < frac.size(); ++i)
        digits[i] = frac[i].digitValue();
    // The first four decimals, padded with zeros, complete the scaled number: "1.5" gives 10000 +
    // 5000 = 15000.
    __int128 raw = n * Currency::Scale + digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    if (frac.size() > 4) {
        const int next = frac[4].digitValue();
        bool beyond = false;
        for (int i = 5; i < frac.size(); ++i)
            beyond = beyond || frac[i] != QLatin1Char('0');
        // An exact half goes to the even neighbour: "0.00005" stays 0 and "0.00015" goes from 1 to
        // 2. A nonzero digit further on makes it more than a half, so "0.000051" becomes 1.
        if (next > 5 || (next == 5 && (beyond || (raw & 1))))
            ++raw;
    }
    if (m.captured(1) == QLatin1String("-"))
        raw = -raw;
    // Checked with the sign applied, since the negative range reaches one step further than the
    // positive.
    if (raw > std::numeric_limits<std::int64_t>::max() || raw < std::numeric_limits<std::int64_t>::min())
        throw VbError(VbError::Overflow);
    out = Currency::fromRaw(std::int64_t(raw));
    return true;
}

bool parseDateText(const QString& text, double& serial)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return false;
    // A time or seconds part left out is an empty capture, which reads as 0, so a date alone means
    // midnight.
    const int h = m.captured(4).toInt(), mi = m.captured(5).toInt(), s = m.captured(6).toInt();
    if (h > 23 || mi > 59 || s > 59)
        return false;
    serial = double(epoch().daysTo(date)) + (h * 3600 + mi * 60 + s) / 86400.0;
    return true;
}

// A serial day of the date range 100/01/01 to 9999/12/31; any other number overflows.
double checkedDate(double serial)
{
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
    if (!(serial >= Variant::FirstDate && serial < Variant::EndDate))
        throw VbError(VbError::Overflow);
    return serial;
}

QString formatDate(double serial)
{
    checkedDate(serial);
    // floor, not truncation, keeps the time positive before the epoch: -0.75 is day -1 at 06:00,
    // matching what parseDateText builds.
    const double day = std::floor(serial);
    const QDate date = epoch().addDays(qint64(day));
    QString text = date.toString(QStringLiteral("yyyy/MM/dd"));
    const int secs = int(std::lround((serial - day) * 86400.0));
    if (secs > 0)
        text += QStringLiteral(" %1:%2:%3")
                    .arg(secs / 3600)
                    .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
                    .arg(secs % 60, 2, 10, QLatin1Char('0'));
    return text;
}

QString formatSignificant(double d, int digits)
{
    char text[kNumberChars];
    return QString::fromLatin1(text, formatVbNumber(d, digits, text));
}
}

qsizetype formatVbNumber(double value, int digits, char* out)
{
    // Where printf's "%.*G" writes a fixed number of at most `digits` significant digits, it is
    // the shortest fixed form that reads back as the value: no digit is rounded.
    const auto [end, error] = std::to_chars(out, out + kNumberChars, value, std::chars_format::fixed);
    // A value too long for the buffer in fixed form fails here and takes the printf route. Zero
    // goes there too, as it has no nonzero digit for the search below to find.
    if (error == std::errc() && value != 0 && std::isfinite(value)) {
        const char* first = std::find_if(out, end, [](char c) { return c >= '1' && c <= '9'; });
        const char* point = std::find(out, end, '.');
        const qsizetype significant = (end - first) - (first < point && point < end ? 1 : 0);
        // The power of ten of the first nonzero digit, which decides between fixed and E form as
        // %G does: 123.45 gives 3 - 0 - 1 = 2, and 0.05 gives 1 - 3 = -2.
        const qsizetype exponent = first < point ? point - first - 1 : point - first;
        if (significant <= digits && exponent >= -4 && exponent < digits)
            return end - out;
    }
    // printf's rules in full, "-0" as "0".
    QByteArray text = QString::asprintf("%.*G", digits, value).toLatin1();
    if (text == "-0")
        text = "0";
    // The result has no terminating zero, so callers must use the returned length.
    const qsizetype size = std::min<qsizetype>(text.size(), kNumberChars);
    std::memcpy(out, text.constData(), size_t(size));
    return size;
}

namespace {

// A text as a number, as VB converts one: none for a text that is no number; for a number
// written past the double range ("1e999") an infinity of its sign.
std::optional<double> readVbNumber(const QString& text)
{
    const auto m = numberPattern().match(text);
    // The pattern alone would let ".", "+" and blank text through, so at least one digit is
    // required here.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    // Rebuilt from the captures because from_chars takes neither blanks nor commas: "- 1,234.5e2"
    // becomes "-1234.5e2".
    QString plain = m.captured(1) + m.captured(2).remove(QLatin1Char(','));
    if (m.capturedLength(3) > 0 || text.contains(QLatin1Char('.')))
        plain += QLatin1Char('.') + m.captured(3);
    if (!m.captured(4).isEmpty())
        plain += QLatin1Char('e') + m.captured(4);
    const QByteArray digits = plain.toLatin1();
    // from_chars does not accept a leading plus sign.
    const char* first = digits.constData() + (digits.startsWith('+') ? 1 : 0);
    double value = 0;
    if (std::from_chars(first, digits.constData() + digits.size(), value).ec == std::errc::result_out_of_range) {
        // past the range: an infinity when the number is large, 0 when it is small
        const QString whole = m.captured(2).remove(QLatin1Char(',')).remove(QRegularExpression(QStringLiteral("^0+")));
        // Whole digits without leading zeros plus the exponent tell the size: "1e999" gives 1 +
        // 999, too large, and "0.1e-999" gives 0 - 999, too small.
        const bool large = whole.size() + m.captured(4).toLongLong() > 0;
        value = large ? (m.captured(1) == QLatin1String("-") ? -HUGE_VAL : HUGE_VAL) : 0.0;
    }
    return value;
}

} // namespace

bool parseVbNumber(const QString& text, double& out)
{
    const std::optional<double> value = readVbNumber(text);
    if (!value || !std::isfinite(*value))
        return false;
    out = *value;
    return true;
}

bool Variant::isNumber() const
{
    switch (type()) {
    case Type::Boolean: case Type::Byte: case Type::Integer: case Type::Long:
    case Type::Single: case Type::Double: case Type::Currency: case Type::Date:
        return true;
    default:
        return false;
    }
}

bool Variant::isNumeric() const
{
    // Empty counts as numeric because it converts to 0. A Date does not, although isNumber
    // includes it.
    if (isEmpty())
        return true;
    if (isString()) {
        double d;
        return parseVbNumber(m_data.text, d);
    }
    return isNumber() && type() != Type::Date;
}

double Variant::toDouble() const
{
    switch (type()) {
    case Type::Empty: return 0;
    case Type::Null: throw VbError(VbError::InvalidUseOfNull);
    case Type::Boolean: return m_data.boolean ? -1 : 0;
    case Type::Byte: return m_data.byte;
    case Type::Integer: return m_data.integer;
    case Type::Long: return m_data.longValue;
    case Type::Single: return m_data.single;
    case Type::Double: return m_data.number;
    case Type::Currency: return m_data.currency.toDouble();
    case Type::Date: return m_data.date.serial;
    case Type::String: {
        const std::optional<double> d = readVbNumber(m_data.text);
        if (!d)
            throw VbError(VbError::TypeMismatch);
        if (!std::isfinite(*d))
            throw VbError(VbError::Overflow); // a number written past the double range
        return *d;
    }
    }
    return 0;
}

float Variant::toSingle() const
{
    const double d = toDouble();
    // Infinities overflow here; a NaN compares false and passes on as a float NaN.
    if (std::fabs(d) > double(std::numeric_limits<float>::max()))
        throw VbError(VbError::Overflow);
    return float(d);
}

std::int32_t Variant::toLong() const
{
    switch (type()) {
    case Type::Byte: return m_data.byte;   // the whole numbers fit as they are
    case Type::Integer: return m_data.integer;
    case Type::Long: return m_data.longValue;
    case Type::Currency: {
        // Round the fixed-point value itself: its double may sit just beside a half.
        const auto raw = m_data.currency.raw();
        // The quotient is cut toward zero and the remainder keeps the sign of raw. 2.5 gives 2 and
        // an exact half, and stays at the even 2; -3.5 gives -3, which is odd, and moves away from
        // zero to -4.
        auto q = raw / ::Currency::Scale;
        const auto rem = raw % ::Currency::Scale;
        if (2 * std::abs(rem) > ::Currency::Scale || (2 * std::abs(rem) == ::Currency::Scale && (q & 1)))
            q += raw < 0 ? -1 : 1;
        return toIntegral<std::int32_t>(double(q));
    }
    default: return toIntegral<std::int32_t>(toDouble());
    }
}

// Goes through toLong so that a Currency is rounded in fixed point. The value is whole by then, so
// the second rounding changes nothing and only the narrower range counts.
std::int16_t Variant::toInteger() const { return toIntegral<std::int16_t>(double(toLong())); }
std::uint8_t Variant::toByte() const { return toIntegral<std::uint8_t>(toDouble()); }

::Currency Variant::toCurrency() const
{
    switch (type()) {
    case Type::Currency: return m_data.currency;
    case Type::String: {
        ::Currency c;
        // Reads the digits directly because a double cannot keep them all: "922337203685477.5807"
        // has 19. An amount past the range raises Overflow inside the parser and does not reach
        // the fallback.
        if (!parseCurrencyText(m_data.text, c))
            return ::Currency::fromDouble(toDouble()); // exponent forms and refusals
        return c;
    }
    // Taken by its seven significant digits, not its widened value: the Single nearest to 1234.56
    // is about 1234.56006, which would round to 1234.5601.
    case Type::Single: return ::Currency::fromDouble(std::stod(formatSignificant(toDouble(), 7).toStdString()));
    default: return ::Currency::fromDouble(toDouble());
    }
}

bool Variant::toBool() const
{
    if (isString()) {
        const QString s = m_data.text.trimmed();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return toDouble() != 0;
}

Variant::DateValue Variant::toDate() const
{
    // A DateValue can be built with any serial, so even a held date is checked.
    if (type() == Type::Date)
        return {checkedDate(m_data.date.serial)};
    if (isString()) {
        double serial;
        // Other text is tried as a serial number: "45000" is accepted, while "2024/02/30" is no
        // valid date and no number either, and ends in TypeMismatch.
        if (parseDateText(m_data.text, serial))
            return {checkedDate(serial)};
    }
    return {checkedDate(toDouble())};
}

void Variant::setText(QStringView text)
{
    QString* held = m_type == Type::String ? &m_data.text : nullptr;
    // A buffer shared with another string must not be written, and one too small cannot be. The
    // new text is copied out before the assignment frees the old, so `text` may point into it.
    if (!held || !held->isDetached() || held->capacity() < text.size()) {
        *this = Variant(text.toString());
        return;
    }
    // Cut only after the copy: `text` may lie in the text held.
    const qsizetype size = text.size();
    // Characters may be written only within the string's size, so it grows first. The capacity was
    // checked above, so the buffer need not be replaced.
    if (size > held->size())
        held->resize(size);
    // memmove, because source and target can overlap: with "abcdef" held and a view of its "cdef",
    // the buffer becomes "cdefef" and is then cut to four.
    if (size > 0) // an empty view may point nowhere
        std::memmove(static_cast<void*>(held->data()), text.data(), size_t(size) * sizeof(QChar));
    held->resize(size);
}

QString Variant::toString() const
{
    switch (type()) {
    case Type::Empty: return QString();
    case Type::Null: throw VbError(VbError::InvalidUseOfNull);
    case Type::Boolean: return m_data.boolean ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Byte: return QString::number(m_data.byte);
    case Type::Integer: return QString::number(m_data.integer);
    case Type::Long: return QString::number(m_data.longValue);
    // Seven digits hide the tail that widening to double brings out: a Single 0.1 is
    // 0.100000001490116 as a double but is written "0.1".
    case Type::Single: return formatSignificant(m_data.single, 7);
    case Type::Double: return formatSignificant(m_data.number, 15);
    case Type::Currency: return m_data.currency.toString();
    case Type::Date: return formatDate(m_data.date.serial);
    case Type::String: return m_data.text;
    }
    return QString();
}

bool Variant::operator==(const Variant& other) const
{
    // No conversion between kinds: Integer 1 and Long 1 differ. Two Nulls are equal here, so this
    // is identity of stored values, not a VB comparison.
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case Type::Empty:
    case Type::Null: return true;
    case Type::Boolean: return m_data.boolean == other.m_data.boolean;
    case Type::Byte: return m_data.byte == other.m_data.byte;
    case Type::Integer: return m_data.integer == other.m_data.integer;
    case Type::Long: return m_data.longValue == other.m_data.longValue;
    case Type::Single: return m_data.single == other.m_data.single;
    case Type::Double: return m_data.number == other.m_data.number;
    case Type::Currency: return m_data.currency == other.m_data.currency;
    case Type::Date: return m_data.date == other.m_data.date;
    case Type::String: return m_data.text == other.m_data.text;
    }
    return false;
}

QString Variant::debugText() const
{
    // Indexed by the enum's number, so the names must keep the order of Type.
    static const char* const names[] = {"Empty", "Null", "Boolean", "Byte", "Integer", "Long",
                                        "Single", "Double", "Currency", "Date", "String"};
    const QString name = QLatin1String(names[int(type())]);
    if (isEmpty() || isNull())
        return name;
    // The value is written by toString, so a Date outside the range raises Overflow here as well.
    return isString() ? name + QStringLiteral(" \"%1\"").arg(toString()) : name + QLatin1Char(' ') + toString();
}
