/*
 * Prints the criteria sheets of regions, either for individual or for area factors. The kind of
 * region selects a family of pages, printSheet opens and outputs those that have a template for
 * the use, and fillPage writes captions and items through HijunGrid. A header callback runs first
 * on each opened page, because it writes the heading and also puts the region's key into the main
 * row that the item lookups depend on. Items without a stored row are gathered into one note for
 * the page. The Context carries the run, the tables and the title callbacks through all of this.
 */
#include "reports/kijun/KijunFrame.h"

#include "foundation/MduMain.h"
#include "hijun/ClsKomokuData.h"
#include "hijun/HijunAdoption.h"
#include "hijun/HijunCodes.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/RegionKind.h"
#include "records/TableRows.h"
#include "reports/kijun/HijunGrid.h"
#include "reports/kijun/KijunItems.h"
#include "reports/kit/FieldWriter.h"
#include "reports/kit/PageContext.h"
#include "reports/kit/PageSink.h"
#include "reports/kit/ReportRun.h"
#include "widgets/report/ReportFields.h"

namespace KijunFrame {

using namespace KijunItems;

namespace {

// A region row's text; Null reads as "".
QString text(const RecordBase& row, const char* column)
{
    return row.Cell(QString::fromLatin1(column)).Text();
}

// A region row's symbol, kept as a number or a text.
QString fugou(const RecordBase& row) { return SymbolText(row.Cell(QStringLiteral("F_FUGOU"))); }

void set(ClsTHijunMain& main, const char* column, const Variant& value) { main.COLDATA(QString::fromLatin1(column), value); }

QString neighbourhoodHeading(ReportRun& run, const RecordBase& row)
{
    // A symbol that cannot be printed as a whole number leaves the heading without its numeral
    // instead of stopping the sheet.
    const std::optional<qint32> symbol = PrintWhole(run, row.Cell(QStringLiteral("F_HYOJUN_FUGOU")).Number());
    return QStringLiteral("同一状況地域 ") + (symbol ? MduMain::RomanNumeral(*symbol, false) : QString());
}

// One page of a sheet: the header, the fixed captions and the items the use prints.
void fillPage(const Family& family, const Page& page, const QString& use, const Context& context, ReportFields& form,
              const std::function<void(ClsTHijunMain&)>& header, ClsKomokuData& catalogue)
{
    // Area sheets are left out here because SetKijunChiikiHeader writes this field from the region
    // row.
    if (family.factor == Factor::Kobetsu && page.youto)
        form.setText(QStringLiteral("F_YOUTO_NAME"), use);
    ClsTHijunMain main;
    ClsTHijunJyoken jyoken;
    // The region part of the key goes in once, before the first lookup; the loop below then
    // changes only the condition and item names.
    header(main);
    for (const Label& label : page.labels)
        form.setText(label.field, label.text);
    const HijunGrid::Source source{context.run, context.hijun, &catalogue};
    // A switch is on when it reads 1.
    const auto switchOn = [&context](const QString& column) {
        // Without a titleColumn callback each switch counts as off, so labels stay visible and
        // fields keep their places.
        return context.titleColumn && context.titleColumn(column).Code().value == 1;
    };
    QStringList missing; // the items the table holds no row of: printed blank
    for (const Item& item : page.items) {
        if (!item.printsFor(use))
            continue;
        set(main, "F_JYOKEN_NAME", Variant(item.cond));
        set(main, "F_KOMOKU_NAME", Variant(item.name(use)));
        // An item with a layout type above 0 is printed as a numbered grid; otherwise its own cell
        // list is used, and only that path looks at the switches.
        const bool found = item.type > 0 ? HijunGrid::PrintHijunGrid(item.typeOf(use), item.prefix(), source, main, jyoken, form, item.zero)
                                         : HijunGrid::PrintCells(item, source, main, jyoken, form, switchOn);
        const QString name = item.cond + QStringLiteral("：") + item.name(use);
        // Two items of a page can share condition and name; the note lists such a pair once.
        if (!found && !missing.contains(name))
            missing << name;
    }
    if (missing.isEmpty())
        return;
    // The table name in the main row picks the wording: if it is empty, the note says that no
    // table was adopted, otherwise it names the table lacking the items.
    const QString table = text(main, "F_HIJUN_NAME");
    context.run.NoteOnPage(QStringLiteral("空欄：") + missing.join(QStringLiteral("、")) + QStringLiteral("（")
                           + (table.isEmpty() ? QStringLiteral("採用された比準表がありません")
                                              : QStringLiteral("比準表「") + table + QStringLiteral("」に項目がありません"))
                           + QStringLiteral("）"));
}

// The pages of a sheet for the use; nothing when its first page has no template for it.
void printSheet(const Family& family, const QString& use, const Context& context, PageSink& pages,
                const std::function<void(ReportFields&, ClsTHijunMain&)>& header)
{
    // The first page decides for the whole sheet: without a template for the use there, nothing
    // prints even if a later page has one. Later pages lacking a template are skipped singly.
    if (family.pages.isEmpty() || family.pages.first().templateFor(use).isEmpty())
        return;
    ClsKomokuData catalogue;
    for (const Page& page : family.pages) {
        const QString name = page.templateFor(use);
        if (name.isEmpty())
            continue;
        ReportFields* form = pages.open(name);
        // Without a form there is nothing to fill, and the output call below is passed over as
        // well.
        if (!form)
            continue;
        // The callback is bound to this page's form, and fillPage hands it a fresh main row, so
        // heading and key are set anew for every page opened.
        fillPage(family, page, use, context, *form, [&](ClsTHijunMain& main) { header(*form, main); }, catalogue);
        for (const Title& title : page.titles) {
            // The callback is asked only for titles that belong to the use. An empty answer leaves
            // the field untouched, so the appended text never stands alone.
            const QString t = title.printsFor(use) && context.printTitle ? context.printTitle(title.key) : QString();
            if (!t.isEmpty())
                form->setText(title.field, t + title.append);
        }
        pages.output();
    }
}

// The run is told that the region's sheet is left out: its kind has none.
void noteUnknownKind(const Context& context, const QString& within, const QString& kind)
{
    context.run.NoteLeftOut(within, QStringLiteral("F_CHIIKI_KBN"),
                            RegionKind::Caption() + QStringLiteral("（") + kind + QStringLiteral("）が不明なため印刷していません"));
}

} // namespace

void SetKijunKobetsuHeader(ReportRun& run, ReportFields& form, const RecordBase& obTFmt, ClsTHijunMain& main, qint32 eChiikiKbn,
                           const QString& szYoutoName, const QString& szHijunName, qint32 eKinrinRuiji)
{
    // The key must be in the main row before items are read. The same eKinrinRuiji value goes into
    // the key and selects the heading; with a value other than the two below, the key is still set
    // but no heading is written.
    HijunAdoption::RegionKey(HijunCodes::Kobetsu, eKinrinRuiji, fugou(obTFmt), eChiikiKbn, szYoutoName, szHijunName)
        .IntoRecord(main);
    if (eKinrinRuiji == HijunCodes::Jyokyo)
        WriteField(run, &form, QStringLiteral("F_CHIIKI"), neighbourhoodHeading(run, obTFmt), OnFailure::Skip);
    else if (eKinrinRuiji == HijunCodes::Ruiji)
        WriteField(run, &form, QStringLiteral("F_CHIIKI"), QStringLiteral("類似地域   ") + fugou(obTFmt), OnFailure::Skip);
}

void SetKijunChiikiHeader(ReportRun& run, ReportFields& form, const RecordBase& obTFmt, ClsTHijunMain& main, qint32 eChiikiKbn,
                          const QString& szHijunName)
{
    // The side is fixed to Jyokyo and the use comes from the region row itself, unlike the
    // individual sheet, whose caller supplies both.
    HijunAdoption::RegionKey(HijunCodes::Chiiki, HijunCodes::Jyokyo, fugou(obTFmt), eChiikiKbn,
                             text(obTFmt, "F_YOUTO_NAME"), szHijunName)
        .IntoRecord(main);
    WriteField(run, &form, QStringLiteral("F_CHIIKI"), neighbourhoodHeading(run, obTFmt), OnFailure::Skip);
    WriteField(run, &form, QStringLiteral("F_YOUTO_NAME"), text(obTFmt, "F_YOUTO_NAME"), OnFailure::Skip);
}

void PrintKijunKobetsuSheet(const RecordBase& obTFmt, const RegionKind& eChiikiKbn, const QString& szHijunName,
                            const QString& szYoutoName, qint32 eKinrinRuiji, const Context& context, PageSink& pages)
{
    // A kind without a family is reported to the run and ends here, before a page is opened, so
    // the remaining regions can still print.
    const Family* family = Find(Factor::Kobetsu, eChiikiKbn.code);
    if (!family) {
        noteUnknownKind(context, eKinrinRuiji == 2 ? QStringLiteral(" 類似地域 ") + fugou(obTFmt) : QString(),
                        eChiikiKbn.named);
        return;
    }
    printSheet(*family, szYoutoName, context, pages, [&](ReportFields& form, ClsTHijunMain& main) {
        SetKijunKobetsuHeader(context.run, form, obTFmt, main, eChiikiKbn.code, szYoutoName, szHijunName, eKinrinRuiji);
    });
}

void PrintKijunChiikiSheet(const RecordBase& obTFmt, const Context& context, PageSink& pages)
{
    const RegionKind stored(obTFmt.Cell(QStringLiteral("F_CHIIKI_KBN")));
    const qint32 kind = stored.code;
    const Family* family = Find(Factor::Chiiki, kind);
    if (!family) {
        noteUnknownKind(context, QString(), stored.named);
        return;
    }
    const QString use = text(obTFmt, "F_YOUTO_NAME");
    // Looked up once before the first page, so all pages of the sheet read from the same table.
    const QString table = AdoptedName(context, HijunCodes::Chiiki, obTFmt, HijunCodes::Jyokyo, kind, use);
    printSheet(*family, use, context, pages, [&](ReportFields& form, ClsTHijunMain& main) {
        SetKijunChiikiHeader(context.run, form, obTFmt, main, kind, table);
    });
}

QString AdoptedName(const Context& context, qint32 kbn, const RecordBase& region, qint32 side, qint32 chiikiKbn,
                    const QString& youtoName)
{
    // The key is built with an empty table name, since that name is what this lookup is to return.
    return HijunAdoption::AdoptedName(
        context.hijun, HijunAdoption::RegionKey(kbn, side, fugou(region), chiikiKbn, youtoName, QString()),
        region);
}

Context ContextOf(const PageContext& ctx)
{
    // The result keeps a plain database pointer and refers to ctx inside the lambda, so it must
    // not be used after ctx is gone.
    return {ctx.Run(), ctx.Database(PageContext::Tables).get(), ctx.PrintTitles(),
            [&ctx](const QString& column) { return ctx.TitleColumn(column); }};
}

void PrintKijunKobetsuAll(PageContext& ctx, std::int32_t mode)
{
    dao::Database& card = ctx.CardDb();
    const Context context = ContextOf(ctx);
    PageSink& pages = ctx.Pages(mode);
    // Two separate passes fix the page order: the sheets of all neighbourhoods come first, and
    // only then those of their similar regions.
    ctx.ForEachNeighbourhood([&](ClsTTRJyokyo& jyokyo) {
        const RegionKind kind(jyokyo.Cell(QStringLiteral("F_CHIIKI_KBN")));
        const QString use = text(jyokyo, "F_YOUTO_NAME");
        PrintKijunKobetsuSheet(jyokyo, kind, AdoptedName(context, HijunCodes::Kobetsu, jyokyo, HijunCodes::Jyokyo, kind.code, use),
                               use, HijunCodes::Jyokyo, context, pages);
    });
    ctx.ForEachNeighbourhood([&](ClsTTRJyokyo& jyokyo) {
        ClsTTRRuiji ruiji;
        forEachRow(card, ruiji, OwnedBy(jyokyo),
                   {QStringLiteral("F_GYO")}, [&] {
                       // Kind and use are taken from the owning neighbourhood, while the symbol
                       // and the adopted table follow the similar region's own row.
                       const RegionKind kind(jyokyo.Cell(QStringLiteral("F_CHIIKI_KBN")));
                       const QString use = text(jyokyo, "F_YOUTO_NAME");
                       PrintKijunKobetsuSheet(ruiji, kind, AdoptedName(context, HijunCodes::Kobetsu, ruiji, HijunCodes::Ruiji, kind.code, use),
                                              use, HijunCodes::Ruiji, context, pages);
                   });
    });
}

void PrintKijunChiikiAll(PageContext& ctx, std::int32_t mode)
{
    const Context context = ContextOf(ctx);
    PageSink& pages = ctx.Pages(mode);
    // Each row supplies its own kind, use and table inside the sheet routine, so one pass with a
    // shared context is enough.
    ctx.ForEachNeighbourhood([&](ClsTTRJyokyo& jyokyo) { PrintKijunChiikiSheet(jyokyo, context, pages); });
}

} // namespace KijunFrame
