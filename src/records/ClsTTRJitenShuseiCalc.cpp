/*
 * Formats a column's date as zero-padded year, month and day without separators, so text order
 * equals day order.
 */
#include "records/ClsTTRJitenShuseiCalc.h"

QString ClsTTRJitenShuseiCalc::dayOf(const QString& column) const
{
    const std::optional<QDate> day = Cell(column).Date().value;
    return day ? day->toString(QStringLiteral("yyyyMMdd")) : QString();
}
