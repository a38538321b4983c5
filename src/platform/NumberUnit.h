#pragma once
// The unit a number box or a number grid column holds its value in. It decides the signs a typed
// number may carry ("¥" only for yen, "%" only for a percent or a fraction, where a fraction
// reads "5%" as 0.05) and is named beside the input when a text is refused.
#include <QString>

enum class NumberUnit {
    Count,       // a count, a code or a factor: no unit
    Yen,         // yen, and yen per ㎡ or per a
    SquareMetre,
    Metre,
    Millimetre,
    Percent,     // 5 is 5 %
    Fraction,    // 0.05 is 5 %
    Years,
    Months,
    Megabytes,
};

namespace NumberUnits {

// The unit as a refusal names it: "円", "㎡", "％", "割合（5% は 0.05）" …; "" for a count.
QString name(NumberUnit unit);

// The unit of a data table's word: "count", "yen", "m2", "m", "mm", "percent", "fraction", "years",
// "months", "MB". False for another word.
bool parse(const QString& word, NumberUnit& unit);

} // namespace NumberUnits
