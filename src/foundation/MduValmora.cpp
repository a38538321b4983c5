#include "foundation/MduValmora.h"

#include "foundation/MduMain.h"
#include "foundation/WholeDigits.h"
#include "platform/AppPaths.h"
#include "platform/VbError.h"

#include <charconv>
#include <cmath>

namespace MduValmora {

namespace {

QString systemIni()
{
    return AppPaths::findFile(AppPaths::programFolder(), QStringLiteral("TsSystem.ini"));
}

} // namespace

QString GetKenCode()
{
    return MduMain::ReadIniString(QStringLiteral("KenName"), QStringLiteral("Code"), systemIni());
}

QString GetCompany()
{
    return MduMain::ReadIniString(QStringLiteral("Company"), QStringLiteral("Path"), systemIni());
}

QString GetAddress()
{
    return MduMain::ReadIniString(QStringLiteral("Address"), QStringLiteral("Path"), systemIni());
}

QString GetKenShiFDCDPath()
{
    return MduMain::ReadIniString(QStringLiteral("KenShiFDCDPath"), QStringLiteral("Mode"), systemIni());
}

void SetKenShiFDCDPath(const QString& path)
{
    MduMain::WriteIniString(QStringLiteral("KenShiFDCDPath"), QStringLiteral("Mode"), systemIni(), path);
}

// Rounding.

namespace {

enum Kind { HalfUp = 1, Truncate = 2, RoundUp = 6, HalfStep = 7 };

// A quotient as the rounding reads it: written with 15 significant digits and read back, so
// that 12.35 / 0.1 = 123.49999999999999 counts as 123.5.
double significant15(double x)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 14);
    double read = 0;
    std::from_chars(text, written.ptr, read);
    return read;
}

std::int64_t unitExponent(double m, std::int32_t place, std::int16_t significant)
{
    return significant != 0 ? wholeDigitCount(m) - significant : 1 - std::int64_t(place);
}

// The unit 10^exponent in fixed point; finer than 0.0001 it is 0 and dividing by it fails.
Currency unit(std::int64_t exponent)
{
    const Currency u = Currency::fromDouble(std::pow(10.0, double(exponent)));
    if (u.raw() == 0)
        throw VbError(VbError::DivisionByZero);
    return u;
}

// The kinds in double arithmetic on a magnitude m and unit u = 10^e. At the units position the
// magnitude is taken as it is; elsewhere every quotient is read back to 15 digits.
double roundMagnitude(double m, std::int64_t e, double u, std::int32_t method)
{
    const bool units = e == 0;
    const double q = units ? m : significant15(m / u);
    switch (method) {
    case HalfUp:
        return std::trunc(q + 0.5) * u;
    case Truncate:
        return std::trunc(q) * u;
    case RoundUp:
        return std::trunc(q + 0.9) * u;
    case HalfStep: {
        // Digit 0-3: down to the next position up; 4-6: its half step; 7-9: up to the next step.
        const double digit = std::fmod(std::trunc(q), 10);
        const double tenth = units ? m / 10 : significant15(q / 10);
        if (digit <= 3)
            return std::trunc(tenth) * (10 * u);
        if (digit <= 6)
            return std::trunc(tenth) * (10 * u) + 5 * u;
        return std::trunc(tenth + 0.9) * (10 * u);
    }
    default:
        return 0;
    }
}

} // namespace

Currency RoundCurrency(Currency value, std::int32_t place, std::int32_t method, std::int16_t significant)
{
    const bool negative = value < Currency();
    const Currency m = negative ? -value : value;
    if (significant != 0 && m < Currency::fromInt(100))
        return value;
    const std::int64_t e = unitExponent(m.toDouble(), place, significant);
    const Currency u = unit(e);
    Currency r;
    if (e == 0 && (method == HalfUp || method == Truncate || method == RoundUp)) {
        // At the units position these kinds stay in fixed point: Fix(m + 0.5), Fix(m), Fix(m + 0.9).
        const Currency add = Currency::fromRaw(method == HalfUp ? 5000 : method == RoundUp ? 9000 : 0);
        r = Currency::fromInt((m + add).raw() / Currency::Scale);
    } else {
        r = Currency::fromDouble(roundMagnitude(m.toDouble(), e, u.toDouble(), method));
    }
    return negative ? -r : r;
}

Currency RoundDouble(double value, std::int32_t place, std::int32_t method, std::int16_t significant)
{
    const double m = std::fabs(value);
    if (significant != 0 && m < 100)
        return Currency::fromDouble(value);
    const std::int64_t e = unitExponent(m, place, significant);
    const Currency r = Currency::fromDouble(roundMagnitude(m, e, unit(e).toDouble(), method));
    return value < 0 ? -r : r;
}

} // namespace MduValmora
