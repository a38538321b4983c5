/*
 * Supplies stateless helpers for paths and files, ini settings, error messages, rounding, and
 * texts and dates. Paths are turned into native bytes by NativeName just before the system calls,
 * and ini and dialog work is handed to the platform services. File routines report failure by
 * their return value or ignore it, while rounding raises a VbError when a step overflows.
 * RoundValue works on the magnitude through small helpers and puts the sign back at the end.
 */
#include "foundation/MduMain.h"

#include "foundation/WholeDigits.h"
#include "platform/AppPaths.h"
#include "platform/CardFile.h"
#include "platform/Conventions.h"
#include "platform/Cp932.h"
#include "platform/Currency.h"
#include "platform/FileDialogService.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/NativeName.h"
#include "platform/SavedFile.h"
#include "platform/database/Dao.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace MduMain {

QString AddPathSep(const QString& path)
{
    // Trailing blanks are ignored for the test only: "data/ " comes back as it is, blank included.
    QString trimmed = path;
    while (trimmed.endsWith(QLatin1Char(' ')))
        trimmed.chop(1);
    if (trimmed.endsWith(QLatin1Char('/')) || trimmed.endsWith(QLatin1Char('\\')))
        return path;
    return path + QLatin1Char('/');
}

bool IsFolder(const QString& path)
{
    struct stat status {};
    return !path.isEmpty() && ::stat(NativeName::encode(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsFile(const QString& path)
{
    struct stat status {};
    return !path.isEmpty() && ::stat(NativeName::encode(path).constData(), &status) == 0 && !S_ISDIR(status.st_mode);
}

qint64 FileLength(const QString& path)
{
    struct stat status {};
    return ::stat(NativeName::encode(path).constData(), &status) == 0 ? qint64(status.st_size) : 0;
}

Variant NullToStr(const Variant& value)
{
    return value.isNull() ? Variant(QString()) : value;
}

Variant NullToZero(const Variant& value)
{
    // An empty text counts as Null here and becomes a 16-bit zero, while a text such as "0" keeps
    // its type.
    if (value.isNull() || (value.isString() && value.toString().isEmpty()))
        return Variant(std::int16_t(0));
    return value;
}

QString ReadIniString(const QString& section, const QString& key, const QString& file)
{
    // The size passed includes the closing NUL, hence one more than the bytes a value may have.
    return IniFile::readString(file, section, key, QString(), IniValueBytes + 1);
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
    if (number == dao::DaoError::FolderReadOnly) {
        MessageService::show(QStringLiteral("このﾃﾞｰﾀは読み取り専用で開いているため、変更を保存できません。")
                                 + Conventions::CrLf + Conventions::CrLf + description,
                             AppPaths::programName(), MessageIcon::Information);
        return;
    }
    if (number == dao::DaoError::NotAFile) {   // a card folder refused: the text names the entry
        MessageService::show(description, AppPaths::programName(), MessageIcon::Warning);
        return;
    }
    if (number == dao::DaoError::Locked) {
        MessageService::show(QStringLiteral("このﾃﾞｰﾀは他のｳｨﾝﾄﾞｳまたは他のｺﾝﾋﾟｭｰﾀが使用中のため、更新できませんでした。")
                                 + Conventions::CrLf
                                 + QStringLiteral("しばらく待ってから、もう一度実行してください。"),
                             AppPaths::programName(), MessageIcon::Warning);
        return;
    }
    const QStringList lines = {
        QStringLiteral("原因不明のｴﾗｰが発生しました。"),
        QStringLiteral("続行しても同じｴﾗｰが出るようでしたら"),
        QStringLiteral("このﾒｯｾｰｼﾞの内容を"),
        QStringLiteral("ﾃｽﾊﾞﾙｿﾌﾄｳｪｱ迄ご連絡ください。"),
        QString(),
        QStringLiteral("ｴﾗｰ番号：") + QString::number(number),
        QStringLiteral("ｴﾗｰ原因：") + description,
    };
    MessageService::show(lines.join(Conventions::CrLf), QStringLiteral("原因不明ｴﾗｰ"), MessageIcon::Warning);
}

VbError ErrorOf(const std::exception& error)
{
    // The cast needs the exception by reference: a copy made as the base class would have lost its
    // number.
    if (const auto* vbError = dynamic_cast<const VbError*>(&error))
        return *vbError;
    return VbError(-2147467259, QString::fromLocal8Bit(error.what()));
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
    MessageService::show(lines.join(Conventions::CrLf) + Conventions::CrLf, QStringLiteral("致命的ｴﾗｰ"),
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
    // The range is tested before the cast because converting a double beyond float's range is
    // undefined. Within it the value keeps about seven digits: 16777217 becomes 16777216.
    if (std::fabs(x) > std::numeric_limits<float>::max())
        throw VbError(VbError::Overflow);
    return static_cast<float>(x);
}

// Fix of x converted to fixed point: within 0.00005 below a whole number counts as that number.
double fixFixedPoint(double x)
{
    // fromDouble rounds to four decimals and the integer division then cuts them off: 2.99996
    // gives 30000 ten-thousandths and so 3, while 2.9999 gives 29999 and so 2.
    return double(Currency::fromDouble(x).raw() / Currency::Scale);
}

// Keeps the leading digits of m (at least 10^lead): Fix(m / p + add) * p with p = 10^(n - lead).
double leadingDigits(double m, int lead, double add)
{
    // For 12345 with three leading digits p is 100: 123.45 + 0.5 is cut to 123, giving 12300.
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
            // One decimal beyond the unit is kept, the rest cut, and 5 added to it: for 1.25 at
            // one decimal 125 + 5 = 130, a tenth of it is 13 and the result 1.3, while 1.249
            // starts from 124 and gives 1.2.
            r = mode == 1 ? fixFixedPoint((std::trunc(m * pow10(k + 1)) + 5) / 10) / pow10(k)
                          : fixFixedPoint(m * pow10(k)) / pow10(k);
        } else {
            // Decimals go first: 1249.99 at hundreds becomes 1249, then 124.9 + 5 = 129.9, a tenth
            // of it is cut to 12 and the result is 1200.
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
        // Adding 0.9 instead of taking the ceiling leaves a small excess unrounded: at hundreds
        // 1250 gives 12.5 + 0.9 = 13.4 and so 1300, but 1205 gives 12.95 and so 1200.
        r = digits <= 0 ? std::trunc(heldSingle(m * pow10(k) + 0.9)) / pow10(k)
                        : std::trunc(heldSingle(m / pow10(digits) + 0.9)) * pow10(digits);
        break;
    default:
        break;
    }
    // A zero result stays +0 so that it never shows as "-0".
    return value < 0 && r != 0 ? -r : r;
}

// Shared utilities.

namespace {

qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

QString withDigits(std::int32_t n, const QString& format)
{
    // The count of "0" sets the least width and longer numbers are not cut: 5 is "05" for "00" but
    // "5" for "#0".
    return QStringLiteral("%1").arg(n, int(format.count(QLatin1Char('0'))), 10, QLatin1Char('0'));
}

} // namespace

bool MakeFolder(const QString& path)
{
    return !path.isEmpty() && ::mkdir(NativeName::encode(path).constData(), 0777) == 0;
}

void DeleteFile(const QString& path)
{
    const qsizetype cut = lastSeparator(path);
    const QString folder = cut < 0 ? QStringLiteral(".") : path.left(cut + 1);
    const QString name = path.mid(cut + 1);
    if (name.isEmpty())
        return;
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) {
        ::unlink(NativeName::encode(AppPaths::findFile(folder, name)).constData());
        return;
    }
    // "*.*" matches every name, as on the system the patterns come from; "[" is no set here.
    QString pattern = name == QLatin1String("*.*") ? QStringLiteral("*") : name;
    // Qt's wildcards read "[" as the start of a set; "[[]" is a set holding just that bracket, so
    // it matches literally.
    pattern.replace(QLatin1Char('['), QLatin1String("[[]"));
    const QRegularExpression matches(
        QRegularExpression::wildcardToRegularExpression(pattern),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& entry : NativeName::namesIn(folder)) {
        if (matches.match(entry).hasMatch())
            ::unlink(NativeName::encode(QDir(folder).filePath(entry)).constData());   // a folder stays
    }
}

bool CopyFileSafe(const QString& source, const QString& target)
{
    QFile in;
    if (!CardFile::open(in, source, QIODevice::ReadOnly))
        return false;
    // The target is replaced only by the commit at the end of the source; an earlier return leaves
    // the copy uncommitted.
    SavedFile out(target);
    if (!out.open())
        return false;
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        // The read error is tested first, so write never gets a negative size; at the end of the
        // source it writes 0 bytes and passes.
        if (n < 0 || out.file().write(buffer, n) != n)
            return false;
        if (n == 0)
            return out.commit();
    }
}

QString GetFileNamePart(const QString& path)
{
    const qsizetype cut = lastSeparator(path);
    return cut < 0 ? QString() : path.mid(cut + 1);
}

QString GetFolderPart(const QString& path)
{
    const qsizetype cut = lastSeparator(path);
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString StripExtension(const QString& name)
{
    // Expects a bare name: a dot in a folder's name would be taken for the extension's when the
    // last part has none.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString ShortPathName(const QString& path)
{
    return IsFile(path) || IsFolder(path) ? path : QString();
}

bool SameText(const QString& a, const QString& b)
{
    // Case is folded for full-width letters too, but a full-width letter never equals its
    // half-width form.
    return a.toUpper() == b.toUpper();
}

int LenAnsi(const QString& text)
{
    return Cp932::byteLength(text);
}

QString RomanNumeral(int n, bool bFullWidth)
{
    if (n < 1 || n > 100)
        return QString();
    // The order from high to low, with pairs such as 90 and 4 as values of their own, lets plain
    // subtraction work: 94 gives XC, then IV.
    static const std::pair<int, QLatin1StringView> numerals[] = {
        {100, QLatin1StringView("C")}, {90, QLatin1StringView("XC")}, {50, QLatin1StringView("L")},
        {40, QLatin1StringView("XL")}, {10, QLatin1StringView("X")},  {9, QLatin1StringView("IX")},
        {5, QLatin1StringView("V")},   {4, QLatin1StringView("IV")},  {1, QLatin1StringView("I")},
    };
    QString text;
    for (const auto& [value, numeral] : numerals) {
        for (; n >= value; n -= value)
            text += numeral;
    }
    return bFullWidth ? Cp932::toFullWidth(text) : text;
}

std::int32_t TodayYMD()
{
    const QDate today = QDate::currentDate();
    return today.year() * 10000 + today.month() * 100 + today.day();
}

QString DateToYMD(const QString& text)
{
    if (!text.contains(QLatin1Char('/')))
        return text;
    try {
        const double serial = Variant(text).toDate().serial;
        // Serials count days from this base; the fraction is the time of day, which floor drops
        // from a serial of 0 or more.
        return QDate(1899, 12, 30).addDays(qint64(std::floor(serial))).toString(QStringLiteral("yyyyMMdd"));
    } catch (const VbError&) {
        return QString();
    }
}

QString FormatEraYear(std::int32_t n, const QString& format)
{
    return n == 1 ? QStringLiteral("元") : withDigits(n, format);
}

namespace {

bool asciiDigits(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

std::optional<QDate> StoredDay(const QString& text)
{
    // With eight digits assured the conversions below cannot fail, and QDate alone decides whether
    // the day exists, refusing month 13.
    if (text.size() != 8 || !asciiDigits(text))
        return std::nullopt;
    const QDate day(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
    return day.isValid() ? std::optional(day) : std::nullopt;
}

bool UnreadableDate(const QString& text)
{
    return dao::holdsUnreadableText(text) || (!text.isEmpty() && !StoredDay(text));
}

QString YMDToKanjiDate(const QString& text, bool bFullWidth, bool bNoPad)
{
    // A two-digit year makes six characters, a four-digit year eight; any other length gives 0 and
    // ends the conversion. Only length and digits are checked, so unlike StoredDay this does not
    // refuse a month of 13.
    const qsizetype yearLength = text.size() == 6 ? 2 : text.size() == 8 ? 4 : 0;
    if (yearLength == 0 || !asciiDigits(text))
        return QString();
    const QString format = bNoPad ? QStringLiteral("#0") : QStringLiteral("00");
    const auto number = [&](qsizetype from, qsizetype length) { return Variant(text.mid(from, length)).toLong(); };
    QStringList parts = {FormatEraYear(number(0, yearLength), format), withDigits(number(yearLength, 2), format),
                         withDigits(number(yearLength + 2, 2), format)};
    if (bFullWidth) {
        for (QString& part : parts)
            part = Cp932::toFullWidth(part);
    }
    return parts[0] + QStringLiteral("年") + parts[1] + QStringLiteral("月") + parts[2] + QStringLiteral("日");
}

QString BrowseFolder(QWidget* owner, const QString& startFolder, QString& title)
{
    if (title.isEmpty())
        title = QStringLiteral("ﾌｫﾙﾀﾞを選択してください");
    return FileDialogService::chooseFolder(owner, startFolder, title);
}

QString BrowseFolder(QWidget* owner, const QString& startFolder, const QString& title)
{
    // The copy must not be const: a const title would select this overload again and recurse
    // without end.
    QString shown = title;
    return BrowseFolder(owner, startFolder, shown);
}

QString OpenFileDialog(QWidget* owner, const QString& filter, QString& folder, QString& title)
{
    if (title.isEmpty())
        title = QStringLiteral("ファイルを開く");
    // A folder of blanks alone counts as empty, whereas a title must hold no character at all to
    // be replaced.
    if (folder.trimmed().isEmpty())
        folder = AppPaths::programFolder();
    return FileDialogService::chooseOpenFile(owner, filter, folder, title);
}

QString OpenFileDialog(QWidget* owner, const QString& filter, const QString& folder, const QString& title)
{
    QString start = folder, shown = title;
    return OpenFileDialog(owner, filter, start, shown);
}

} // namespace MduMain
