#pragma once
// The member of MduValmora that reads a case record.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class RecordBase;

namespace MduValmora {

// The printed number of a comparison case: F_NUMBER1－F_NUMBER2－F_NUMBER3 for published and base
// land prices (kinds 1, 2), F_NUMBER1－F_NUMBER3 for transaction and income cases (3, 4), else "";
// a part that holds no whole number as "？".
QString CaseNumberText(const RecordBase& caseRecord, int hikakuKbn);
// The same of a case row read column by column.
QString CaseNumberText(const std::function<QString(const QString& column)>& number, int hikakuKbn);

// Number parts 2 and 3 of the case a slot of a region record names, from the slot's columns
// holding them ("" for a part the slot does not store: 0). Nothing when one holds no whole number
// (NaN, an infinity, a text, a fraction, one past 32 bits): such a slot names no case.
std::optional<std::pair<qint32, qint32>> SlotNumbers(const RecordBase& region, const QString& no2, const QString& no3);
// The case number such a slot names, as CaseNumberText prints it; a part that holds no whole
// number as "？".
QString SlotNumberText(const RecordBase& region, const QString& no1, const QString& no2, const QString& no3, int hikakuKbn);
// The parts of that number holding no whole number, each by the case's part it stands for and
// the value stored: 「番号3（abc：数値ではありません）」; none when the slot names a case.
QStringList SlotNumberUnread(const RecordBase& region, const QString& no2, const QString& no3);

} // namespace MduValmora
