#pragma once
// A stored value as it leaves the record layer: a record's column or a recordset's field, held
// with its column's declaration (data/columns), read only by the reader of its kind. Each reader
// gives the value, or none with the reason in the words a page's foot and a screen's note use;
// the reader of another kind raises (the caller took the wrong column). The value itself leaves
// only as a StoredCopy, which converts to nothing: it goes back into a row or a file as it came.
#include "platform/Variant.h"
#include "records/ColumnTable.h"
#include "records/StoredValue.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class RecordBase;

// A stored value moved as it is, from one row to another or to a file.
class StoredCopy {
public:
    StoredCopy() = default;
    bool operator==(const StoredCopy& other) const { return m_value == other.m_value; }

private:
    friend class RecordBase;
    friend class StoredCell;
    explicit StoredCopy(Variant value) : m_value(std::move(value)) {}
    Variant m_value;
};

class StoredCell {
public:
    StoredCell(const ColInfo& column, Variant value) : m_column(&column), m_value(std::move(value)) {}

    // What the column list declares: its field, caption and kind.
    const ColInfo& Column() const { return *m_column; }
    // Whether nothing is stored (NULL in the database).
    bool IsNull() const { return m_value.isNull(); }
    // Whether the column was never set: a record neither cleared nor read.
    bool IsEmpty() const { return m_value.isEmpty(); }

    // A figure, to compute with: Null is 0, except in a column marked "Figure", where it is a
    // result not computed (StoredNumber::NotComputed); a value that holds none is a NaN that
    // what is computed from it carries (StoredNumber::Read).
    double Number() const;
    // A figure as a box shows it: none and no reason for Null; none, named, where Number gives
    // none (no number, or past the money range).
    StoredValue::Reading<double> Figure() const;
    // A figure as a whole number (a count, a symbol, a row's code), rounded as a conversion
    // rounds it: none, named, where Number gives none, or past 32 bits.
    StoredValue::Reading<qint32> Whole() const;
    // A key or kind that picks rows of a list: Null is 0, as a new row files it; none, named,
    // for a text or a number that is no whole number of 32 bits.
    StoredValue::Reading<qint32> Key() const;
    // The key as a note names it: the number read, else the value as stored, else why it is none.
    QString KeyNamed() const;
    // A setting of a known set: its default, named, for a value outside the set. A column whose
    // default differs by row is read with the row's default; the other form raises for it.
    StoredValue::Reading<qint32> Code() const;
    StoredValue::Reading<qint32> Code(qint32 rowDefault) const;
    // A whole-number part of a case's number: Null is 0 (a part left out).
    StoredValue::Reading<qint32> CaseNumber() const;
    // A date text "YYYYMMDD": none and no reason for Null or "" (no date set).
    StoredValue::Reading<QDate> Date() const;
    // The "YYYYMMDD" a date text spells, whether or not it names a day (day 0, 2/30): what a time
    // correction counts 0 months from; "" for Null or a text of another shape.
    QString DateDigits() const;
    // A year, month or day part as a box shows it for editing.
    StoredValue::Reading<qint32> DatePart() const;
    // A text, or a date's era: Null is "".
    QString Text() const;
    // A region's or land's symbol (符号), kept as a text or as a figure: the text as stored, the
    // figure as its whole number; Null is ""; none, named, for a figure that is no whole number.
    StoredValue::Reading<QString> Symbol() const;

    // The stored value as a note names it: a text as stored, a number as written, "" for Null,
    // a NaN or an infinity (as a number or a text).
    QString Named() const;
    // The stored value with why it is not read: 「<stored>：<why>」, or the reason alone where
    // Named gives "".
    QString NamedWith(const QString& why) const;
    // How a screen names the value it shows blank: 「<caption>（<stored>：<why>）」, the stored
    // value left out where Named gives "".
    QString Unshown(const QString& caption, const QString& why) const;
    // Whether the other cell holds the same value, compared as texts with Null as "": a key
    // column matched to the same column of another row (a slot's date to a case's).
    bool SameAs(const StoredCell& other) const;
    // The value as it is, to be stored again or written out.
    StoredCopy Copy() const { return StoredCopy(m_value); }
    // Whether storing the value changes what the cell holds, as the classic comparison tells:
    // numbers by value, texts exactly, Empty equal to 0 and to the empty text; Null, or a number
    // against a text, counts as a difference.
    bool Differs(const Variant& value) const;

private:
    void ofKind(ColumnKind kind, const char* reader) const;

    const ColInfo* m_column;
    Variant m_value;
};

// What a screen says once of the values it shows blank (each as Unshown names it):
// 「次の値は表示できないため、空欄にしました。」 and a line per value; "" for none.
QString UnshownNote(const QStringList& values);

// What the year, month and day boxes of a date kept in parts show: the parts as stored when
// each is a whole number and together they are a date the boxes take (MduTBL::DatePartsError:
// one still incomplete is); else, named in `unshown` as
// 「<caption>（<era><year>年<month>月<day>日：日付になりません）」, blank each part that is no
// whole number of its range (year 1-99, month 1-12, day 1-31) with the others as stored, or all
// three where each is one.
std::array<std::optional<qint32>, 3> ShownDateParts(const StoredCell& era, const StoredCell& year, const StoredCell& month,
                                                    const StoredCell& day, const QString& caption, QStringList& unshown);

// The day of a date kept as era, year, month and day parts: the parts and the day they name;
// when year, month and day are empty or 0, the era as stored and no day, with no reason.
StoredValue::Reading<StoredValue::EraDay> DateOfParts(const StoredCell& era, const StoredCell& year, const StoredCell& month,
                                                      const StoredCell& day);
