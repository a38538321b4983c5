#include "reports/pages/PriceDateFields.h"

#include "foundation/MduMain.h"
#include "foundation/StoredNumber.h"
#include "records/ClsTTRTitle.h"
#include "reports/kit/FieldWriter.h"

namespace PriceDateFields {

QStringList Names()
{
    return {QStringLiteral("F_JITEN_ERA"), QStringLiteral("F_JITEN_YEAR"), QStringLiteral("F_JITEN_MONTH"),
            QStringLiteral("F_JITEN_DAY")};
}

void Set(ReportRun& run, ReportFields* page, const ClsTTRTitle& title)
{
    // a part that is no number makes no date
    auto number = [&](const char* column) { return StoredNumber::Whole(title.COLDATA(QString::fromLatin1(column))).value_or(-1); };
    const std::optional<EraDate> date = PrintDate(run, number("F_JITEN_YEAR"), number("F_JITEN_MONTH"), number("F_JITEN_DAY"));
    auto write = [&](const QString& field, const std::function<QString()>& text) {
        WriteField(run, page, field, [&] { return date ? text() : QString(); }, OnFailure::Skip);
    };
    write(QStringLiteral("F_JITEN_ERA"), [&] { return title.COLDATA(QStringLiteral("F_JITEN_ERA")).toString(); });
    write(QStringLiteral("F_JITEN_YEAR"), [&] { return MduMain::FormatEraYear(date->year, QString()); });
    write(QStringLiteral("F_JITEN_MONTH"), [&] { return QString::number(date->month); });
    write(QStringLiteral("F_JITEN_DAY"), [&] { return QString::number(date->day); });
}

} // namespace PriceDateFields
