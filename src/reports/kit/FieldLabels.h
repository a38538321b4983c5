#pragma once
// What the print run's notes call a field of a page or a column of the card, so that no text a
// user reads names a table or column of the databases: a template's field by the label its
// template gives it (vr:label, with its row or column), a card column a note names (a slot's
// case, the region kind) by the caption of the screen that enters it.
#include <QString>

class ReportTemplate;
struct UnreadableNumber;

namespace FieldLabels {

// The field's label on the template; its name where the template gives none.
QString Of(const ReportTemplate& form, const QString& field);
// The screen's caption of a card column that a page leaves something out by ("取引事例－１" for
// F_TJIREI_01_NO1, RegionKind::Caption() for F_CHIIKI_KBN); the name for another column.
QString OfColumn(const QString& column);
// A stored value no conversion takes, by the screen and row that hold it and the name the screen
// registered (RegisterUnreadableColumnNames); without one, a part of a slot's case number by the
// slot's and any other by its caption: "近隣地域登録 近隣地域1：評価格（範囲外の数値です）",
// "… 近隣地域1：取引事例－１の番号（数値ではない文字列です）".
QString OfUnreadable(const UnreadableNumber& value);

} // namespace FieldLabels
