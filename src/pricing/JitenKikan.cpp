/*
 * Splits the time between an oldest date and a price date into periods, and counts whole months
 * between two dates. The three builders lay down calendar, July-to-June or half years, and
 * closeOnPriceDate then sets the end of the last row to the price date. They fill start and end
 * only, leaving price and rate at 0. Dates stay "YYYYMMDD" text, so comparing them as text
 * compares them as dates.
 */
#include "pricing/JitenKikan.h"

#include "foundation/MduMain.h"
#include "platform/Currency.h"

#include <QDate>

namespace JitenKikanTables {

namespace {

// Year * 12 + month of the date moved to its counting month; false for an invalid date.
bool countingMonth(const QString& date, int& months)
{
    const std::optional<QDate> day = MduMain::StoredDay(date);
    if (!day)
        return false;
    const QDate& d = *day;
    months = d.year() * 12 + d.month();
    // 31 December counts as the next January, so 20230101 to 20231231 is (2024 * 12 + 1) - (2023 *
    // 12 + 1), a full 12 months.
    if (d.day() >= 16 || (d.month() == 2 && d.day() >= 15))
        ++months;
    return true;
}

int yearOf(const QString& date) { return date.left(4).toInt(); }
QString day(int year, const char* mmdd) { return QString::number(year) + QLatin1String(mmdd); }

void closeOnPriceDate(JitenKikanTable& table, const QString& priceDate)
{
    if (!table.isEmpty())
        table.last().end = priceDate;
}

} // namespace

int GetMonthCount(const QString& from, const QString& to)
{
    int a = 0, b = 0;
    if (to.isEmpty() || !countingMonth(from, a) || !countingMonth(to, b))
        return 0;
    return b - a;
}

QString F(double value)
{
    QString text = QString::number(value, 'f', 4);
    // A tiny negative such as -0.00001 formats as "-0.0000", so the sign can only be dropped after
    // formatting.
    return text == QLatin1String("-0.0000") ? QStringLiteral("0.0000") : text;
}

double CCur(double value) { return Currency::fromDouble(value).toDouble(); }

JitenKikanTable MakeKoujiKikan(const QString& oldest, const QString& priceDate)
{
    JitenKikanTable table;
    if (oldest.isEmpty())
        return table;
    const int last = yearOf(priceDate);
    int y = yearOf(oldest);
    do {
        table.append({day(y, "0101"), day(y, "1231")});
        ++y;
    } while (y <= last);
    closeOnPriceDate(table, priceDate);
    return table;
}

JitenKikanTable MakeKijunKikan(const QString& oldest, const QString& priceDate)
{
    JitenKikanTable table;
    if (oldest.isEmpty())
        return table;
    // An oldest date before July lies in the period begun the year before: 20230301 falls in
    // 20220701 to 20230630.
    int y = yearOf(oldest) - 1;
    do {
        table.append({day(y, "0701"), day(y + 1, "0630")});
        ++y;
    } while (day(y, "0701") <= priceDate);
    closeOnPriceDate(table, priceDate);
    return table;
}

JitenKikanTable MakeKanteishiKikan(const QString& oldest, const QString& priceDate, int jitenKbn, int firstRowKbn)
{
    JitenKikanTable table;
    if (oldest.isEmpty() || (jitenKbn != 0 && jitenKbn != 1))
        return table;
    int y = yearOf(oldest);
    const bool fromOldest = firstRowKbn != 1;
    QString start = fromOldest ? oldest : day(y, "0101");
    if (jitenKbn == 0) {
        do {
            table.append({start, day(y, "1231")});
            ++y;
            start = day(y, "0101");
        } while (day(y, "0101") <= priceDate);
    } else {
        // An oldest date from July on has no first half: 20220915 with price date 20230401 gives
        // 20220915 to 20221231, then 20230101 to 20230401.
        bool skipFirstHalf = fromOldest && oldest.mid(4, 2).toInt() >= 7;
        for (;; ++y) {
            if (!skipFirstHalf) {
                table.append({table.isEmpty() ? start : day(y, "0101"), day(y, "0630")});
                if (day(y, "0701") > priceDate)
                    break;
            }
            table.append({table.isEmpty() ? start : day(y, "0701"), day(y, "1231")});
            skipFirstHalf = false;
            if (day(y + 1, "0101") > priceDate)
                break;
        }
    }
    closeOnPriceDate(table, priceDate);
    return table;
}

} // namespace JitenKikanTables
