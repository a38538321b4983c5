#pragma once
// System-wide services of the foundation: settings accessors of TsSystem.ini, rounding, the
// built-in code tables.
#include "platform/Currency.h"

#include <QList>
#include <QString>



namespace MduValmora {

// Settings in TsSystem.ini of the program folder (History.ini for the last folder), one reader
// and one writer each. Readers give the stored text, "" when the file, section or key is missing
// (at most 254 bytes); each caller applies its own default. Writers create file and section.
QString GetRootPath();
void SetRootPath(const QString& path);
QString GetCardFolder();
void SetCardFolder(const QString& path);
QString GetAddress();
void SetAddress(const QString& text);
QString GetCompany();
void SetCompany(const QString& text);
QString GetTel();
void SetTel(const QString& text);
QString GetFax();
void SetFax(const QString& text);
QString GetKenCode();
void SetKenCode(const QString& code);
QString GetKenName();
void SetKenName(const QString& name);
QString GetViewMode();
void SetViewMode(qint16 mode);
QString GetSearchFolder();
void SetSearchFolder(const QString& text);
QString GetSearchValue();
void SetSearchValue(const QString& text);
QString GetSearchPlace();
void SetSearchPlace(const QString& path);
QString GetBaishuTensoHouhou();
void SetBaishuTensoHouhou(const QString& text);
QString GetSpreadDirect(const QString& formName);
void SetSpreadDirect(const QString& formName, qint16 direction);
QString GetHistoryPath();
void SetHistoryPath(const QString& path);
// The paper name and zoom a report key keeps ([PaperSize], [PaperScale]); the zoom is the
// stored number rounded half to even, 0 when not set.
QString GetPaperSize(const QString& reportKey);
void SetPaperSize(const QString& reportKey, const QString& size);
qint32 GetPaperScale(const QString& reportKey);
void SetPaperScale(const QString& reportKey, qint32 scale);
QString GetKenShiFDCDPath();
void SetKenShiFDCDPath(const QString& path);

// Rounding of amounts by a rounding kind: 1 half up, 2 truncate, 6 round up (adding 0.9 of the
// unit), 7 onto half steps of the next position up; any other kind gives 0. The unit is
// 10^(1 - place), or with significant digits not 0 the last of that many leading digits (a
// magnitude below 100 then stays as it is). Symmetric about zero. A unit finer than 0.0001 raises
// DivisionByZero, a result beyond the fixed-point range Overflow.
Currency RoundCurrency(Currency value, std::int32_t place, std::int32_t method, std::int16_t significant);
Currency RoundDouble(double value, std::int32_t place, std::int32_t method, std::int16_t significant);
// A land's trial price: the valuation price times (100 + kakusa) / 100, truncated toward zero to
// whole yen; a product that is no number or past the fixed-point range is given as it is.
double TrialPrice(double hyokaKakaku, double kakusa);

// Built-in code tables. A name from a code is "" for a code outside its table; a code from a name
// is the code of the first equal name (compared exactly) or 0. Fillers add the names in code order
// with each code as the entry's item data; lists join the names by tabs for a grid's combo cells.

// Region kinds 1 to 8; with bFarmland kinds 7 and 8 are both "農地地域", a name without a code.
QString RegionKindName(int code, bool bFarmland = false);
int RegionKindCode(const QString& name);

// The uses of a region kind, numbered UsageFirst to UsageCount; both 0 for another kind.
int UsageCount(int kind);
int UsageFirst(int kind);
QString UsageName(int kind, int use);
int UsageCode(int kind, const QString& name);

QString LandTypeName(int code);
QString YouinKindName(int code);
QString FactorCondName(int code);
QString RegionSideName(int code);
QString RoundMethodName(int code);
int RoundMethodCode(const QString& name);
QString CombineMethodName(int code);
int CombineMethodCode(const QString& name);
QString RoundTargetName(int code);
int RoundTargetCode(const QString& name);

// Digit settings 1 to 5; another code has 0 decimals and "" limits and format.
int DecimalCodeToPlaces(int code);
QString MaxValueText(int code);
QString MinValueText(int code);
QString NumberFormatText(int code);

// Land conditions as a list: an entry of one blank first.
QString LandCondList();
QString FloorKindList();                  // codes 0 to 4, code 0 one blank

QString BunshoKindName(int code);
int BunshoKindCode(const QString& name);

// The code tables that combo boxes list (screens/MduValmoraCombos): names with their codes in
// code order.
enum class CodeTable { RegionKinds, LandConds, InfoSources, Jijyo };
struct CodeEntry {
    QString name;
    int code = 0;
};
QList<CodeEntry> CodeTableEntries(CodeTable table);

} // namespace MduValmora
