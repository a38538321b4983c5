#include "reports/pages/RptHyojunChosho.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/Cp932.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRTitle.h"
#include "records/RegionKind.h"
#include "records/TableRows.h"
#include "reports/kit/FieldWriter.h"
#include "reports/kit/MduPrint.h"
#include "reports/kit/PageContext.h"
#include "reports/kit/ReportRun.h"
#include "reports/pages/PriceDateFields.h"

#include <cmath>
#include <functional>

namespace RptHyojunChosho {

namespace {

constexpr char kTemplate[] = "Rpt_02-00_HyojunChosho";
constexpr int kColumns = 3;
// A use name of this many bytes or more prints in the small size.
constexpr int kLongUseBytes = 26;
constexpr double kLongUsePoints = 7;

// The prices of a column, each printed from the neighbourhood's column of the same name.
const char* const kPrices[] = {"F_HIJUN_KAKAKU",    "F_SHUEKI_KAKAKU",   "F_SEKISAN_KAKAKU",
                               "F_KIJUN_KAKAKU_A",  "F_KIJUN_KAKAKU_B",  "F_KANTEI_KAKAKU_A",
                               "F_KANTEI_KAKAKU_B", "F_SUITEI_KAKAKU",   "F_HYOKA_KAKAKU"};
const char* const kColumnFields[] = {"F_FUGOU", "F_TOKUCHO", "F_YOUTO_NAME", "F_HYOJUN_FUGOU", "F_TEKIYO"};
const char* const kPageFields[] = {"F_KANTEI_A", "F_KANTEI_B"};

QString columnField(const char* name, int column)
{
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(column);
}

// The card's print titles of the residential use names, read once for the run.
struct PrintTitles {
    QString region;
    QString use;
};

// The use name of a neighbourhood: the land type and its use, or for a residential region the
// print titles of the card when it has them. A kind without a name leaves the land type blank,
// named on the page.
QString useName(ReportRun& run, const PrintTitles& titles, const ClsTTRJyokyo& row)
{
    const RegionKind read(row.Cell(QStringLiteral("F_CHIIKI_KBN")));
    if (!read.unknown.isEmpty())
        run.NoteBlank(RegionKind::Caption(), read.unknown);
    const qint32 kind = read.code;
    if (titles.region.isEmpty() || kind != 1)
        return MduValmora::LandTypeName(kind) + QLatin1Char('(') + row.Cell(QStringLiteral("F_YOUTO_NAME")).Text()
               + QLatin1Char(')');
    return titles.use.isEmpty() ? titles.region : titles.region + QStringLiteral(" (") + titles.use + QLatin1Char(')');
}

void fillColumn(ReportRun& run, const PrintTitles& titles, ReportFields* page, const ClsTTRJyokyo& row, int column)
{
    auto set = [&](const char* name, const std::function<QString()>& text) { WriteField(run, page, columnField(name, column), text, OnFailure::Skip); };
    set("F_FUGOU", [&] { return MduMain::RomanNumeral(row.Cell(QStringLiteral("F_FUGOU")).Whole().value.value_or(-1), true); });
    set("F_TOKUCHO", [&] { return row.Cell(QStringLiteral("F_TOKUCHO")).Text(); });
    Guarded(OnFailure::Skip, [&] {
        const QString field = columnField("F_YOUTO_NAME", column);
        QString text;
        WriteField(run, page, field, [&] { return text = useName(run, titles, row); }, OnFailure::Stop);
        if (MduMain::LenAnsi(text) >= kLongUseBytes)
            page->setCharSize(field, qRound(kLongUsePoints * 2540.0 / 72.0));
    });
    set("F_HYOJUN_FUGOU", [&] {
        const std::optional<qint32> symbol = PrintWhole(run, row.Cell(QStringLiteral("F_HYOJUN_FUGOU")).Number());
        return symbol ? QStringLiteral("標－") + Cp932::toFullWidth(QString::number(*symbol)) : QString();
    });
    for (const char* price : kPrices) {
        // a price nobody entered is blank; one that is no figure blank and named
        const double value = row.Cell(QString::fromLatin1(price)).Number();
        if (value > 0 || std::isnan(value))
            set(price, [&] { return PrintNumber(run, value, QStringLiteral("###,###")); });
    }
    set("F_TEKIYO", [&] { return row.Cell(QStringLiteral("F_TEKIYO")).Text(); });
}

} // namespace

ReportContract Contract()
{
    ReportContract contract{QLatin1String(kTemplate), PriceDateFields::Names()};
    for (const char* field : kPageFields)
        contract.fields << QString::fromLatin1(field);
    for (int column = 1; column <= kColumns; ++column) {
        for (const char* field : kColumnFields)
            contract.fields << columnField(field, column);
        for (const char* price : kPrices)
            contract.fields << columnField(price, column);
    }
    return contract;
}

void Print(PageContext& ctx, const ClsTTRTitle& title, std::int32_t mode)
{
    // The page fields: the price date and the appraisers of the page's last neighbourhood.
    QStringList appraisers;
    auto outputPage = [&] {
        ReportFields* page = ctx.Page();
        PriceDateFields::Set(ctx.Run(), page, title);
        for (int i = 0; i < appraisers.size(); ++i)
            Guarded(OnFailure::Skip, [&] { MduPrint::SetFieldText(ctx.Run(), page, QString::fromLatin1(kPageFields[i]), appraisers[i]); });
        ctx.OutputPage(mode);
    };
    auto openPage = [&] { ctx.OpenPage(QLatin1String(kTemplate), mode); };

    int column = 0; // 0: no page opened yet
    ClsTTRJyokyo row;
    if (!ctx.HasCard())
        return;
    const PrintTitles titles{ctx.PrintTitle(QStringLiteral("地域名")), ctx.PrintTitle(QStringLiteral("用途"))};
    forEachRow(ctx.CardDb(), row, {}, {QStringLiteral("F_FUGOU")}, [&] {
        if (column == 0) {
            openPage();
            column = 1;
        } else if (column > kColumns) {
            outputPage();
            openPage();
            column = 1;
        }
        fillColumn(ctx.Run(), titles, ctx.Page(), row, column);
        appraisers.clear();
        for (const char* field : kPageFields)
            appraisers << row.Cell(QString::fromLatin1(field)).Text();
        ++column;
    });
    if (column > 0)
        outputPage();
}

} // namespace RptHyojunChosho
