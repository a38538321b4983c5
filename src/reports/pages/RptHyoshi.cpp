/*
 * Copies the card's title row onto a single page, each text into the report field named after its
 * column, with the price date between the two groups; Contract and Print work from the same name
 * lists, so a name added to a list is both declared and copied.
 */
#include "reports/pages/RptHyoshi.h"

#include "records/ClsTTRTitle.h"
#include "reports/kit/FieldWriter.h"
#include "reports/kit/MduPrint.h"
#include "reports/kit/PageContext.h"
#include "reports/pages/PriceDateFields.h"

namespace RptHyoshi {

namespace {

constexpr char kTemplate[] = "Rpt_01-00_Hyoshi";

// Fields named after the title column whose text they print: before and after the price date.
const char* const kHeadFields[] = {"F_JIMUSHO_NAME", "F_ROSEN_NAME", "F_KOUJI_KASHO", "F_KOUJI_BANGO"};

QStringList tailFields()
{
    QStringList fields = {QStringLiteral("F_SAKUSEI"), QStringLiteral("F_ADDRESS")};
    // The number is padded to two digits, giving F_TENPU01 to F_TENPU10, and each name has to fit
    // a title column as well as a field of the template.
    for (int i = 1; i <= 10; ++i)
        fields << QStringLiteral("F_TENPU%1").arg(i, 2, 10, QLatin1Char('0'));
    return fields;
}

} // namespace

ReportContract Contract()
{
    ReportContract contract{QLatin1String(kTemplate), {}};
    for (const char* field : kHeadFields)
        contract.fields << QString::fromLatin1(field);
    contract.fields << PriceDateFields::Names() << tailFields();
    return contract;
}

void Print(PageContext& ctx, std::int32_t mode)
{
    ctx.OpenPage(QLatin1String(kTemplate), mode);
    ClsTTRTitle title;
    if (!ctx.ReadTitle(title))
        return;
    ReportFields* page = ctx.Page();
    auto copy = [&](const QString& field) {
        // Guarded one by one, so a field that fails does not keep the rest from being copied.
        Guarded(OnFailure::Skip, [&] { MduPrint::SetFieldText(ctx.Run(), page, field, title.Cell(field).Text()); });
    };
    for (const char* field : kHeadFields)
        copy(QString::fromLatin1(field));
    PriceDateFields::Set(ctx.Run(), page, title);
    for (const QString& field : tailFields())
        copy(field);
    ctx.OutputPage(mode);
}

} // namespace RptHyoshi
