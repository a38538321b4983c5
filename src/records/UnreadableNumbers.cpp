#include "records/UnreadableNumbers.h"

#include "platform/Currency.h"
#include "records/ColumnTable.h"

#include <exception>

namespace {

// The largest magnitude a column of the type holds as a whole number; 0 for a type that is no
// number. A Double is bounded by the money type the pages compute it in.
double rangeOf(dao::FieldType type)
{
    switch (type) {
    case dao::FieldType::Byte: return 255;
    case dao::FieldType::Integer: return 32767;
    case dao::FieldType::Long: return 2147483647;
    case dao::FieldType::Currency:
    case dao::FieldType::Single:
    case dao::FieldType::Double: return Currency::Limit;
    default: return 0;
    }
}

} // namespace

QStringList UnreadableNumbers(dao::Database& db, qsizetype limit)
{
    QStringList lines;
    for (const QString& table : db.tableNames()) {
        std::shared_ptr<const ColumnTable> columns;
        try {
            columns = ColumnTable::of(table);
        } catch (const std::exception&) {
            continue; // a table the program keeps no column list of
        }
        QString label;
        for (const QString& key : {QStringLiteral("F_FUGOU"), QStringLiteral("F_NUMBER1")})
            if (label.isEmpty() && columns->indexOf(key) > 0)
                label = dao::quoteIdent(key);
        for (const ColInfo& column : columns->columns()) {
            const double range = rangeOf(column.type);
            if (range == 0)
                continue;
            const QString name = dao::quoteIdent(column.fieldName);
            // Infinities compare past any finite bound, so one test holds both. Bounds on either
            // side, as abs() of the smallest whole number overflows.
            const QString sql = QStringLiteral("SELECT %1 AS row_label, CASE WHEN typeof(%2) = 'text' THEN 1 "
                                               "WHEN %2 > 1.7976931348623157e308 OR %2 < -1.7976931348623157e308 THEN 2 "
                                               "ELSE 3 END AS reason "
                                               "FROM %3 WHERE typeof(%2) = 'text' OR %2 > ? OR %2 < ?")
                                    .arg(label.isEmpty() || label == name ? QStringLiteral("''") : label, name, dao::quoteIdent(table));
            for (auto rs = db.openSnapshot(sql, {Variant(range), Variant(-range)}); !rs->eof(); rs->moveNext()) {
                if (lines.size() >= limit)
                    return lines;
                static const QString reasons[] = {QStringLiteral("数値ではない文字列です"), QStringLiteral("数値ではありません"),
                                                  QStringLiteral("範囲外の数値です")};
                const Variant rowLabel = rs->field(QStringLiteral("row_label"));
                const QString row = rowLabel.isNull() ? QString() : rowLabel.toString();
                lines << QStringLiteral("%1%2：%3 %4（%5）")
                             .arg(table, row.isEmpty() ? QString() : QLatin1Char(' ') + row, column.fieldName, column.caption,
                                  reasons[rs->field(QStringLiteral("reason")).toLong() - 1]);
            }
        }
    }
    return lines;
}
