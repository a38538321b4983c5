#pragma once
#include <QString>
#include <functional>

// The rules that turn the data of a factor row into a rank through the condition values of its
// comparison-table item.
namespace YouinRankRule {

// How the condition columns of a catalogue item (its titles joined by commas) derive a rank.
enum class TitleKind { None, Wording, Range2, Range4, Persons };

// The kind of a title text, exactly as written; None for a text the table does not list. Raises
// VbError when the embedded table is missing or malformed.
TitleKind KindOfTitles(const QString& szTitles);

// Whether dValue lies in the range of the present bounds: lower included, upper excluded; no
// bound, or two bounds both 0, matches nothing.
bool CheckRange(double dLower, double dUpper, double dValue, bool bLower, bool bUpper);

// The rank number 1 to 5 of a difference in persons against the table values T(column, rank);
// 0 when no rank takes it.
int GetCountRank(const std::function<double(int col, int rank)>& T, double dDiff);

} // namespace YouinRankRule
