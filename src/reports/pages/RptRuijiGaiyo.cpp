/*
 * Lays the similar regions of a card's neighbourhoods into numbered slots on report pages. Print
 * walks the neighbourhoods in symbol order and the regions of each in row order, and its two
 * lambdas for opening and output share one slot counter and the symbol of the current page. A page
 * is output late, when the next region needs a new one or when the walk has ended, so each opened
 * page is output once.
 */
#include "reports/pages/RptRuijiGaiyo.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/VbError.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/RegionKind.h"
#include "records/TableRows.h"
#include "reports/kit/PageContext.h"
#include "reports/kit/PrintOptions.h"
#include "reports/kit/ReportRun.h"
#include "reports/pages/PageFields.h"

#include <QSet>

namespace RptRuijiGaiyo {

namespace {

using PageFields::Numbered;

constexpr int kColumns = 5;
// Stems only: Numbered adds the slot from 1 to 5, which gives the contract twenty region fields.
const char* const kColumnFields[] = {"F_FUGOU", "F_TOKUCHO", "F_YOUTO_NAME", "F_TEKIYO"};

QString text(const RecordBase& rec, const char* column)
{
    return rec.Cell(QString::fromLatin1(column)).Text();
}

// A cell without a whole number reads as -1, and that value then serves as the symbol or code like
// any other.
qint32 whole(const RecordBase& rec, const char* column)
{
    return rec.Cell(QString::fromLatin1(column)).Whole().value.value_or(-1);
}

} // namespace

ReportContract Contract()
{
    ReportContract contract{QLatin1String(kTemplate), {QStringLiteral("F_CHIIKI")}, {QStringLiteral("LblChiiki")}};
    for (int c = 1; c <= kColumns; ++c)
        for (const char* field : kColumnFields)
            contract.fields << Numbered(field, c);
    return contract;
}

void Print(PageContext& ctx, std::int32_t mode)
{
    dao::Database& db = ctx.CardDb();
    ReportRun& run = ctx.Run();
    const bool perNeighbourhood = PrintOptions::RuijiPerNeighbourhood(ctx.Folder()) == QLatin1String("1");
    const QString regionTitle = ctx.PrintTitle(QStringLiteral("地域名"));
    const QString useTitle = ctx.PrintTitle(QStringLiteral("用途"));
    const QString path = QLatin1String(kTemplate);

    // Filled in both modes but consulted only for the single list, where the first neighbourhood
    // to hold a symbol decides the use text printed with it.
    QSet<QString> printed;
    int c = 0;          // 0: no page opened yet
    qint32 pageOf = 0;  // the symbol of the neighbourhood the page belongs to
    // Reads pageOf, so it has to run before open() replaces the symbol; otherwise the finished
    // page would carry the next neighbourhood's numeral.
    auto output = [&] {
        if (perNeighbourhood) {
            ReportFields* page = ctx.Page();
            PageFields::Show(page, QStringLiteral("LblChiiki"), true);
            PageFields::Set(run, page, QStringLiteral("F_CHIIKI"),
                            [&] { return QStringLiteral("同一状況地域 ") + MduMain::RomanNumeral(pageOf, false); });
        }
        ctx.OutputPage(mode);
    };
    auto open = [&](qint32 symbol) {
        ctx.OpenPage(path, mode);
        pageOf = symbol;
        c = 1;
    };

    ClsTTRJyokyo jyokyo;
    ClsTTRRuiji ruiji;
    forEachRow(db, jyokyo, {}, {QStringLiteral("F_FUGOU")}, [&] {
        const qint32 symbol = whole(jyokyo, "F_FUGOU");
        const RegionKind read(jyokyo.Cell(QStringLiteral("F_CHIIKI_KBN")));
        const int kind = read.code;
        // Built once per neighbourhood and printed with each of its regions. For kind 1 a region
        // title set on the card replaces the whole text: titles A and B give "A (B)", and A alone
        // gives "A".
        QString use = MduValmora::RegionKindName(kind, true) + QLatin1Char('(') + text(jyokyo, "F_YOUTO_NAME") + QLatin1Char(')');
        if (!regionTitle.isEmpty() && kind == 1)
            use = useTitle.isEmpty() ? regionTitle : regionTitle + QStringLiteral(" (") + useTitle + QLatin1Char(')');
        forEachRow(db, ruiji, OwnedBy(jyokyo),
                   {QStringLiteral("F_GYO")}, [&] {
                       const QString fugou = text(ruiji, "F_FUGOU");
                       // Leaving before the page logic keeps a repeated symbol from opening a page
                       // or using up a slot.
                       if (!perNeighbourhood && printed.contains(fugou))
                           return;
                       if (c == 0) {
                           open(symbol);
                       } else if (perNeighbourhood && symbol != pageOf) {
                           output();
                           open(symbol);
                       }
                       printed.insert(fugou);
                       // The fifth region leaves c at 6, and only a sixth turns the page, so
                       // exactly five regions do not leave an empty page behind them. After a
                       // change of neighbourhood c is 1 again and this test fails.
                       if (c > kColumns) {
                           output();
                           open(symbol);
                       }
                       ReportFields* page = ctx.Page();
                       PageFields::Set(run, page, Numbered("F_FUGOU", c), [&] { return fugou; });
                       PageFields::Set(run, page, Numbered("F_TOKUCHO", c), [&] { return text(ruiji, "F_TOKUCHO"); });
                       if (!read.unknown.isEmpty())
                           run.NoteBlank(RegionKind::Caption(), read.unknown);
                       PageFields::Set(run, page, Numbered("F_YOUTO_NAME", c), [&] { return use; });
                       PageFields::Set(run, page, Numbered("F_TEKIYO", c), [&] { return text(ruiji, "F_TEKIYO"); });
                       ++c;
                   });
    });
    // The last page is still open here, since the loop outputs a page only when another follows.
    if (c > 0)
        output();
}

} // namespace RptRuijiGaiyo
