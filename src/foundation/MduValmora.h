#pragma once
// System-wide services of the foundation: settings accessors of TsSystem.ini, rounding.
#include "platform/Currency.h"

#include <QString>

namespace MduValmora {

// Settings of the application shell in TsSystem.ini of the program folder; "" when missing.
QString GetKenCode();
QString GetCompany();
QString GetAddress();
QString GetKenShiFDCDPath();
void SetKenShiFDCDPath(const QString& path);

// Rounding of amounts by a rounding kind: 1 half up, 2 truncate, 6 round up (adding 0.9 of the
// unit), 7 onto half steps of the next position up; any other kind gives 0. The unit is
// 10^(1 - place), or with significant digits not 0 the last of that many leading digits (a
// magnitude below 100 then stays as it is). Symmetric about zero. A unit finer than 0.0001 raises
// DivisionByZero, a result beyond the fixed-point range Overflow.
Currency RoundCurrency(Currency value, std::int32_t place, std::int32_t method, std::int16_t significant);
Currency RoundDouble(double value, std::int32_t place, std::int32_t method, std::int16_t significant);

} // namespace MduValmora
