/*
 * Chains period rates into one factor from a case's date to the price date and writes the same
 * chain as formula text. CalcJitenRitsu picks a method by saiyo and jitenKbn; each method finds
 * the period holding the date, takes the part of its rate for the months left in it, then
 * multiplies in the later periods. The base and half-yearly methods first merge half years into
 * years through calendarYears. MakeHendoArray turns the same tables into one printed rate per
 * period or year.
 */
#include "pricing/JitenRitsu.h"

#include "foundation/MduMain.h"

#include <QStringList>

using namespace JitenKikanTables;

namespace JitenRitsuCalc {

namespace {

double trunc4(double v) { return MduMain::RoundValue(v, 2, -4); }
double trunc2(double v) { return MduMain::RoundValue(v, 2, -2); }

// The first period that holds the date (text comparison); -1 when none.
int containing(const JitenKikanTable& table, const QString& date)
{
    for (int i = 0; i < table.size(); ++i) {
        if (table[i].start <= date && date <= table[i].end)
            return i;
    }
    return -1;
}

int months(const JitenKikan& k) { return GetMonthCount(k.start, k.end); }

// A calendar year of a method that chains half years; rate is its variation (not in percent).
using Year = JitenKikan;

// The base periods cut into calendar half years, each with the rate of the July-to-June year
// that covers it; the half that reaches the price date ends there.
JitenKikanTable baseHalves(const JitenKikanTable& base, const QString& priceDate)
{
    JitenKikanTable halves;
    const int n = base.size();
    for (int i = 0; i < n; ++i) {
        // A half takes its rate from the row after the one it lies in, since a rate made by
        // CalcHendoFromKakaku is the change from the previous row's price. With rows starting
        // 20210701, 20220701 and 20230701, the first half of 2022 uses the second row and the
        // second half uses the third. qMin repeats the last known rate when no later row exists.
        const QString y = QString::number(base[i].start.left(4).toInt() + 1);
        const JitenKikan parts[] = {{y + "0101", y + "0630", 0, base[qMin(i + 1, n - 1)].rate},
                                    {y + "0701", y + "1231", 0, base[qMin(i + 2, n - 1)].rate}};
        for (JitenKikan half : parts) {
            // A half ending on or after the price date is cut there and ends the list: price date
            // 20220315 leaves only 20220101 to 20220315.
            const bool last = !(half.end < priceDate);
            if (last)
                half.end = priceDate;
            halves << half;
            if (last)
                return halves;
        }
    }
    return halves;
}

// Pairs of half years as calendar years; factor gives a half's factor, truncate the year's variation.
template <typename Factor>
QList<Year> calendarYears(const JitenKikanTable& halves, const QString& priceDate, Factor factor, bool truncate)
{
    QList<Year> years;
    // Rows pair by position. An odd count leaves a last year of one half, which has a single
    // factor and runs to the price date. Halves of 1.02 and 1.01 give 1.0302, stored as the
    // variation 0.0302.
    for (int i = 0; i < halves.size(); i += 2) {
        const bool pair = i + 1 < halves.size();
        double product = factor(i);
        if (pair)
            product *= factor(i + 1);
        years.append({halves[i].start, pair ? halves[i + 1].end : priceDate, 0,
                      truncate ? trunc4(product - 1) : product - 1});
    }
    return years;
}

QList<Year> baseYears(const JitenTables& t, const QString& priceDate, bool truncate)
{
    const JitenKikanTable halves = baseHalves(t.kijun, priceDate);
    return calendarYears(halves, priceDate, [&](int i) {
        return 1 + halves[i].rate / 100 * months(halves[i]) / 12;
    }, truncate);
}

QList<Year> kanteishiYears(const JitenTables& t, const QString& priceDate, bool truncate)
{
    const JitenKikanTable& k = t.kanteishi;
    return calendarYears(k, priceDate, [&](int i) {
        const int m = months(k[i]);
        // With lastRowKbn 1 the last rate already covers the time up to the price date, so it must
        // not be prorated again.
        const bool whole = m == 12 || (i == k.size() - 1 && t.lastRowKbn == 1);
        return whole ? 1 + k[i].rate / 100 : 1 + k[i].rate / 100 * m / 12;
    }, truncate);
}

QString fraction(int m, int mk) { return QStringLiteral("X%1/%2").arg(m).arg(mk); }

JitenRitsu byKouji(const JitenKikanTable& p, const QString& d)
{
    const int k = containing(p, d);
    if (k < 0)
        return {};
    const int n = p.size();
    auto rate = [&](int i) { return p[i].rate / 100; };
    QStringList parts;
    const int m = GetMonthCount(d, p[k].end);
    // A period grows by the next row's rate; a case in the last period has only that period's own.
    // From 20220401 to 20221231 are 9 months, so a next rate of 2 percent gives 1 + 0.02 * 9 / 12,
    // or 1.015.
    const double first = rate(k + 1 < n ? k + 1 : k);
    double product = 1 + first * m / 12;
    parts << QStringLiteral("(1+") + F(CCur(first)) + QStringLiteral("X%1/12)").arg(m);
    for (int i = k + 1; i < n; ++i) {
        if (i < n - 1) {
            product *= 1 + rate(i + 1);
            parts << QStringLiteral("(1+") + F(CCur(rate(i + 1))) + QLatin1Char(')');
        } else {
            // The last period has no next row, so its own rate is used once more, for the months
            // it spans.
            const int mi = months(p[i]);
            product *= 1 + rate(i) * mi / 12;
            parts << QStringLiteral("(1+") + F(CCur(rate(i))) + QStringLiteral(" X %1/12)").arg(mi);
        }
    }
    return {trunc2(product * 100), parts.join(QStringLiteral(" X "))};
}

JitenRitsu byKijun(const JitenTables& t, const QString& d, const QString& priceDate)
{
    const QList<Year> years = baseYears(t, priceDate, true);
    const int k = containing(years, d);
    if (k < 0)
        return {};
    QStringList parts;
    const int m = GetMonthCount(d, years[k].end), mk = months(years[k]);
    // The year's variation is spread evenly over its mk months and the case takes m of them. mk
    // can be 0, as for a last year of 20240101 to 20240110; the factor is then 1 and the division
    // is avoided.
    double product = 1 + (mk == 0 ? 0 : years[k].rate * m / mk);
    parts << (mk == 0 ? QStringLiteral("(1)") : QStringLiteral("(1+") + F(years[k].rate) + fraction(m, mk) + ")");
    for (int i = k + 1; i < years.size(); ++i) {
        const double v = years[i].rate;
        if (i == years.size() - 1) {
            // The last year's variation was already prorated half by half in baseYears, so it goes
            // in whole.
            product *= 1 + v;
            parts << QStringLiteral("(1+") + F(v) + QLatin1Char(')');
        } else {
            const int mi = months(years[i]);
            product *= 1 + (mi == 0 ? v : v * mi / mi);
            parts << QStringLiteral("(1+") + F(v) + fraction(mi, mi) + ")";
        }
    }
    return {trunc2(product * 100), parts.join(QStringLiteral(" X "))};
}

JitenRitsu byKanteishiYearly(const JitenTables& t, const QString& d)
{
    const JitenKikanTable& a = t.kanteishi;
    const int k = containing(a, d);
    if (k < 0)
        return {};
    const int n = a.size();
    QStringList parts;
    const int m = GetMonthCount(d, a[k].end);
    // With lastRowKbn 1 a rate belongs to the period's own months, otherwise to twelve. For
    // 20240101 to 20240630 and a case of 20240401, m is 3, so the case takes 3/6 or 3/12 of the
    // rate.
    const int mk = t.lastRowKbn == 1 ? months(a[k]) : 12;
    const double ak = CCur(a[k].rate / 100);
    double product;
    if (m == 12) {
        product = 1 + ak;
        parts << QStringLiteral("(1+") + F(ak) + QLatin1Char(')');
    } else {
        product = mk == 0 ? 1 : 1 + ak * m / mk;
        parts << QStringLiteral("(1+") + F(ak) + (m == mk ? QString() : fraction(m, mk)) + ")";
    }
    for (int i = k + 1; i < n; ++i) {
        const int mi = months(a[i]);
        const double r = a[i].rate / 100;
        if (mi == 12 || (i == n - 1 && t.lastRowKbn == 1)) {
            product *= 1 + r;
            parts << QStringLiteral("(1+") + F(CCur(r)) + QLatin1Char(')');
        } else {
            product *= 1 + r * mi / 12;
            parts << QStringLiteral("(1+") + F(CCur(r)) + QStringLiteral("X%1/12)").arg(mi);
        }
    }
    return {trunc2(product * 100), parts.join(QStringLiteral(" X "))};
}

// Works like byKijun, on years built from the appraiser's half years; a case that spans its whole
// year gets no fraction in the text.
JitenRitsu byKanteishiHalfYearly(const JitenTables& t, const QString& d, const QString& priceDate)
{
    const QList<Year> years = kanteishiYears(t, priceDate, true);
    const int k = containing(years, d);
    if (k < 0)
        return {};
    QStringList parts;
    const int m = GetMonthCount(d, years[k].end), mk = months(years[k]);
    double product = 1 + (mk == 0 ? 0 : years[k].rate * m / mk);
    if (mk == 0)
        parts << QStringLiteral("(1+0.0000)");
    else
        parts << QStringLiteral("(1+") + F(years[k].rate) + (m == mk ? QString() : fraction(m, mk)) + ")";
    for (int i = k + 1; i < years.size(); ++i) {
        const double v = years[i].rate;
        const bool last = i == years.size() - 1;
        if (last && t.lastRowKbn == 1) {
            product *= 1 + v;
            parts << QStringLiteral("(1+") + F(v) + QLatin1Char(')');
        } else {
            const int mi = GetMonthCount(years[i].start, last ? priceDate : years[i].end);
            const int mki = months(years[i]);
            product *= 1 + (mki == 0 ? v : v * mi / mki);
            parts << QStringLiteral("(1+") + F(v) + fraction(mi, mki) + ")";
        }
    }
    return {trunc2(product * 100), parts.join(QStringLiteral(" X "))};
}

} // namespace

JitenRitsu CalcJitenRitsu(const QString& caseDate, const JitenTables& t, const QString& priceDate)
{
    if (caseDate.isEmpty())
        return {};
    switch (t.saiyo) {
    case 1:
        return byKouji(t.kouji, caseDate);
    case 2:
        return byKijun(t, caseDate, priceDate);
    case 3:
        if (t.jitenKbn == 0)
            return byKanteishiYearly(t, caseDate);
        if (t.jitenKbn == 1)
            return byKanteishiHalfYearly(t, caseDate, priceDate);
        return {};
    default:
        return {};
    }
}

JitenKikanTable MakeHendoArray(const JitenTables& t, const QString& priceDate)
{
    JitenKikanTable rows;
    auto percent = [](const QList<Year>& years) {
        JitenKikanTable out;
        for (const Year& y : years)
            out.append({y.start, y.end, 0, trunc2(y.rate * 100)});
        return out;
    };
    switch (t.saiyo) {
    case 1: {
        const int n = t.kouji.size();
        for (int i = 0; i < n; ++i) {
            double rate;
            if (i < n - 1) {
                // The row shows the next period's rate, the same shift as in byKouji.
                rate = t.kouji[i + 1].rate;
            } else {
                const int m = GetMonthCount(t.kouji[i].start, priceDate);
                const double x = trunc4(1 + t.kouji[i].rate / 100 * m / 12);
                // Turns the factor back into percent: 1.015 gives (101500 - 100000) / 1000, or
                // 1.5.
                rate = (x * 100000 - 100000) / 1000;
            }
            rows.append({t.kouji[i].start, t.kouji[i].end, 0, trunc2(rate)});
        }
        break;
    }
    case 2:
        rows = percent(baseYears(t, priceDate, false));
        break;
    case 3: {
        const JitenKikanTable& a = t.kanteishi;
        if (t.jitenKbn == 1) {
            rows = percent(kanteishiYears(t, priceDate, false));
        } else if (t.jitenKbn == 0) {
            for (int i = 0; i < a.size(); ++i) {
                double rate = a[i].rate;
                if (i == a.size() - 1 && t.lastRowKbn != 1) {
                    const int c = GetMonthCount(a[i].start, priceDate);
                    // The rate stays in percent here, with 1 added before the cut and taken off
                    // after it: 2.4 over 6 months gives 2.2, then (2200 - 1000) / 1000, or 1.2.
                    const double x = trunc2(1 + a[i].rate * c / 12);
                    rate = (x * 1000 - 1000) / 1000;
                }
                rows.append({a[i].start, a[i].end, 0, rate});
            }
        }
        break;
    }
    default:
        break;
    }
    return rows;
}

} // namespace JitenRitsuCalc
