#include "reports/pages/RowFields.h"

#include "foundation/StoredNumber.h"
#include "income_cost/DependencyTable.h"
#include "income_cost/ShownCells.h"
#include "income_cost/UncomputedReason.h"
#include "platform/NumberFormat.h"
#include "records/RecordBase.h"
#include "reports/kit/FieldLabels.h"
#include "reports/kit/FieldWriter.h"
#include "reports/kit/ReportRun.h"
#include "widgets/report/ReportFields.h"
#include "widgets/report/ReportPage.h"

#include <QHash>

#include <algorithm>

namespace RowFields {

QString Name(const char* pattern, int n)
{
    return QString::fromLatin1(pattern).replace(QLatin1String("{n}"), QString::number(n));
}

namespace {

// The sheet whose rules and controls a row's table has ("" for another table).
QString sheetOf(const RecordBase& row)
{
    static const QHash<QString, QString> sheets{{QStringLiteral("T_SEKISAN"), QStringLiteral("Sekisan")},
                                                {QStringLiteral("T_SHUEKIKAN"), QStringLiteral("ShuekiKan")},
                                                {QStringLiteral("T_SHUEKICHOKU"), QStringLiteral("ShuekiChoku")}};
    return sheets.value(row.TableName());
}

} // namespace

QString Text(const RecordBase& row, const QString& column)
{
    return row.Cell(column).Text();
}

double Number(const RecordBase& row, const QString& column)
{
    const StoredCell cell = row.Cell(column);
    if (cell.IsNull())
        return 0;
    if (cell.Column().kind == ColumnKind::CaseNumber)
        return cell.CaseNumber().value.value_or(qQNaN());
    return cell.Number();
}

void Set(ReportRun& run, ReportFields& page, const QString& field, const QString& text)
{
    WriteField(run, &page, field, text, OnFailure::Stop);
}

void Put(ReportRun& run, ReportFields& page, const RecordBase& row, const Field& field, int n, const char* format)
{
    const QString column = Name(field.column ? field.column : field.name, n);
    if (!format)
        format = field.format;
    if (!format && !field.unlessZero) {
        Set(run, page, Name(field.name, n), PrintValue(run, row.Cell(column)));
        return;
    }
    if (row.Cell(column).IsNull()) {
        // a computed field its recalculation could not compute, and why
        run.NoteBlankValue(WhyBlank(row, column));
        Set(run, page, Name(field.name, n), QString());
        return;
    }
    const double value = Number(row, column);
    if (field.unlessZero && value == 0)
        return;
    if (StoredNumber::Holds(value) && !ShownCells::fits(sheetOf(row), column, value)) {
        // the screen shows it blank as well
        run.NoteBlankValue(QStringLiteral("枠に収まらないため印刷していません"));
        Set(run, page, Name(field.name, n), QString());
        return;
    }
    if (format == QLatin1String(kHeld))
        Set(run, page, Name(field.name, n), HeldDigits(run, value));
    else
        Set(run, page, Name(field.name, n), format ? PrintNumber(run, value, QLatin1String(format)) : PrintValue(run, row.Cell(column)));
}

bool OpensBlock(const RecordBase& row, const QString& column)
{
    return row.Cell(column).IsNull() || Number(row, column) != 0;
}

bool HoldsEntry(const RecordBase& row, std::initializer_list<const char*> columns, int n)
{
    return std::any_of(columns.begin(), columns.end(), [&](const char* pattern) {
        const QString column = Name(pattern, n);
        const dao::FieldType type = row.ColTypeDB(column);
        return type == dao::FieldType::Text || type == dao::FieldType::Memo ? !Text(row, column).isEmpty() : OpensBlock(row, column);
    });
}

QString WhyBlank(const RecordBase& row, const QString& column)
{
    const QString rules = sheetOf(row);
    return UncomputedReason::words(rules.isEmpty() ? Uncomputed::Other
                                                   : UncomputedReason::of(*DependencyTable::of(rules), row, column));
}

void NoteNegativePrices(ReportRun& run, const ReportFields& page, const RecordBase& row, const DependencyTable& rules)
{
    const auto* form = dynamic_cast<const ReportPage*>(&page);
    for (const QString& field : rules.negativePrices(row)) {
        // by the label of the field that prints it
        const QString price = (form ? FieldLabels::Of(form->form(), field) : row.ColTitle(field)) + QLatin1Char(' ')
                              + FormatNumber(row.Cell(field).Number(), QStringLiteral("#,##0"));
        run.NoteNegativePrice(run.Place() + QStringLiteral("：") + price);
        run.NoteOnPage(price + QStringLiteral(" は負の値です。"));
    }
}

void NoteUnsaved(ReportRun& run, qint32 jyokyoCode)
{
    if (run.HoldsUnsavedSheet(jyokyoCode))
        run.NoteOnPage(QStringLiteral("画面で保存していない変更は、この印刷に含まれていません（保存した内容を印刷しています）。"));
}

void NoteLeftOut(ReportRun& run, const QString& what)
{
    run.NoteLeftOut(run.Place() + QStringLiteral("：") + what);
    run.NoteOnPage(what + QStringLiteral("。"));
}

QString HeldDigits(ReportRun& run, double value)
{
    QString text = PrintNumber(run, value, QStringLiteral("#,##0.0000"));
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 2)
        text.chop(1);
    return text;
}

void Put(ReportRun& run, ReportFields& page, const RecordBase& row, std::span<const Field> fields, int n)
{
    for (const Field& field : fields)
        Put(run, page, row, field, n);
}

QStringList Names(std::span<const Field> fields, int first, int last)
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        for (const Field& field : fields)
            names << Name(field.name, n);
    return names;
}

} // namespace RowFields
