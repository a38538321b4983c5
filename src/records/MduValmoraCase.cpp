/*
 * Prints the number of a comparison case and reads the numbers by which a region record's slot
 * names one. One layout function serves both, given a callback that fetches a part by its case
 * column name. Parts 2 and 3 are read through StoredCell::CaseNumber throughout, so the printed
 * text, the numbers and the list of unread parts agree on what counts as a number.
 */
#include "records/MduValmoraCase.h"

#include "records/RecordBase.h"
#include "records/StoredCell.h"
#include "records/StoredValue.h"

namespace MduValmora {

QString CaseNumberText(const std::function<QString(const QString& column)>& number, int hikakuKbn)
{
    // The full-width hyphen. Kinds 3 and 4 never ask the callback for F_NUMBER2.
    const QString dash(QChar(0xFF0D));
    const QString n1 = QStringLiteral("F_NUMBER1"), n2 = QStringLiteral("F_NUMBER2"), n3 = QStringLiteral("F_NUMBER3");
    switch (hikakuKbn) {
    case 1: case 2: return number(n1) + dash + number(n2) + dash + number(n3);
    case 3: case 4: return number(n1) + dash + number(n3);
    default: return QString();
    }
}

namespace {

// A stored number part (StoredCell::CaseNumber): Null and a part not stored are 0.
std::optional<qint32> numberPart(const RecordBase& region, const QString& column)
{
    // An empty column name means the slot does not store that part, so it is 0 and no cell is
    // looked up.
    return column.isEmpty() ? 0 : region.Cell(column).CaseNumber().value;
}

// A number part as a case number prints it: "？" for one that holds no whole number.
QString partText(const RecordBase& record, const QString& column)
{
    const std::optional<qint32> n = numberPart(record, column);
    return n ? QString::number(*n) : QStringLiteral("？");
}

} // namespace

QString CaseNumberText(const RecordBase& caseRecord, int hikakuKbn)
{
    return CaseNumberText(
        [&](const QString& column) {
            // Part 1 is printed as its stored text and never becomes "？"; the other parts must be
            // whole numbers.
            return column == QLatin1String("F_NUMBER1") ? caseRecord.Cell(column).Text() : partText(caseRecord, column);
        },
        hikakuKbn);
}

std::optional<std::pair<qint32, qint32>> SlotNumbers(const RecordBase& region, const QString& no2, const QString& no3)
{
    const std::optional<qint32> n2 = numberPart(region, no2);
    const std::optional<qint32> n3 = numberPart(region, no3);
    if (!n2 || !n3)
        return std::nullopt;
    return std::pair{*n2, *n3};
}

QStringList SlotNumberUnread(const RecordBase& region, const QString& no2, const QString& no3)
{
    QStringList unread;
    const std::pair<const QString*, const char*> parts[] = {{&no2, "番号2"}, {&no3, "番号3"}};
    for (const auto& [column, name] : parts) {
        // A part not stored counts as 0 in SlotNumbers, so it is not reported as unread.
        if (column->isEmpty())
            continue;
        const StoredCell cell = region.Cell(*column);
        if (const StoredValue::Reading<qint32> n = cell.CaseNumber(); !n.read())
            unread << cell.Unshown(QString::fromUtf8(name), n.blank);
    }
    return unread;
}

QString SlotNumberText(const RecordBase& region, const QString& no1, const QString& no2, const QString& no3, int hikakuKbn)
{
    return CaseNumberText(
        [&](const QString& column) {
            // The layout asks by the case's column names; here they are mapped to the slot's own.
            // An empty no2 or no3 prints as 0.
            if (column == QLatin1String("F_NUMBER1"))
                return region.Cell(no1).Text();
            return partText(region, column == QLatin1String("F_NUMBER2") ? no2 : no3);
        },
        hikakuKbn);
}

} // namespace MduValmora
