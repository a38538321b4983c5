/*
 * Turns raw stored values into codes, keys, case numbers and dates, each returned as a Reading
 * that holds the value or the reason there is none. The number readers share whole(), which picks
 * the reason for a failure. A date kept in parts goes through DatePart for each part and then
 * DateParts, which joins them and converts the era date to a calendar day. Nothing is kept between
 * calls except constant texts and a pattern.
 */
#include "records/StoredValue.h"

#include "foundation/MduMain.h"
#include "foundation/StoredNumber.h"
#include "platform/database/Dao.h"
#include "records/MduTBL.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace StoredValue {

namespace {

const QString& noDate()
{
    static const QString text = QStringLiteral("日付になりません");
    return text;
}

// A whole number, or why the value is none: a text or NaN is no number, the rest is past the range
// (of the money range, or of 32 bits).
Reading<qint32> whole(const Variant& value)
{
    if (const std::optional<qint32> n = StoredNumber::Whole(value))
        return {n, {}};
    const double read = StoredNumber::Read(value);
    // IsOutOfRange is asked only when read is NaN, so a NaN that StoredNumber counts as out of
    // range still gets the range message.
    return {std::nullopt, !std::isnan(read) || StoredNumber::IsOutOfRange(read) ? QStringLiteral("範囲外の数値です")
                                                                                : QStringLiteral("数値ではありません")};
}

} // namespace

Reading<qint32> Code(const ColInfo& column, const Variant& value, qint32 fallback)
{
    Reading<qint32> code = value.isNull() ? Reading<qint32>{std::nullopt, QStringLiteral("値がありません")} : whole(value);
    // A number the column has no name for is marked here but still held; the next step replaces
    // it, so code.value is set on return whatever was stored.
    if (code.value && !column.codeNamed(*code.value))
        code.blank = QStringLiteral("範囲外の値です");
    if (!code.read())
        code.value = fallback;
    return code;
}

Reading<qint32> Key(const Variant& value)
{
    return value.isNull() ? Reading<qint32>{0, {}} : whole(value);
}

QString Named(const Variant& stored)
{
    // a NaN or an infinity written as a text is none as well: no page prints it
    static const QRegularExpression none(QStringLiteral("^\\s*[+-]?(inf(inity)?|nan)\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // a text as stored: "20230230" is no number written in six digits
    QString text;
    if (stored.isString())
        text = stored.toString();
    else if (const std::optional<double> figure = StoredNumber::Figure(stored))
        text = QString::number(*figure, 'g', QLocale::FloatingPointShortest); // every digit stored
    // This clears numeric infinities and NaN too, since QString::number has just written them as
    // "inf" and "nan".
    if (text.contains(none))
        text.clear();
    return text;
}

QString CodeNote(const QString& setting, const QString& named, const QString& why, const QString& used)
{
    // The three-argument arg fills all places in one pass, so a "%2" inside a stored text is not
    // taken for a place.
    return QStringLiteral("%1が読めません（%2）。%3で計算しています。")
        .arg(setting, named.isEmpty() ? why : named + QStringLiteral("：") + why, used);
}

Reading<qint32> CaseNumber(const Variant& value)
{
    const Variant part = MduMain::NullToZero(value);
    const std::optional<double> d = StoredNumber::Figure(part);
    if (!d)
        return whole(part);
    // The range is checked before the cast below, because converting a double such as 3000000000
    // to qint32 is undefined.
    if (std::abs(*d) > 2147483647.0)
        return {std::nullopt, QStringLiteral("範囲外の数値です")};
    if (*d != std::trunc(*d))
        return {std::nullopt, QStringLiteral("整数ではありません")};
    return {qint32(*d), {}};
}

Reading<QDate> Date(const Variant& value)
{
    // An unset date has no value and yet read() is true, so callers must test value as well before
    // using the day.
    if (value.isNull())
        return {};
    // A number is refused even if its digits would spell a date, such as 20230401 stored as a
    // number.
    if (value.isNumber())
        return {std::nullopt, noDate()};
    const QString text = value.toString();
    if (text.isEmpty())
        return {};
    if (MduMain::UnreadableDate(text))
        return {std::nullopt, noDate()};
    return {MduMain::StoredDay(text), {}};
}

Reading<qint32> DatePart(const Variant& value)
{
    Reading<qint32> part = whole(MduMain::NullToZero(value));
    if (!part.read())
        part.blank = noDate();
    return part;
}

Reading<EraDay> DateParts(const QString& era, const Reading<qint32>& year, const Reading<qint32>& month,
                          const Reading<qint32>& day)
{
    EraDay parts;
    parts.era = era;
    qint32* const numbers[] = {&parts.year, &parts.month, &parts.day};
    const Reading<qint32>* const read[] = {&year, &month, &day};
    for (int i = 0; i < 3; ++i) {
        const Reading<qint32>& n = *read[i];
        // The first unreadable part, in the order year, month, day, gives its own reason for the
        // whole date.
        if (!n.read())
            return {std::nullopt, n.blank};
        *numbers[i] = *n.value;
    }
    // This must come before the range check, which refuses 0: three zeros mean no date, while 5,
    // 0, 0 is an error.
    if (parts.year == 0 && parts.month == 0 && parts.day == 0)
        return {parts, {}};
    // Two digits at most keep the text built below at six characters; month 13 passes here and is
    // left to the conversion.
    const auto inRange = [](qint32 n) { return n >= 1 && n <= 99; };
    if (dao::holdsUnreadableText(parts.era) || !inRange(parts.year) || !inRange(parts.month) || !inRange(parts.day))
        return {std::nullopt, noDate()};
    MduTBL::EraDate western;
    western.EraName = parts.era;
    // Year 5, month 4, day 1 become "050401".
    western.Wareki = QStringLiteral("%1%2%3").arg(parts.year, 2, 10, QLatin1Char('0')).arg(parts.month, 2, 10, QLatin1Char('0'))
                         .arg(parts.day, 2, 10, QLatin1Char('0'));
    MduTBL::WarekiToSeireki(western);
    const std::optional<QDate> date = MduMain::StoredDay(western.Seireki);
    if (!date)
        return {std::nullopt, noDate()};
    parts.date = *date;
    return {parts, {}};
}

} // namespace StoredValue
