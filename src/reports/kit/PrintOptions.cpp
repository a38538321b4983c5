/*
 * Reads and writes one print option in a folder's Option.ini, with the section, key and path built
 * in one place so that the getter finds what the setter stored.
 */
#include "reports/kit/PrintOptions.h"

#include "foundation/MduMain.h"

namespace PrintOptions {

namespace {

const QString kSection = QStringLiteral("印刷設定");
const QString kRuijiKey = QStringLiteral("類似地域概要説明書を近隣地域毎に印刷");

QString optionFile(const QString& folder) { return MduMain::AddPathSep(folder) + QStringLiteral("Option.ini"); }

} // namespace

QString RuijiPerNeighbourhood(const QString& folder) { return MduMain::ReadIniString(kSection, kRuijiKey, optionFile(folder)); }

void SetRuijiPerNeighbourhood(const QString& folder, const QString& value)
{
    MduMain::WriteIniString(kSection, kRuijiKey, optionFile(folder), value);
}

} // namespace PrintOptions
