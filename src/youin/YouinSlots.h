#pragma once
#include "records/ComparisonCaseRecord.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

// The twelve case slots of a region record in slot order: transaction cases 1 to 5 (slots 1 to
// 5), the published land price (6), the base land price (7), income cases 1 to 5 (8 to 12).
namespace YouinSlots {

struct Slot {
    qint32 number;   // 1 to 12
    qint32 dataKbn;  // entry kind of its case: 5, 3, 4 or 7
    QString no1, no2, no3, jiten, fugou, kakaku, shusei, calc; // column names; no2 empty: number 2 is 0
    QString rate;    // the time-correction rate
    QString adopted; // the adoption flag; empty for the published and base slots
    QString caption; // as the case-selection screen names it: 取引事例－１, 公示地 …
};

// Slot 1 to 12; nullptr for any other number.
const Slot* slot(qint32 number);

// The slot whose case number 1 is stored in `no1`; nullptr for any other column.
const Slot* slotOfNumberColumn(const QString& no1);

// Every column the slot stores: its key, symbol, adoption flag, differences, rate and price.
QStringList columns(const Slot& slot);

// The slot's case kind as case numbers are written: 1 published, 2 base, 3 transaction, 4 income.
qint32 caseKind(const Slot& slot);
// The price column of the slot's case.
QString casePrice(const Slot& slot);

// A new, cleared case record of an entry kind (3, 4, 5 or 7); nullptr for any other kind.
std::unique_ptr<ComparisonCaseRecord> newCase(qint32 dataKbn);

// A new case record of the slot's kind, keyed by the slot's columns of the region record; null
// when a number part holds no whole number (MduValmora::SlotNumbers).
std::unique_ptr<ComparisonCaseRecord> caseOf(const Slot& slot, const RecordBase& region);

// Whether the slot of the region record names the case by all of its number and date; by its
// number where the slot's date was read from bytes that are not UTF-8 (ComparisonCaseRecord::ReadSlotNo).
bool holds(const Slot& slot, const RecordBase& region, const RecordBase& kase);

// A region's or its standard land's symbol (F_FUGOU, F_HYOJUN_FUGOU) as a heading shows it;
// blank where it holds none.
QString symbol(const RecordBase& region, const QString& column = QStringLiteral("F_FUGOU"));

} // namespace YouinSlots
