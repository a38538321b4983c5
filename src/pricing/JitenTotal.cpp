/*
 * Multiplies the rates of a whole period table into one total variation and builds the worked
 * formula beside it. CalcHendoFromKakaku derives rates from prices, so it has to run before
 * KoujiTotal or KijunTotal when a table holds only prices. The totals write a line per factor and
 * then a closing product; closeTotal does the closing for all but KijunTotal, which has its own
 * layout. The last period counts by its months, unless lastRowKbn is 1.
 */
#include "pricing/JitenTotal.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/Conventions.h"

#include <QStringList>

using namespace JitenKikanTables;

namespace JitenTotals {

namespace {


double trunc4(double v) { return MduMain::RoundValue(v, 2, -4); }
double trunc2(double v) { return MduMain::RoundValue(v, 2, -2); }

// "(1+e1)X(1+e2)…" with a line break before every fifth factor; the product of the factors.
double productLine(const QList<double>& factors, QString& text)
{
    double p = 1;
    for (int j = 1; j <= factors.size(); ++j) {
        if (j % 5 == 0)
            text += Conventions::CrLf;
        if (j > 1)
            text += QLatin1Char('X');
        text += QStringLiteral("(1+") + F(factors[j - 1] - 1) + QLatin1Char(')');
        p *= factors[j - 1];
    }
    return p;
}

// The closing "-1 = t" of the published and appraiser texts; the total in percent.
JitenTotal closeTotal(QStringList lines, const QList<double>& factors)
{
    QString product;
    // The total is cut to the four decimals shown in the text before it becomes percent, so 0.0746
    // is returned as 7.46.
    const double t = trunc4(productLine(factors, product) - 1);
    lines << product + QStringLiteral("-1 = ") + F(t);
    return {trunc2(t * 100), lines.join(Conventions::CrLf)};
}

QString yearLine(double g) { return QStringLiteral("( 1 + ") + F(g - 1) + QStringLiteral(" ) = ") + F(g); }

QString monthsLine(double r, int c, int b, double g)
{
    // Equal counts print no fraction; kanteishiYearly passes 0 and 0 to get this for a last rate
    // taken in full.
    const QString fraction = c == b ? QString() : QStringLiteral("X%1/%2").arg(c).arg(b);
    return QStringLiteral("( 1 + ") + F(r) + fraction + QStringLiteral(" ) = ") + F(g);
}

JitenTotal kanteishiYearly(const JitenKikanTable& table, const QString& priceDate, int lastRowKbn)
{
    const int n = table.size();
    QStringList lines;
    QList<double> g;
    for (int i = 0; i + 1 < n; ++i) {
        g << 1 + table[i].rate / 100;
        lines << yearLine(g.last());
    }
    // An empty table gives r 0 and the single factor 1, so the total is 0.
    const double r = n > 0 ? table[n - 1].rate / 100 : 0;
    if (lastRowKbn == 1) {
        g << trunc4(1 + r);
        lines << monthsLine(r, 0, 0, g.last());
    } else {
        const int c = n > 0 ? GetMonthCount(table[n - 1].start, priceDate) : 0;
        const int b = n > 0 ? 12 : 0;
        g << trunc4(b == 0 ? 1 + r : 1 + r * c / b);
        lines << monthsLine(r, c, b, g.last());
    }
    return closeTotal(lines, g);
}

JitenTotal kanteishiHalfYearly(const JitenKikanTable& table, int lastRowKbn)
{
    const int n = table.size();
    QStringList lines;
    QList<double> e;
    for (int k = 0; k < n; k += 2) {
        QString line;
        double product = 1;
        for (int i = k; i < qMin(k + 2, n); ++i) {
            const double r = table[i].rate / 100;
            line += i == k ? QStringLiteral("(1+") : QStringLiteral(" X (1+");
            if (i == n - 1 && lastRowKbn == 1) {
                product *= 1 + r;
                line += F(r) + QLatin1Char(')');
            } else {
                const int w = GetMonthCount(table[i].start, table[i].end);
                // 12.0 keeps the division in floating point; with integers a half of 6 months
                // would give 0.
                product *= 1 + w / 12.0 * r;
                line += F(r) + (w == 0 ? QStringLiteral("X0)") : QStringLiteral("X%1/12)").arg(w));
            }
        }
        // The cut variation is printed and then used again as the year's factor, so line and
        // product agree.
        e << trunc4(product - 1);
        lines << line + QStringLiteral("-1 = ") + F(e.last());
    }
    QList<double> factors;
    for (const double v : e)
        factors << 1 + v;
    return closeTotal(lines, factors);
}

} // namespace

void CalcHendoFromKakaku(JitenKikanTable& table)
{
    for (int i = 0; i < table.size(); ++i) {
        double rate = 0;
        if (i > 0 && table[i - 1].price != 0 && table[i].price != 0) {
            // Prices of 300000 and then 309500 give 3.1667 percent as Currency, cut to 3.16. The
            // test above also keeps a zero price out of the divisor.
            const Currency v = Currency::fromDouble(table[i].price / table[i - 1].price * 100 - 100);
            rate = MduValmora::RoundCurrency(v, 3, 2, 0).toDouble();
        }
        table[i].rate = rate;
    }
}

JitenTotal KoujiTotal(const JitenKikanTable& table, const QString& priceDate)
{
    const int n = table.size();
    QStringList lines;
    QList<double> g;
    for (int i = 1; i < n; ++i) {
        g << 1 + trunc4(table[i].rate / 100);
        lines << yearLine(g.last());
    }
    const int d = n > 0 ? GetMonthCount(table[n - 1].start, priceDate) : 0;
    const double r = n > 0 ? table[n - 1].rate / 100 : 0;
    // With two or more rows the last rate is already in the product once, for the step to its own
    // price. It comes in again for the months after its start: 3.11 percent over 7 months gives
    // 1.0181.
    g << trunc4(1 + r * d / 12);
    lines << monthsLine(r, d, 12, g.last());
    return closeTotal(lines, g);
}

JitenTotal KijunTotal(const JitenKikanTable& table, const QString& priceDate)
{
    const int n = table.size();
    if (n == 0)
        return {};
    const int w = GetMonthCount(table[n - 1].start, priceDate);
    auto r = [&](int k) { return trunc4(table[k - 1].rate / 100); };
    auto half = [&](int k, int months) {
        return QStringLiteral("(1+") + F(r(k)) + QStringLiteral("X%1/12)").arg(months);
    };
    auto ending = [](double h) { return QStringLiteral("-1 = ") + F(trunc4(h - 1)); };
    QStringList lines;
    QList<double> h;
    // Year j joins the half that ends at row j's start, at r(j), to the half that begins there, at
    // r(j + 1). The first row's rate is left out here.
    for (int j = 2; j <= n; ++j) {
        double value = 1 + r(j) * 0.5;
        QString line = half(j, 6);
        if (j < n) {
            value *= 1 + r(j + 1) * 0.5;
            // After the last row no later rate exists, so r(n) is used again for the w months
            // since its start; up to 6 of them fit in this half.
            line += QStringLiteral(" X ") + half(j + 1, 6);
        } else if (w < 7) {
            value *= 1 + r(n) * w / 12;
            line += QStringLiteral(" X ") + half(n, w);
        } else {
            value *= 1 + r(n) * 0.5;
            lines << line + QStringLiteral(" X ") + half(n, 6) + ending(value);
            h << value;
            break;
        }
        lines << line + ending(value);
        h << value;
    }
    // With w at 9, six months complete the year above and the other three form a further factor
    // with 3/12 of the rate.
    if (w >= 7) {
        // the months after the last 1 July: also the only year factor of a single base period
        h << 1 + r(n) * (w - 6) / 12;
        lines << half(n, w - 6) + ending(h.last());
    }
    QString product;
    double p = 1;
    for (int j = 0; j < h.size(); ++j) {
        // The break before the first factor also parts the product from the year lines, which join
        // leaves without a closing break.
        if (j % 3 == 0)
            product += Conventions::CrLf;
        if (j > 0)
            product += QStringLiteral(" X ");
        const double e = trunc4(h[j] - 1);
        product += QStringLiteral("(1+") + F(e) + QLatin1Char(')');
        p *= 1 + e;
    }
    const double t = trunc4(p - 1);
    return {t * 100, lines.join(Conventions::CrLf) + product + QStringLiteral("-1= ") + F(t)};
}

std::optional<JitenTotal> KanteishiTotal(const JitenKikanTable& table, const QString& priceDate, int jitenKbn,
                                         int lastRowKbn)
{
    switch (jitenKbn) {
    case 0:
        return kanteishiYearly(table, priceDate, lastRowKbn);
    case 1:
        return kanteishiHalfYearly(table, lastRowKbn);
    default:
        return std::nullopt;
    }
}

} // namespace JitenTotals
