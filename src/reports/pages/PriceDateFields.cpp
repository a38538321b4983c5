/*
 * Reads the four stored parts of a title's price date as one date and writes them to the page. Set
 * tells the run of parts that cannot be read, then writes era, year, month and day separately.
 * Names lists the same four fields for the page contracts, so the two must change together.
 */
#include "reports/pages/PriceDateFields.h"

#include "foundation/MduMain.h"
#include "records/ClsTTRTitle.h"
#include "records/StoredValue.h"
#include "reports/kit/FieldWriter.h"
#include "reports/kit/ReportRun.h"

namespace PriceDateFields {

QStringList Names()
{
    return {QStringLiteral("F_JITEN_ERA"), QStringLiteral("F_JITEN_YEAR"), QStringLiteral("F_JITEN_MONTH"),
            QStringLiteral("F_JITEN_DAY")};
}

void Set(ReportRun& run, ReportFields* page, const ClsTTRTitle& title)
{
    const StoredValue::Reading<StoredValue::EraDay> date =
        DateOfParts(title.Cell(QStringLiteral("F_JITEN_ERA")), title.Cell(QStringLiteral("F_JITEN_YEAR")), title.Cell(QStringLiteral("F_JITEN_MONTH")), title.Cell(QStringLiteral("F_JITEN_DAY")));
    if (!date.read())
        run.NoteBlankValue(date.blank);
    // a price date never set (its parts 0) prints as the empty form, not as 0年0月0日
    const bool dated = date.value && (date.value->year != 0 || date.value->month != 0 || date.value->day != 0);
    auto write = [&](const QString& field, const std::function<QString()>& text) {
        // The text functions for year, month and day dereference date.value, so they may run only
        // when dated holds.
        WriteField(run, page, field, [&] { return dated ? text() : QString(); }, OnFailure::Skip);
    };
    // The era skips the dated test: a date with parts 0 still prints its era beside three empty
    // fields.
    WriteField(run, page, QStringLiteral("F_JITEN_ERA"), [&] { return date.value ? date.value->era : QString(); },
               OnFailure::Skip);
    write(QStringLiteral("F_JITEN_YEAR"), [&] { return MduMain::FormatEraYear(date.value->year, QString()); });
    write(QStringLiteral("F_JITEN_MONTH"), [&] { return QString::number(date.value->month); });
    write(QStringLiteral("F_JITEN_DAY"), [&] { return QString::number(date.value->day); });
}

} // namespace PriceDateFields
