#pragma once
// The print options of a card folder (or of the program folder, the default): Option.ini,
// section "印刷設定".
#include <QString>

namespace PrintOptions {

// "類似地域概要説明書を近隣地域毎に印刷": "1" when the similar-region outline starts a page per
// neighbourhood; "" when the folder does not say.
QString RuijiPerNeighbourhood(const QString& folder);
void SetRuijiPerNeighbourhood(const QString& folder, const QString& value);

} // namespace PrintOptions
