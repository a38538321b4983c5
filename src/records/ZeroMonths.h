#pragma once
// Why a case's time correction counts 0 months rather than from its date, as every page and
// screen marks it (※) and says it: the date names no whole day, there is none, or it is after the
// price date. A published or base land's date is its price date, a transaction's or income
// case's its transaction date; the words say which.
#include "records/StoredValue.h"

#include <QDate>
#include <QString>

#include <optional>

class StoredCell;

struct ZeroMonths {
    enum Fact { None, Partial, Undated, Later };
    enum DateOf { Transaction, Published, Base };

    Fact fact = None;
    DateOf of = Transaction;

    // A transaction's or income case's date kept as its era and parts, against the price date
    // "YYYYMMDD" (a price date that is no day makes no case later).
    static ZeroMonths OfParts(const StoredValue::Reading<StoredValue::EraDay>& date, const QString& priceDate);
    // A published or base land's date kept as a date text.
    static ZeroMonths OfLand(DateOf land, const StoredCell& date, const QString& priceDate);

    explicit operator bool() const { return fact != None; }
    // 「取引時点がないため」, 「公示地の価格時点が本件の価格時点より後のため」 …; "" for None.
    QString Why() const;
    // The line that explains the mark: 「※：<why>、時点修正は0か月として計算しています」.
    QString Note() const;
    // A date as a list shows it in one cell: after the mark, with the reason in brackets.
    QString Marked(const QString& date) const;
};

// The mark before what rests on a count of 0 months.
inline const QString kZeroMonthsMark = QStringLiteral("※");
