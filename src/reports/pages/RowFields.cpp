/*
 * Prints stored rows into page fields and notes why a value is blank or unusual. Put resolves the
 * names, sorts out the values that must not print as they stand, and writes what is left; the
 * other functions read the same row for conditions and notes. The row's table name picks the sheet
 * whose rules decide what fits and why a column is empty. Notes go to the foot of the page through
 * the run, and some also to the run's own list.
 */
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

// "F_A{n}" with 3 gives "F_A3"; a pattern without "{n}" comes back unchanged, which is why n may
// stay 0 for plain names.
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

// What the page calls a field it prints: the label its template gives it.
QString labelOf(const ReportFields& page, const RecordBase& row, const QString& field, const QString& column)
{
    // Only a ReportPage has a form to take labels from; another kind of page falls back to the
    // row's column title.
    const auto* form = dynamic_cast<const ReportPage*>(&page);
    return form ? FieldLabels::Of(form->form(), field) : row.ColTitle(column);
}

} // namespace

QString Text(const RecordBase& row, const QString& column)
{
    return row.Cell(column).Text();
}

double Number(const RecordBase& row, const QString& column)
{
    // Null gives 0 here, so a caller that must tell Null from a stored 0 tests IsNull first, as
    // Put and OpensBlock do. An unreadable case number gives NaN, which is unequal to 0 and so
    // counts as an entry.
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

// The order of the tests matters: Null comes before the zero cases, and the range and operand
// tests come before the number is formatted. Each test that applies ends the call.
void Put(ReportRun& run, ReportFields& page, const RecordBase& row, const Field& field, int n, const char* format)
{
    const QString column = Name(field.column ? field.column : field.name, n);
    // A format given by the caller wins over the field's own.
    if (!format)
        format = field.format;
    // A field with neither a format nor unlessZero prints the cell as stored and skips the tests
    // and notes below.
    if (!format && !field.unlessZero) {
        Set(run, page, Name(field.name, n), PrintValue(run, row.Cell(column)));
        return;
    }
    // Number would turn Null into 0, and the zero cases below would then give the wrong reason for
    // the blank.
    if (row.Cell(column).IsNull()) {
        // a computed field its recalculation could not compute, and why
        run.NoteBlankValue(WhyBlank(row, column));
        Set(run, page, Name(field.name, n), QString());
        return;
    }
    const double value = Number(row, column);
    const QString name = Name(field.name, n);
    // Nothing is written here, unlike the blank cases below, which set the field to an empty text.
    if (field.unlessZero && value == 0) {
        NoteUntyped(run);
        return;
    }
    const Quantity* quantity = row.Column(column).quantity;
    if (quantity && quantity->usual.zeroPassedOver && value == 0) {
        // a correction of 0 is not applied: blank, and the foot says so
        run.NoteOnPageAmong(QStringLiteral("0 のため補正を行っていない値（100 と同じ）："), labelOf(page, row, name, column));
        Set(run, page, name, QString());
        return;
    }
    if (StoredNumber::Holds(value) && !ShownCells::fits(sheetOf(row), column, value)) {
        // the screen shows it blank as well
        run.NoteBlankValue(QStringLiteral("入力できる範囲の外のため印刷していません"));
        Set(run, page, name, QString());
        return;
    }
    if (ShownCells::restsOnUnshown(sheetOf(row), row, column)) {
        // the screen shows it blank as well: its operands do not all print
        run.NoteBlankValue(QStringLiteral("印刷していない値に基づくため印刷していません"));
        Set(run, page, name, QString());
        return;
    }
    // The format is compared by its characters, not by its pointer. A null format matches neither
    // of the first two cases and prints the cell as stored, which happens for an unlessZero field
    // without a format.
    const QString printed = format == QLatin1String(kHeld) ? HeldDigits(run, value)
                            : format                        ? PrintNumber(run, value, QLatin1String(format))
                                                            : PrintValue(run, row.Cell(column));
    Set(run, page, name, printed);
    // The note quotes the printed text, so it follows the formatting and is skipped for the values
    // blanked above.
    if (quantity && StoredNumber::Holds(value) && quantity->unusual(value))
        run.NoteOnPageAmong(QStringLiteral("通常の範囲の外の値（入力した値で計算しています）："),
                            QStringLiteral("%1 %2（通常は %3）").arg(labelOf(page, row, name, column), printed, quantity->usual.bounds()));
}

bool OpensBlock(const RecordBase& row, const QString& column)
{
    // Null is tested first because Number returns 0 for it, which would close the block.
    return row.Cell(column).IsNull() || Number(row, column) != 0;
}

bool HoldsEntry(const RecordBase& row, std::initializer_list<const char*> columns, int n)
{
    // The column type picks the test: Text and Memo columns count when not empty, the others go by
    // OpensBlock, so a Null number counts as an entry.
    return std::any_of(columns.begin(), columns.end(), [&](const char* pattern) {
        const QString column = Name(pattern, n);
        const dao::FieldType type = row.ColTypeDB(column);
        return type == dao::FieldType::Text || type == dao::FieldType::Memo ? !Text(row, column).isEmpty() : OpensBlock(row, column);
    });
}

QString WhyBlank(const RecordBase& row, const QString& column)
{
    const QString rules = sheetOf(row);
    // A table without a sheet has no rules to look up, so the reason is Other and
    // DependencyTable::of is not dereferenced.
    return UncomputedReason::words(rules.isEmpty() ? Uncomputed::Other
                                                   : UncomputedReason::of(*DependencyTable::of(rules), row, column));
}

void NoteNegativePrices(ReportRun& run, const ReportFields& page, const RecordBase& row, const DependencyTable& rules)
{
    for (const QString& field : rules.negativePrices(row)) {
        // by the label of the field that prints it
        const QString price = labelOf(page, row, field, field) + QLatin1Char(' ')
                              + FormatNumber(row.Cell(field).Number(), QStringLiteral("#,##0"));
        // The run's note carries the place; the note at the foot leaves it out, as it stands on
        // that page.
        run.NoteNegativePrice(run.Place() + QStringLiteral("：") + price);
        run.NoteOnPage(price + QStringLiteral(" は負の値です。"));
    }
}

void NoteTypedTotals(ReportRun& run, const ReportFields& page, const RecordBase& row, const DependencyTable& rules,
                     std::span<const Field> printed)
{
    // Totals typed over but absent from the printed fields get no note; the match is by field
    // name.
    for (const DependencyTable::TypedTotal& total : rules.typedTotals(row))
        if (std::any_of(printed.begin(), printed.end(), [&](const Field& f) { return total.field == QLatin1String(f.name); }))
            run.NoteOnPage(QStringLiteral("%1 %2 は計算式によらず入力した値です（計算式による値は %3）。")
                           .arg(labelOf(page, row, total.field, total.field), EveryDigit(total.typed), EveryDigit(total.parts)));
}

void NoteUntyped(ReportRun& run)
{
    run.NoteOnPage(QStringLiteral("空欄の値は、入力されていない（0 のままの）値です。"));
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
    // 2 formats as "2.0000" and loses three zeros; at "2.0" the point at index 1 is no longer
    // below size 3 minus 2, so one decimal stays.
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 2)
        text.chop(1);
    return text;
}

void Put(ReportRun& run, ReportFields& page, const RecordBase& row, std::span<const Field> fields, int n)
{
    // No format is passed, so the fields print by their own.
    for (const Field& field : fields)
        Put(run, page, row, field, n);
}

QStringList Names(std::span<const Field> fields, int first, int last)
{
    QStringList names;
    // The names run number by number, with the fields in table order inside each. A last below
    // first gives an empty list.
    for (int n = first; n <= last; ++n)
        for (const Field& field : fields)
            names << Name(field.name, n);
    return names;
}

} // namespace RowFields
