#pragma once
#include <QString>

class RecordBase;

// The formula texts of the derived fields of the direct income-approach sheet, built from the
// templates of data/income_cost/ShuekiChokuGuide.tsv: literal pieces in double quotes, {field}
// placeholders and ⏎ line breaks (CR LF). Where a field has several templates, the first whose
// condition holds on the current values is used.
namespace ShuekiChokuGuide {

enum Placeholders { Captions, Values };

// The text of the field with each placeholder as the column's caption or its value as text;
// "" for a field without a template, or when the text cannot be built.
QString text(const RecordBase& row, const QString& field, Placeholders placeholders);

} // namespace ShuekiChokuGuide
