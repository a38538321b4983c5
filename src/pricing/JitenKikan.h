#pragma once
// The periods of time correction: one row of a period table, the month count that every
// proration uses and the builders of the three tables of a neighbourhood.
#include <QList>
#include <QString>

// One period: dates "YYYYMMDD"; the price of its published or base land (0 in the appraiser
// table) and its rate in percent (the period's variation, or the appraiser's annual rate).
struct JitenKikan {
    QString start;
    QString end;
    double price = 0;
    double rate = 0;
};
using JitenKikanTable = QList<JitenKikan>;

namespace JitenKikanTables {

// Whole months from one date to the other after moving a date of the 16th or later (the 15th or
// later in February) to the next month; negative backwards; 0 when `to` is "" or either date is
// not a valid "YYYYMMDD".
int GetMonthCount(const QString& from, const QString& to);

// The number with four decimals ("0.0000"); never "-0.0000".
QString F(double value);
// The value held in ten-thousandths, half to even.
double CCur(double value);

// Calendar years from the oldest date's year to the price date's year, the last ending on the
// price date. Empty when the oldest date is "".
JitenKikanTable MakeKoujiKikan(const QString& oldest, const QString& priceDate);
// July-to-June years from 1 July of the year before the oldest date's year to the last 1 July not
// after the price date, the last ending on the price date. Empty when the oldest date is "".
JitenKikanTable MakeKijunKikan(const QString& oldest, const QString& priceDate);
// Years (jitenKbn 0) or half years (1) from the oldest date, or 1 January of its year when
// firstRowKbn is 1, to the price date. Empty when the oldest date is "" or jitenKbn is another value.
JitenKikanTable MakeKanteishiKikan(const QString& oldest, const QString& priceDate, int jitenKbn, int firstRowKbn);

} // namespace JitenKikanTables
