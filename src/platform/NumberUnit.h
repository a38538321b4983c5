#pragma once
// The unit a number box or a number grid column holds its value in. It decides the signs a typed
// number may carry ("¥" only for yen, "%" only for a percent or a fraction, where a fraction
// reads "5%" as 0.05), the word shown beside the box or in the column's header, and is named
// beside the input when a text is refused: one declaration for all three.
#include <QString>

enum class NumberUnit {
    Count,       // a count, a code or a factor: no unit
    Yen,
    YenPerSquareMetre,
    YenPerAre,
    SquareMetre,
    Metre,
    Millimetre,
    Kilometre,
    Percent,     // 5 is 5 %
    Fraction,    // 0.05 is 5 %
    Years,
    Months,
    Minutes,
    Megabytes,
};

namespace NumberUnits {

// The unit as a refusal names it: "円", "㎡", "％", "割合（5% は 0.05）" …; "" for a count.
QString name(NumberUnit unit);
// The unit as shown beside a box and in a column's header: "円", "円/㎡", "％", "割合" …; "" for a count.
QString shown(NumberUnit unit);
// The unit a shown word names ("ｍ", "円/㎡", "分"); Count for a word that names none.
NumberUnit ofShown(const QString& word);
// The unit a word written after a number names ("円", "円/㎡", "m2", "か月"), compared in their
// compatibility forms; Count for one that names none. "%" is no such word: percent and fraction
// take it as a sign.
NumberUnit ofWritten(const QString& word);
// Whether the value is in yen (a yen sign may lead it).
bool isYen(NumberUnit unit);
// Whether "%" may follow the value: a percent, or a fraction that reads it as its hundredth.
bool takesPercent(NumberUnit unit);

// The unit of a data table's word: "count", "yen", "yen/m2", "yen/a", "m2", "m", "mm", "percent",
// "fraction", "years", "months", "MB". False for another word.
bool parse(const QString& word, NumberUnit& unit);

} // namespace NumberUnits
