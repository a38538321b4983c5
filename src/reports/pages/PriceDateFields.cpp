#include "reports/pages/PriceDateFields.h"

#include "foundation/MduMain.h"
#include "records/ClsTTRTitle.h"
#include "reports/engine/MduPrint.h"
#include "reports/engine/Skipping.h"

namespace PriceDateFields {

QStringList Names()
{
    return {QStringLiteral("F_JITEN_ERA"), QStringLiteral("F_JITEN_YEAR"), QStringLiteral("F_JITEN_MONTH"),
            QStringLiteral("F_JITEN_DAY")};
}

void Set(ReportPage* page, const ClsTTRTitle& title)
{
    auto number = [&](const char* column) { return title.COLDATA(QString::fromLatin1(column)).toLong(); };
    Skipping([&] { MduPrint::SetFieldText(page, QStringLiteral("F_JITEN_ERA"), title.COLDATA(QStringLiteral("F_JITEN_ERA")).toString()); });
    Skipping([&] { MduPrint::SetFieldText(page, QStringLiteral("F_JITEN_YEAR"), MduMain::FormatEraYear(number("F_JITEN_YEAR"), QString())); });
    Skipping([&] { MduPrint::SetFieldText(page, QStringLiteral("F_JITEN_MONTH"), QString::number(number("F_JITEN_MONTH"))); });
    Skipping([&] { MduPrint::SetFieldText(page, QStringLiteral("F_JITEN_DAY"), QString::number(number("F_JITEN_DAY"))); });
}

} // namespace PriceDateFields
