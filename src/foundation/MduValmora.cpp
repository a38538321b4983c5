/*
 * Stores program settings in ini files, rounds amounts, and maps the codes of built-in tables to
 * their names and back. Getters read the file when called and setters write to it directly, so no
 * copy of a setting is held here. The rounding entry points work on the absolute value, turn a
 * position or a count of significant digits into a power of ten, round the quotient by that unit
 * and restore the sign. The tables are constant and searched row by row; an unknown code reads as
 * an empty name and an unknown name as code 0.
 */
#include "foundation/MduValmora.h"

#include "foundation/MduMain.h"
#include "foundation/WholeDigits.h"
#include "platform/AppPaths.h"
#include "platform/NativeName.h"
#include "platform/VbError.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

namespace MduValmora {

namespace {

QString iniIn(const QString& name)
{
    return AppPaths::findFile(AppPaths::programFolder(), name);
}

QString readSystem(const QString& section, const QString& key)
{
    return MduMain::ReadIniString(section, key, iniIn(QStringLiteral("TsSystem.ini")));
}

void writeSystem(const QString& section, const QString& key, const QString& value)
{
    MduMain::WriteIniString(section, key, iniIn(QStringLiteral("TsSystem.ini")), value);
}

// A folder's path in a settings file, by its bytes even where they are not UTF-8.
QString readPath(const QString& section, const QString& key, const QString& file = QStringLiteral("TsSystem.ini"))
{
    return NativeName::fromText(MduMain::ReadIniString(section, key, iniIn(file)));
}

// Must mirror readPath: a path stored with asText comes back right only through fromText, so a
// setting keeps to one pair for reading and writing.
void writePath(const QString& section, const QString& key, const QString& path, const QString& file = QStringLiteral("TsSystem.ini"))
{
    MduMain::WriteIniString(section, key, iniIn(file), NativeName::asText(path));
}

// Unrelated settings share these two keys, so it is the section that tells them apart.
const QString kPath = QStringLiteral("Path");
const QString kMode = QStringLiteral("Mode");

} // namespace

QString GetRootPath() { return readPath(QStringLiteral("RootPath"), kPath); }
void SetRootPath(const QString& path) { writePath(QStringLiteral("RootPath"), kPath, path); }
QString GetCardFolder() { return readPath(QStringLiteral("CardMDBPath"), kPath); }
void SetCardFolder(const QString& path) { writePath(QStringLiteral("CardMDBPath"), kPath, path); }
QString GetAddress() { return readSystem(QStringLiteral("Address"), kPath); }
void SetAddress(const QString& text) { writeSystem(QStringLiteral("Address"), kPath, text); }
QString GetCompany() { return readSystem(QStringLiteral("Company"), kPath); }
void SetCompany(const QString& text) { writeSystem(QStringLiteral("Company"), kPath, text); }
QString GetTel() { return readSystem(QStringLiteral("Tel"), kPath); }
void SetTel(const QString& text) { writeSystem(QStringLiteral("Tel"), kPath, text); }
QString GetFax() { return readSystem(QStringLiteral("FAX"), kPath); }
void SetFax(const QString& text) { writeSystem(QStringLiteral("FAX"), kPath, text); }
QString GetKenCode() { return readSystem(QStringLiteral("KenName"), QStringLiteral("Code")); }
void SetKenCode(const QString& code) { writeSystem(QStringLiteral("KenName"), QStringLiteral("Code"), code); }
QString GetKenName() { return readSystem(QStringLiteral("KenName"), QStringLiteral("Name")); }
void SetKenName(const QString& name) { writeSystem(QStringLiteral("KenName"), QStringLiteral("Name"), name); }
// The mode comes back as text although it is set as a number, so a missing entry reads as "" and
// stays distinct from 0.
QString GetViewMode() { return readSystem(QStringLiteral("View"), kMode); }
void SetViewMode(qint16 mode) { writeSystem(QStringLiteral("View"), kMode, QString::number(mode)); }
QString GetSearchFolder() { return readSystem(QStringLiteral("SearchFolder"), kMode); }
void SetSearchFolder(const QString& text) { writeSystem(QStringLiteral("SearchFolder"), kMode, text); }
QString GetSearchValue() { return readSystem(QStringLiteral("SearchValue"), kMode); }
void SetSearchValue(const QString& text) { writeSystem(QStringLiteral("SearchValue"), kMode, text); }
QString GetSearchPlace() { return readPath(QStringLiteral("SearchPlace"), kMode); }
void SetSearchPlace(const QString& path) { writePath(QStringLiteral("SearchPlace"), kMode, path); }
QString GetBaishuTensoHouhou() { return readSystem(QStringLiteral("BaishuTensoHouhou"), kMode); }
void SetBaishuTensoHouhou(const QString& text) { writeSystem(QStringLiteral("BaishuTensoHouhou"), kMode, text); }
QString GetSpreadDirect(const QString& formName) { return readSystem(QStringLiteral("SpreadDirect"), formName); }
void SetSpreadDirect(const QString& formName, qint16 direction)
{
    writeSystem(QStringLiteral("SpreadDirect"), formName, QString::number(direction));
}
QString GetPaperSize(const QString& reportKey) { return readSystem(QStringLiteral("PaperSize"), reportKey); }
void SetPaperSize(const QString& reportKey, const QString& size) { writeSystem(QStringLiteral("PaperSize"), reportKey, size); }
qint32 GetPaperScale(const QString& reportKey)
{
    bool ok = false;
    const double scale = readSystem(QStringLiteral("PaperScale"), reportKey).trimmed().toDouble(&ok);
    // Ties go to the even number under the default rounding mode, so 82.5 gives 82 and 83.5 gives
    // 84. A missing or unreadable entry gives 0.
    return ok ? static_cast<qint32>(std::nearbyint(scale)) : 0;
}
void SetPaperScale(const QString& reportKey, qint32 scale)
{
    writeSystem(QStringLiteral("PaperScale"), reportKey, QString::number(scale));
}
QString GetKenShiFDCDPath() { return readPath(QStringLiteral("KenShiFDCDPath"), kMode); }
void SetKenShiFDCDPath(const QString& path) { writePath(QStringLiteral("KenShiFDCDPath"), kMode, path); }

QString GetHistoryPath() { return readPath(QStringLiteral("History"), kPath, QStringLiteral("History.ini")); }
void SetHistoryPath(const QString& path) { writePath(QStringLiteral("History"), kPath, path, QStringLiteral("History.ini")); }

// Rounding.

namespace {

// The numbers are those of kRoundMethods. Methods 3 to 5 have no kind here, and roundQuotient
// gives 0 for them.
enum Kind { HalfUp = 1, Truncate = 2, RoundUp = 6, HalfStep = 7 };

// A quotient as the rounding reads it: written with 15 significant digits and read back, so
// that 12.35 / 0.1 = 123.49999999999999 counts as 123.5.
double significant15(double x)
{
    char text[32];
    // Precision 14 counts the digits after the point, so with the one before it 15 are written.
    // The longest result, with sign and a three-digit exponent, takes 22 characters and fits the
    // buffer.
    const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 14);
    double read = 0;
    std::from_chars(text, written.ptr, read);
    return read;
}

std::int64_t unitExponent(double m, std::int32_t place, std::int16_t significant)
{
    // Place 1 is the units position, exponent 0; place 3 is two decimals, exponent -2, and place 0
    // the tens. With 3 significant digits 12345 has five whole digits, so the exponent is 2. The
    // subtraction is done in 64 bits so that an extreme place cannot overflow.
    return significant != 0 ? wholeDigitCount(m) - significant : 1 - std::int64_t(place);
}

// The unit 10^exponent in fixed point; finer than 0.0001 it is 0 and dividing by it fails.
Currency unit(std::int64_t exponent)
{
    if (exponent < -4)
        throw VbError(VbError::DivisionByZero);
    if (exponent > 14)
        throw VbError(VbError::Overflow); // 10^19 ten-thousandths
    // raw counts ten-thousandths: it starts at 1 for exponent -4, reaches 10000 for the units
    // position and 10^18 for exponent 14, the largest power of ten that a signed 64-bit number
    // holds.
    std::int64_t raw = 1;
    for (std::int64_t i = -4; i < exponent; ++i)
        raw *= 10;
    return Currency::fromRaw(raw);
}

// The kinds in double arithmetic on a quotient q = m / u, its tenth and the unit u.
double roundQuotient(double q, double tenth, double u, std::int32_t method)
{
    switch (method) {
    case HalfUp:
        return std::trunc(q + 0.5) * u;
    case Truncate:
        return std::trunc(q) * u;
    case RoundUp:
        return std::trunc(q + 0.9) * u;
    // With u = 1 the quotient 123 becomes 120, 125 stays 125 and 127 becomes 130. The last digit
    // comes from the cut quotient, so 123.9 still counts as digit 3 and goes down to 120.
    case HalfStep: {
        // Digit 0-3: down to the next position up; 4-6: its half step; 7-9: up to the next step.
        const double digit = std::fmod(std::trunc(q), 10);
        if (digit <= 3)
            return std::trunc(tenth) * (10 * u);
        if (digit <= 6)
            return std::trunc(tenth) * (10 * u) + 5 * u;
        // A last digit of 7 or more leaves at least 0.7 in tenth, so adding 0.9 lands in the next
        // step.
        return std::trunc(tenth + 0.9) * (10 * u);
    }
    default:
        return 0;
    }
}

// A magnitude m >= 0 at the unit u = 10^e. At the units position the magnitude is taken as it
// is; elsewhere every quotient is read back to 15 digits.
double roundMagnitude(double m, std::int64_t e, double u, std::int32_t method)
{
    if (e == 0)
        return roundQuotient(m, m / 10, u, method);
    const double q = significant15(m / u);
    return roundQuotient(q, method == HalfStep ? significant15(q / 10) : 0, u, method);
}

// The same on a fixed-point magnitude. An amount of at most 15 digits divided by 10^k has at
// most 15 significant digits, and the double quotient lies well within half a 15th digit of it:
// read back to 15 digits it is the exact quotient rounded once, which one division of exact
// operands gives without the text.
double roundFixed(Currency m, std::int64_t e, double u, std::int32_t method)
{
    // The table runs to 1e19 because the tenth needs the power after k, which is at most 18.
    // Powers of ten up to 1e22 are exact in a double, so both operands of the divisions are exact.
    constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
    const std::int64_t k = e + 4; // 0 to 18: unit has refused the others
    // 10^15 ten-thousandths are an amount of 10^11. Below that raw also stays under 2^53, so its
    // conversion to double loses nothing.
    if (e == 0 || m.raw() >= 1'000'000'000'000'000) // the magnitude itself; more digits than the text keeps
        return roundMagnitude(m.toDouble(), e, u, method);
    const double raw = double(m.raw());
    // For 12.35 at one decimal, e is -1 and k is 3: 123500 / 1000 is exactly 123.5, which half up
    // turns into 124 units of 0.1, or 12.4.
    return roundQuotient(raw / kPowers[k], raw / kPowers[k + 1], u, method);
}

} // namespace

// When significant is not 0 it overrides place and counts the leading digits to keep: 12345 with 3
// gives 12300 for methods 1 and 2.
Currency RoundCurrency(Currency value, std::int32_t place, std::int32_t method, std::int16_t significant)
{
    const bool negative = value < Currency();
    const Currency m = negative ? -value : value;
    // With a significant count, amounts below 100 return unchanged whatever the method, decimals
    // included.
    if (significant != 0 && m < Currency::fromInt(100))
        return value;
    const std::int64_t e = unitExponent(m.toDouble(), place, significant);
    // unit comes before the rounding because it refuses exponents outside -4 to 14, on which the
    // table index in roundFixed relies.
    const Currency u = unit(e);
    Currency r;
    if (e == 0 && (method == HalfUp || method == Truncate || method == RoundUp)) {
        // At the units position these kinds stay in fixed point: Fix(m + 0.5), Fix(m), Fix(m + 0.9).
        const Currency add = Currency::fromRaw(method == HalfUp ? 5000 : method == RoundUp ? 9000 : 0);
        // The integer division cuts off the decimals: 12.5 is 125000, plus 5000 makes 130000, and
        // so 13. No double is involved, so large amounts keep their last digits.
        r = Currency::fromInt((m + add).raw() / Currency::Scale);
    } else {
        r = Currency::fromDouble(roundFixed(m, e, u.toDouble(), method));
    }
    return negative ? -r : r;
}

// Mirrors RoundCurrency for a double but keeps to double arithmetic until the last step, so
// quotients off the units position are read back through 15 digits. The result is Currency, so
// even a value returned early is limited to four decimals.
Currency RoundDouble(double value, std::int32_t place, std::int32_t method, std::int16_t significant)
{
    const double m = std::fabs(value);
    if (significant != 0 && m < 100)
        return Currency::fromDouble(value);
    const std::int64_t e = unitExponent(m, place, significant);
    const Currency r = Currency::fromDouble(roundMagnitude(m, e, unit(e).toDouble(), method));
    return value < 0 ? -r : r;
}

// kakusa is a percentage added to the price: 12345 with 3 gives 12345 * 103 / 100 = 12715.35, cut
// to 12715.
double TrialPrice(double hyokaKakaku, double kakusa)
{
    const double price = hyokaKakaku * (100 + kakusa) / 100;
    // Place 1 and method 2 cut to whole units; a price that Currency cannot hold skips the
    // conversion and keeps its decimals.
    return Currency::Holds(price) ? RoundCurrency(Currency::fromDouble(price), 1, 2, 0).toDouble() : price;
}

// Built-in code tables.

namespace {

struct CodeName {
    int code;
    const char16_t* name;
};

// The code starts again at 1 within each kind, so a row is identified by both numbers; kind is a
// code of kRegionKinds.
struct Use {
    int kind;
    int code;
    const char16_t* name;
};

struct DigitSetting {
    int code;
    int decimals;
    const char16_t* max;
    const char16_t* min;
    const char16_t* format;
};

constexpr CodeName kRegionKinds[] = {
    {1, u"住宅地域"},
    {2, u"別荘地域"},
    {3, u"商業地域"},
    {4, u"工業地域"},
    {5, u"宅地見込地地域"},
    {6, u"林地地域"},
    {7, u"田地地域"},
    {8, u"畑地地域"},
};

constexpr Use kUses[] = {
    {1, 1, u"優良住宅地域"},
    {1, 2, u"標準住宅地域"},
    {1, 3, u"混在住宅地域"},
    {1, 4, u"農家集落地域"},
    {2, 1, u"別荘地域"},
    {3, 1, u"高度商業地域"},
    {3, 2, u"準高度商業地域"},
    {3, 3, u"普通商業地域"},
    {3, 4, u"近隣商業地域"},
    {3, 5, u"郊外路線商業地域"},
    {4, 1, u"大工場地域"},
    {4, 2, u"中小工場地域"},
    {5, 1, u"大中規模開発地域"},
    {5, 2, u"小規模開発地域"},
    {6, 1, u"都市近郊林地地域"},
    {6, 2, u"農村林地地域"},
    {6, 3, u"林業本場林地地域"},
    {6, 4, u"山村奥地林地地域"},
    {7, 1, u"田地地域"},
    {8, 1, u"畑地地域"},
};

constexpr CodeName kLandTypes[] = {
    {1, u"住宅地"},
    {2, u"別荘地"},
    {3, u"商業地"},
    {4, u"工業地"},
    {5, u"宅地見込地"},
    {6, u"林地"},
    {7, u"田地"},
    {8, u"畑地"},
};

constexpr CodeName kYouinKinds[] = {
    {1, u"個別的要因"},
    {2, u"地域要因"},
};

constexpr CodeName kFactorConds[] = {
    {1, u"街路条件"},
    {2, u"交通・接近条件"},
    {3, u"環境条件"},
    {4, u"自然的条件"},
    {5, u"宅地化条件"},
    {6, u"画地条件"},
    {7, u"宅地造成条件"},
    {8, u"行政的条件"},
    {9, u"その他条件"},
};

constexpr CodeName kRegionSides[] = {
    {1, u"近隣地域"},
    {2, u"類似地域"},
};

// Codes 1 to 6 are also the modes of MduMain::RoundValue, and 1, 2, 6 and 7 the kinds of
// RoundCurrency and RoundDouble, so a code known to one may give 0 in the other.
constexpr CodeName kRoundMethods[] = {
    {1, u"四捨五入"},
    {2, u"切り捨て"},
    {3, u"上３桁丸め"},
    {4, u"上３桁切り捨て"},
    {5, u"上２桁丸め"},
    {6, u"切り上げ"},
    {7, u"丸め計算"},
};

constexpr CodeName kCombineMethods[] = {
    {1, u"和"},
    {2, u"積"},
};

// Codes start at 0 here, so RoundTargetCode gives 0 both for the first name and for an unknown
// one.
constexpr CodeName kRoundTargets[] = {
    {0, u"格差(+,-)に対しての丸め計算を実行"},
    {1, u"格差(100基準)に対しての丸め計算を実行"},
};

constexpr CodeName kLandConds[] = {
    {1, u"更地"},
    {2, u"建付地"},
    {3, u"借地"},
    {4, u"底地"},
};

constexpr CodeName kInfoSources[] = {
    {1, u"売主"},
    {2, u"買主"},
    {3, u"仲介者"},
    {4, u"鑑定士"},
    {5, u"宅建業者"},
    {6, u"他官庁"},
    {7, u"地元精通者"},
    {8, u"その他"},
};

constexpr CodeName kJijyo[] = {
    {1, u"正常"},
    {2, u"売り急ぎ"},
    {3, u"買い進み"},
    {4, u"その他"},
};

// The first row is a blank with code 0, so in FloorKindList the position counted from 0 equals the
// code.
constexpr CodeName kFloorKinds[] = {
    {0, u" "},
    {1, u"地下"},
    {2, u"塔屋"},
    {3, u"一括"},
    {4, u"駐車"},
};

constexpr DigitSetting kDigitSettings[] = {
    {1, 0, u"999", u"-999", u"##0"},
    {2, 1, u"999.9", u"-999.9", u"##0.0"},
    {3, 2, u"999.99", u"-999.99", u"##0.00"},
    {4, 3, u"999.999", u"-999.999", u"##0.000"},
    {5, 4, u"999.9999", u"-999.9999", u"##0.0000"},
};

constexpr CodeName kBunshoKinds[] = {
    {1, u"時点修正：近隣・・公示価格"},
    {2, u"時点修正：近隣・・標準価格"},
    {3, u"時点修正：県又は市区町村別・・"},
    {4, u"時点修正：日本不動産研究所・・"},
    {5, u"時点修正：全国農協会議所・・"},
    {6, u"時点修正：類似不動産・・"},
    {7, u"時点修正：不動産鑑定業者の・・"},
    {8, u"時点修正：認定変動率"},
    {9, u"比準価格算出表：採用理由"},
    {10, u"標準地価格調書：当該地域の用途的特徴"},
    {11, u"標準地価格調書：摘要"},
    {12, u"類似地域概要説明書：当該地域の用途的特徴"},
    {13, u"類似地域概要説明書：摘要"},
    {14, u"積算価格算出表：採用理由"},
    {15, u"収益価格算出表（直接）：備考"},
    {16, u"収益価格算出表（間接）：採用理由"},
    {17, u"土地価格調整内訳表：調整理由"},
    {18, u"土地価格調整内訳表：備考"},
};

// Common name for kinds 7 and 8 when the caller asks for farmland. It is in no table, so
// RegionKindCode gives 0 for it.
constexpr char16_t kFarmland[] = u"農地地域";

QString nameOf(std::span<const CodeName> table, int code)
{
    for (const CodeName& row : table) {
        if (row.code == code)
            return QString::fromUtf16(row.name);
    }
    return QString();
}

int codeOf(std::span<const CodeName> table, const QString& name)
{
    for (const CodeName& row : table) {
        // The whole name must match exactly, full-width and half-width forms counting as
        // different.
        if (name == QStringView(row.name))
            return row.code;
    }
    return 0;
}

QString tabList(std::span<const CodeName> table)
{
    QStringList names;
    for (const CodeName& row : table)
        names.append(QString::fromUtf16(row.name));
    return names.join(QLatin1Char('\t'));
}

const DigitSetting* digitSetting(int code)
{
    for (const DigitSetting& setting : kDigitSettings) {
        if (setting.code == code)
            return &setting;
    }
    return nullptr;
}

// A text of the digit setting; "" for an unknown code.
QString digitText(int code, const char16_t* DigitSetting::*text)
{
    const DigitSetting* setting = digitSetting(code);
    return setting ? QString::fromUtf16(setting->*text) : QString();
}

} // namespace

QString RegionKindName(int code, bool bFarmland)
{
    if (bFarmland && (code == 7 || code == 8))
        return QString::fromUtf16(kFarmland);
    return nameOf(kRegionKinds, code);
}

int RegionKindCode(const QString& name)
{
    return codeOf(kRegionKinds, name);
}

int UsageCount(int kind)
{
    return int(std::count_if(std::begin(kUses), std::end(kUses), [kind](const Use& u) { return u.kind == kind; }));
}

int UsageFirst(int kind)
{
    return UsageCount(kind) > 0 ? 1 : 0;
}

QString UsageName(int kind, int use)
{
    for (const Use& u : kUses) {
        if (u.kind == kind && u.code == use)
            return QString::fromUtf16(u.name);
    }
    return QString();
}

int UsageCode(int kind, const QString& name)
{
    for (const Use& u : kUses) {
        if (u.kind == kind && name == QStringView(u.name))
            return u.code;
    }
    return 0;
}

QString LandTypeName(int code)
{
    return nameOf(kLandTypes, code);
}

QString YouinKindName(int code)
{
    return nameOf(kYouinKinds, code);
}

QString FactorCondName(int code)
{
    return nameOf(kFactorConds, code);
}

QString RegionSideName(int code)
{
    return nameOf(kRegionSides, code);
}

QString RoundMethodName(int code)
{
    return nameOf(kRoundMethods, code);
}

int RoundMethodCode(const QString& name)
{
    return codeOf(kRoundMethods, name);
}

QString CombineMethodName(int code)
{
    return nameOf(kCombineMethods, code);
}

int CombineMethodCode(const QString& name)
{
    return codeOf(kCombineMethods, name);
}

QString RoundTargetName(int code)
{
    return nameOf(kRoundTargets, code);
}

int RoundTargetCode(const QString& name)
{
    return codeOf(kRoundTargets, name);
}

int DecimalCodeToPlaces(int code)
{
    const DigitSetting* setting = digitSetting(code);
    // 0 is the answer for an unknown code as well as for code 1, which has no decimals.
    return setting ? setting->decimals : 0;
}

QString MaxValueText(int code)
{
    return digitText(code, &DigitSetting::max);
}

QString MinValueText(int code)
{
    return digitText(code, &DigitSetting::min);
}

QString NumberFormatText(int code)
{
    return digitText(code, &DigitSetting::format);
}

QString LandCondList()
{
    // The table has no blank row, so one is put in front; position 0 is the blank and position n
    // is code n.
    return QStringLiteral(" \t") + tabList(kLandConds);
}

QString FloorKindList()
{
    return tabList(kFloorKinds);
}

QList<CodeEntry> CodeTableEntries(CodeTable table)
{
    std::span<const CodeName> rows;
    switch (table) {
    case CodeTable::RegionKinds: rows = kRegionKinds; break;
    case CodeTable::LandConds: rows = kLandConds; break;
    case CodeTable::InfoSources: rows = kInfoSources; break;
    case CodeTable::Jijyo: rows = kJijyo; break;
    }
    QList<CodeEntry> entries;
    for (const CodeName& row : rows)
        entries.append({QString::fromUtf16(row.name), row.code});
    return entries;
}

QString BunshoKindName(int code)
{
    return nameOf(kBunshoKinds, code);
}

int BunshoKindCode(const QString& name)
{
    return codeOf(kBunshoKinds, name);
}

} // namespace MduValmora
