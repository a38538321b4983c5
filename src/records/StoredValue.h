#pragma once
// What the readers of a stored cell (StoredCell) give, and how each kind of column is read from
// the stored value: the value, or none with the reason it is blank, in the words a page's foot
// and a screen's note use. Only the record layer reads a stored value; the rest asks its cell.
#include "platform/Variant.h"
#include "records/ColumnTable.h"

#include <QDate>
#include <QString>

#include <optional>

namespace StoredValue {

// A value read, or why there is none; for a code, the default read in its place and why.
template <typename T>
struct Reading {
    std::optional<T> value;
    QString blank; // "" when the stored value was read as it is (or, for a date, none is set)
    bool read() const { return blank.isEmpty(); }
};

// A setting of known values: a value of its own meaning as it is; any other (a number outside them,
// Null, a text) the value whose meaning it takes (`fallback`), named.
Reading<qint32> Code(const ColInfo& column, const Variant& value, qint32 fallback);
// A key or kind: Null is 0, as a new row files it; none, named, for a text and a number that is
// no whole number of 32 bits.
Reading<qint32> Key(const Variant& value);
// The stored value as a note names it: a text as stored, a number as written, every digit; ""
// for Null, a NaN or an infinity (also as a text).
QString Named(const Variant& stored);
// What a page or screen says of a code read in place of the stored one (named as Named gives it):
// 「<setting>が読めません（<stored>：<why>）。<used>で計算しています。」, the stored value left out
// where it is "".
QString CodeNote(const QString& setting, const QString& named, const QString& why, const QString& used);
// A whole-number part of a case's number: none for a text, a number that is none, a fraction or
// one past 32 bits (such a part names no case); Null is 0, a part left out.
Reading<qint32> CaseNumber(const Variant& value);
// A date text "YYYYMMDD": the day it names; none and no reason for Null or "" (no date set); none
// with a reason for a text that names no day (day 0, month 13, 29 February of a common year, not
// eight digits, unreadable bytes).
Reading<QDate> Date(const Variant& value);

// A date kept as era and year, month and day parts.
struct EraDay {
    QString era;
    qint32 year = 0;
    qint32 month = 0;
    qint32 day = 0;
    QDate date;
};
// One part as a screen shows it for editing: its whole number; none, named, for a part that is
// no whole number.
Reading<qint32> DatePart(const Variant& value);
// The parts and the day they name in the era; when year, month and day are left empty or 0, the
// era as stored and no day (a null date), with no reason; none with a reason for a part that is no whole number, or parts that name no day of the
// era's calendar (day 0, month 13, 29 February of a common year, an unknown era).
// The parts as DatePart read them.
Reading<EraDay> DateParts(const QString& era, const Reading<qint32>& year, const Reading<qint32>& month,
                          const Reading<qint32>& day);

} // namespace StoredValue
