#include "foundation/MduMain.h"

#include "foundation/WholeDigits.h"
#include "platform/Currency.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"

#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <limits>

namespace MduMain {

QString AddPathSep(const QString& path)
{
    QString trimmed = path;
    while (trimmed.endsWith(QLatin1Char(' ')))
        trimmed.chop(1);
    if (trimmed.endsWith(QLatin1Char('/')) || trimmed.endsWith(QLatin1Char('\\')))
        return path;
    return path + QLatin1Char('/');
}

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool IsFile(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

Variant NullToStr(const Variant& value)
{
    return value.isNull() ? Variant(QString()) : value;
}

Variant NullToZero(const Variant& value)
{
    if (value.isNull() || (value.isString() && value.toString().isEmpty()))
        return Variant(std::int16_t(0));
    return value;
}

QString ReadIniString(const QString& section, const QString& key, const QString& file)
{
    return IniFile::readString(file, section, key);
}

std::int32_t WriteIniString(const QString& section, const QString& key, const QString& file, const QString& value)
{
    return IniFile::writeString(file, section, key, value) ? 1 : 0;
}

QString ReadIniSection(const QString& section, const QString& file)
{
    return IniFile::readSection(file, section);
}

std::int32_t WriteIniSection(const QString& section, const QString& file, const QString& text)
{
    return IniFile::writeSection(file, section, text) ? 1 : 0;
}

void ShowErrMsg(const VbError& error)
{
    ShowErrMsg(error.number(), error.description());
}

void ShowErrMsg(int number, const QString& description)
{
    if (number == 0)
        return;
    const QStringList lines = {
        QStringLiteral("原因不明のｴﾗｰが発生しました。"),
        QStringLiteral("続行しても同じｴﾗｰが出るようでしたら"),
        QStringLiteral("このﾒｯｾｰｼﾞの内容を"),
        QStringLiteral("ﾃｽﾊﾞﾙｿﾌﾄｳｪｱ迄ご連絡ください。"),
        QString(),
        QStringLiteral("ｴﾗｰ番号：") + QString::number(number),
        QStringLiteral("ｴﾗｰ原因：") + description,
    };
    MessageService::show(lines.join(QStringLiteral("\r\n")), QStringLiteral("原因不明ｴﾗｰ"), MessageIcon::Warning);
}

void ShowFatalErrMsg(const VbError& error)
{
    ShowFatalErrMsg(error.number(), error.description());
}

void ShowFatalErrMsg(int number, const QString& description)
{
    const QStringList lines = {
        QStringLiteral("このﾒｯｾｰｼﾞの内容を"),
        QStringLiteral("ﾃｽﾊﾞﾙｿﾌﾄｳｪｱ迄ご連絡ください。"),
        QString(),
        QStringLiteral("ｴﾗｰ番号：") + QString::number(number),
        QStringLiteral("ｴﾗｰ原因：") + description,
    };
    MessageService::show(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), QStringLiteral("致命的ｴﾗｰ"),
                         MessageIcon::Warning);
}

// Rounding of doubles.

namespace {

// 10^n as a double; beyond its range the power overflows.
double pow10(int n)
{
    const double p = std::pow(10.0, n);
    if (!std::isfinite(p))
        throw VbError(VbError::Overflow);
    return p;
}

// A sum or quotient held in a single-precision variable (24-bit mantissa).
double heldSingle(double x)
{
    if (std::fabs(x) > std::numeric_limits<float>::max())
        throw VbError(VbError::Overflow);
    return static_cast<float>(x);
}

// Fix of x converted to fixed point: within 0.00005 below a whole number counts as that number.
double fixFixedPoint(double x)
{
    return double(Currency::fromDouble(x).raw() / Currency::Scale);
}

// Keeps the leading digits of m (at least 10^lead): Fix(m / p + add) * p with p = 10^(n - lead).
double leadingDigits(double m, int lead, double add)
{
    const double p = pow10(wholeDigitCount(m) - lead);
    return std::trunc(heldSingle(m / p + add)) * p;
}

} // namespace

double RoundValue(double value, std::int16_t mode, std::int16_t digits)
{
    if (value == 0)
        return 0;
    const double m = std::fabs(value);
    const int k = -digits; // decimals when digits <= 0
    double r = 0;
    switch (mode) {
    case 1:
    case 2:
        if (digits <= 0) {
            if (k >= 15)
                return value;
            r = mode == 1 ? fixFixedPoint((std::trunc(m * pow10(k + 1)) + 5) / 10) / pow10(k)
                          : fixFixedPoint(m * pow10(k)) / pow10(k);
        } else {
            const double whole = fixFixedPoint(m);
            r = mode == 1 ? std::trunc((whole / pow10(digits - 1) + 5) / 10) * pow10(digits)
                          : std::trunc(whole / pow10(digits)) * pow10(digits);
        }
        break;
    case 3:
        r = m < 1000 ? std::trunc(heldSingle(m + 0.5)) : leadingDigits(m, 3, 0.5);
        break;
    case 4:
        r = m < 1000 ? std::trunc(m) : leadingDigits(m, 3, 0);
        break;
    case 5:
        r = m < 100 ? std::trunc(m + 0.5) : leadingDigits(m, 2, 0.5);
        break;
    case 6:
        r = digits <= 0 ? std::trunc(heldSingle(m * pow10(k) + 0.9)) / pow10(k)
                        : std::trunc(heldSingle(m / pow10(digits) + 0.9)) * pow10(digits);
        break;
    default:
        break;
    }
    // A zero result stays +0 so that it never shows as "-0".
    return value < 0 && r != 0 ? -r : r;
}

} // namespace MduMain
