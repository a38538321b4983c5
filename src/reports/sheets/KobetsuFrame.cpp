/*
 * Prints a region in column 1 beside its compared entries in columns 2 and 3, repeating the region
 * on every page. PrintKobetsuAll runs printLoop once for each calculation kind; printLoop loads
 * one region's factors at a time and passes the set to PrintKobetsuSheet. That walks the entries
 * in pairs and the page definitions within each pair. The first definition gets the full case data
 * from printHeader and printCaseColumn, the later ones just short heads, and all of them get their
 * items from SurveyItemEngine. Context carries what the sheets share: the run, the titles, the
 * survey row lookup and the price date.
 */
#include "reports/sheets/KobetsuFrame.h"

#include "foundation/MduMain.h"
#include "records/ClsTKobetsuSettei.h"
#include "records/ClsTTRTitle.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/MduTBL.h"
#include "records/StoredValue.h"
#include "records/ZeroMonths.h"
#include "records/TableRows.h"
#include "reports/kit/FieldWriter.h"
#include "reports/kit/PageContext.h"
#include "reports/kit/PageSink.h"
#include "reports/kit/ReportRun.h"
#include "reports/sheets/KobetsuPages.h"
#include "reports/sheets/SheetSet.h"
#include "widgets/report/ReportFields.h"
#include "youin/ClsYouinAll.h"

namespace KobetsuFrame {

using SurveyItemEngine::Writer;

namespace {

// The position of a word in these three lists is the number of its mark on the template, so
// reordering a list moves the marks.
const char* const kRuikei[] = {"更地", "建付地", "借地", "底地"};
const char* const kHouhou[] = {"売主", "買主", "仲介者", "鑑定士", "宅建業者", "他官庁", "地元精通者"};
const char* const kJijyo[] = {"正常", "売り急ぎ", "買い進み"};
const QString kSonota = QStringLiteral("その他");

QString col(const char* name, int c) { return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(c); }
QString value(const RecordBase& rec, const char* column) { return rec.Cell(QString::fromLatin1(column)).Text(); }
double number(const RecordBase& rec, const char* column) { return rec.Cell(QString::fromLatin1(column)).Number(); }
// An amount of 0 prints as blank, so a sheet does not tell a stored 0 from no amount.
QString money(ReportRun& run, double v) { return v == 0 ? QString() : PrintNumber(run, v, QStringLiteral("###,##0")); }

// The kind word of a compared entry before its printed symbol.
QString kindWord(qint32 kind)
{
    switch (kind) {
    case 3: return QStringLiteral("公示地  －  ");
    case 4: return QStringLiteral("基準地  －  ");
    case 5: return QStringLiteral("取引事例地  －  ");
    case 7: return QStringLiteral("収益還元地  －  ");
    case 6: return QStringLiteral("対象地  －  ");
    default: return QString();
    }
}

// Shows the mark of the word the text equals among `words`, as <prefix><r>_<c>.
template <size_t N>
void markOf(Writer& out, const char* const (&words)[N], const QString& text, const char* prefix, int c)
{
    // For example 建付地, the second word of kRuikei, shows F_RUIKEI2_3 in column 3. A text that
    // equals none of the words shows no mark.
    for (size_t r = 0; r < N; ++r)
        if (text == QString::fromUtf8(words[r]))
            out.show(QString::fromLatin1(prefix) + QString::number(r + 1) + QLatin1Char('_') + QString::number(c));
}

int bytesOf(const QString& text)
{
    // Trailing half-width spaces are dropped before counting, so padding in a stored text does not
    // make its print smaller. Full-width spaces stay and count.
    QString trimmed = text;
    while (!trimmed.isEmpty() && trimmed.back() == QLatin1Char(' '))
        trimmed.chop(1);
    return MduMain::LenAnsi(trimmed);
}

void shrink(ReportFields& page, const QString& field, int reduction)
{
    // A reduction of 0 leaves the field untouched. The size is read and set under Guarded, so a
    // failure here costs just the smaller print and not the page.
    if (reduction > 0)
        Guarded(OnFailure::Skip, [&] { page.setCharSize(field, page.charSize(field) - reduction); });
}

QString regionLabel(ReportRun& run, const RecordBase& region, qint32 dataKbn, bool firstPage)
{
    if (dataKbn == 1) {
        const std::optional<qint32> symbol = PrintWhole(run, number(region, "F_HYOJUN_FUGOU"));
        return QStringLiteral("同一状況地域 ") + (symbol ? MduMain::RomanNumeral(*symbol, false) : QString());
    }
    // a similar region by its own symbol; its standard land's number follows in F_FUGOU_1
    return (firstPage ? QStringLiteral("類似地域   ") : QStringLiteral("類似地域    ")) + value(region, "F_FUGOU");
}

// Fills column 1 of the first page from entry 1. A neighbourhood (kind 1) and a similar region
// keep the same facts under different column names, so each branch maps its own columns onto the
// shared fields and shows its own region mark.
void printHeader(const SheetSet& set, Writer& out)
{
    const RecordBase* region = set.DataObj(1);
    if (!region)
        return;
    const qint32 kind = set.DataKbn(1);
    ReportFields& page = out.page();
    out.text(QStringLiteral("F_YOUTO_NAME"), set.YoutoName());
    out.text(QStringLiteral("F_CHIIKI"), regionLabel(out.run(), *region, kind, true));
    if (kind == 1) {
        out.text(QStringLiteral("F_SHOZAI_1"), value(*region, "F_HYOJUN_SHOZAI"));
        // The names cross here: the field F_SHOYU takes the F_HYOJUN_SHOYU_ADDR column and
        // F_ADDRESS takes F_HYOJUN_SHOYU. The other branch pairs its columns the same way.
        out.text(QStringLiteral("F_SHOYU"), value(*region, "F_HYOJUN_SHOYU_ADDR"));
        out.text(QStringLiteral("F_ADDRESS"), value(*region, "F_HYOJUN_SHOYU"));
        out.text(QStringLiteral("F_KINRIN_FUGOU"), PrintSymbol(out.run(), QString(), region->Cell(QStringLiteral("F_FUGOU"))));
        out.show(QStringLiteral("F_CHIIKI_KINRIN"));
        out.text(QStringLiteral("F_SOUZOKU_1"), money(out.run(), number(*region, "F_SOZOKU")));
    } else {
        out.text(QStringLiteral("F_SHOZAI_1"), value(*region, "F_SHOZAI"));
        out.text(QStringLiteral("F_SHOYU"), value(*region, "F_SHOYU_ADDR"));
        out.text(QStringLiteral("F_ADDRESS"), value(*region, "F_SHOYU"));
        out.text(QStringLiteral("F_RUIJI_FUGOU"), value(*region, "F_FUGOU"));
        out.show(QStringLiteral("F_CHIIKI_RUIJI"));
        out.text(QStringLiteral("F_SOUZOKU_1"), money(out.run(), number(*region, "F_SOURO")));
    }
    markOf(out, kRuikei, value(*region, "F_RUIKEI"), "F_RUIKEI", 1);
    out.text(QStringLiteral("F_KOTEI_1"), money(out.run(), number(*region, "F_KOTEI")));
    out.text(QStringLiteral("F_FUGOU_1"), PrintSymbol(out.run(), QString(), region->Cell(QStringLiteral("F_HYOJUN_FUGOU"))));
    for (const char* field : {"F_SHOZAI_1", "F_SHOYU"}) {
        const QString name = QString::fromLatin1(field);
        // The text is read back from the page because the two branches fill it from different
        // columns. This has to follow those writes, and the outer guard covers a failure of the
        // reading itself.
        Guarded(OnFailure::Skip, [&] { shrink(page, name, LocationShrink(bytesOf(page.text(name)))); });
    }
}

// A case's date in column c, headed `heading`: era, era year ("元" for 1), month and day; blank
// where it names no day, named by its column as well for a stored date that is none. A case whose
// time correction counts 0 months is marked ※ before its era and explained at the foot, in the
// words of the comparison-price sheet.
void caseDate(Writer& out, const StoredValue::Reading<StoredValue::EraDay>& date, const ZeroMonths& zero, int c,
              const QString& heading)
{
    // The heading holds the padding spaces of kindWord, which are taken out for the note.
    if (!date.read())
        out.run().NoteBlank(QStringLiteral("取引（価格）時点（%1）").arg(QString(heading).remove(QLatin1Char(' '))), date.blank);
    // The era parts are printed just for a date that exists in the calendar; otherwise all four
    // fields are written blank.
    const bool dated = date.value && date.value->date.isValid();
    if (zero)
        out.run().NoteOnPage(zero.Note() + QStringLiteral("。"));
    // The mark goes in front of the era even when the era is blank, so the note at the foot still
    // has something to refer to.
    out.text(col("F_TJITEN_ERA", c), (zero ? kZeroMonthsMark : QString()) + (dated ? date.value->era : QString()));
    out.text(col("F_TJITEN_YY", c), dated ? MduMain::FormatEraYear(date.value->year, QString()) : QString());
    out.text(col("F_TJITEN_MM", c), dated ? QString::number(date.value->month) : QString());
    out.text(col("F_TJITEN_DD", c), dated ? QString::number(date.value->day) : QString());
}

// The date of a published or base price, kept as a date text, as its era date.
StoredValue::Reading<StoredValue::EraDay> priceDate(const RecordBase& rec)
{
    const StoredValue::Reading<QDate> day = rec.Cell(QStringLiteral("F_JITEN")).Date();
    // An unreadable date hands on its reason in blank, which caseDate needs for its note.
    if (!day.value)
        return {std::nullopt, day.blank};
    MduTBL::EraDate date;
    date.Seireki = day.value->toString(QStringLiteral("yyyyMMdd"));
    MduTBL::SeirekiToWareki(date);
    // Wareki is cut into pairs of digits for year, month and day: 050401 gives 5, 4 and 1.
    const auto part = [&](int from) { return qint32(date.Wareki.mid(from, 2).toInt()); };
    return {StoredValue::EraDay{date.EraName, part(0), part(2), part(4), *day.value}, {}};
}

// Fills one compared column of the first page. The entry's kind decides which record columns feed
// the shared fields; fields that a kind has no data for are not written. The location and the
// shrinking at the end are common to every kind.
void printCaseColumn(const SheetSet& set, Writer& out, qint32 entry, int c, qint32 eKinrinRuiji, const Context& context)
{
    const RecordBase* rec = set.DataObj(entry);
    if (!rec)
        return;
    const qint32 kind = set.DataKbn(entry);
    ReportFields& page = out.page();
    const QString fugou = kindWord(kind) + set.PrintFugouFromIndex(entry);
    if (kind == 3 || kind == 4) {
        // Published and base land prices keep their date in the one column F_JITEN, so the
        // zero-month test works from that cell; cases are tested from their date parts below.
        const ZeroMonths zero =
            ZeroMonths::OfLand(kind == 3 ? ZeroMonths::Published : ZeroMonths::Base, rec->Cell(QStringLiteral("F_JITEN")), context.priceDate);
        caseDate(out, priceDate(*rec), zero, c, fugou);
        markOf(out, kRuikei, value(*rec, "F_KOUKI_RUIKEI"), "F_RUIKEI", c);
        out.text(col("F_TOCHI", c), money(out.run(), number(*rec, "F_KOUKI_KAKAKU")));
        out.text(col("F_KOTEI", c), money(out.run(), number(*rec, "F_KOUKI_KOTEI")));
        out.text(col("F_SOUZOKU", c), money(out.run(), number(*rec, "F_KOUKI_SOURO")));
        out.text(col("F_FUGOU", c), fugou);
    } else if (kind == 5 || kind == 7) {
        out.text(col("F_SHOYU_MAE", c), value(*rec, "F_JIREI_SHOYU_MAE"));
        out.text(col("F_SHOYU_ATO", c), value(*rec, "F_JIREI_SHOYU_ATO"));
        const QString houhou = value(*rec, "F_JIREI_HOUHOU");
        // その他 has no mark in this branch: its free text is printed instead. Any other word is
        // looked up among the marks. The circumstances further down follow the same rule.
        if (houhou == kSonota)
            out.text(col("F_HOUHOU_ETC", c), value(*rec, "F_JIREI_HOUHOU_ETC"));
        else
            markOf(out, kHouhou, houhou, "F_HOUHOU", c);
        markOf(out, kRuikei, value(*rec, "F_JIREI_RUIKEI"), "F_RUIKEI", c);
        out.text(col("F_MOKUTEKI", c), value(*rec, "F_JIREI_MOKUTEKI"));
        const auto cell = [&](const char* column) { return rec->Cell(QString::fromLatin1(column)); };
        const StoredValue::Reading<StoredValue::EraDay> date =
            DateOfParts(cell("F_JIREI_JITEN_ERA"), cell("F_JIREI_JITEN_YY"), cell("F_JIREI_JITEN_MM"), cell("F_JIREI_JITEN_DD"));
        caseDate(out, date, ZeroMonths::OfParts(date, context.priceDate), c, fugou);
        const QString jijyo = value(*rec, "F_JIREI_JIJYO_NAIYO");
        if (jijyo == kSonota)
            out.text(col("F_JIJYO_ETC", c), value(*rec, "F_JIREI_JIJYO_NAIYO_ETC"));
        else
            markOf(out, kJijyo, jijyo, "F_JIJYO_KBN", c);
        out.text(col("F_JIJYO_HOSEI", c), PrintNumber(out.run(), number(*rec, "F_JIREI_JIJYO_HOSEI"), QStringLiteral("##0.00")));
        out.text(col("F_TOCHI", c), money(out.run(), number(*rec, "F_JIREI_KAKAKU")));
        out.text(col("F_TATE", c), money(out.run(), number(*rec, "F_JIREI_KAKAKU_TATE")));
        out.text(col("F_KOTEI", c), money(out.run(), number(*rec, "F_JIREI_KOTEI")));
        out.text(col("F_SOUZOKU", c), money(out.run(), number(*rec, "F_JIREI_SOURO")));
        out.text(col("F_FUGOU", c), fugou);
    } else if (kind == 6) {
        // A subject land has no transaction, so its owner goes into the field of the former owner,
        // and no date or land price is written.
        out.text(col("F_SHOYU_MAE", c), value(*rec, "F_SHOYU"));
        markOf(out, kRuikei, value(*rec, "F_RUIKEI"), "F_RUIKEI", c);
        out.text(col("F_KOTEI", c), money(out.run(), number(*rec, "F_KOTEI")));
        out.text(col("F_SOUZOKU", c), money(out.run(), number(*rec, "F_SOURO")));
        out.text(col("F_FUGOU", c), fugou);
    }
    // The survey fields carry no column number and occur once on a page, so the entry in column 2
    // alone supplies them. The row starts out empty and stays so when there is no lookup.
    if (c == 2) {
        ClsTKobetsuSettei row;
        try {
            if (context.settei)
                context.settei(set, entry, eKinrinRuiji, row);
        } catch (const std::exception&) {
            // A card whose survey rows cannot be read (no such table) prints blank survey fields.
        }
        out.text(QStringLiteral("F_CHOUSA_DATE"), ChousaDate(out.run(), row));
        out.text(QStringLiteral("F_TANTOU"), value(row, "F_TANTOU"));
        out.text(QStringLiteral("F_NAISEN"), value(row, "F_NAISEN"));
    }
    const QString shozai = value(*rec, "F_SHOZAI");
    out.text(col("F_SHOZAI", c), shozai);
    shrink(page, col("F_SHOZAI", c), LocationShrink(bytesOf(shozai)));
    for (const char* field : {"F_SHOYU_MAE", "F_SHOYU_ATO"}) {
        const QString name = col(field, c);
        // The owner texts are measured on the page, not in the record, since the branches above
        // take them from different columns or leave them out.
        Guarded(OnFailure::Skip, [&] { shrink(page, name, OwnerShrink(bytesOf(page.text(name)))); });
    }
}

void printContinuationHead(const SheetSet& set, Writer& out, qint32 entry, int c)
{
    // Column 1 takes the region from entry 1 itself and does not use the entry passed in. The
    // compared columns get the same heading as on the first page, without the case data.
    if (c == 1) {
        const RecordBase* region = set.DataObj(1);
        if (!region)
            return;
        out.text(QStringLiteral("F_FUGOU_1"), PrintSymbol(out.run(), QString(), region->Cell(QStringLiteral("F_HYOJUN_FUGOU"))));
        out.text(QStringLiteral("F_CHIIKI"), regionLabel(out.run(), *region, set.DataKbn(1), false));
        return;
    }
    out.text(col("F_FUGOU", c), kindWord(set.DataKbn(entry)) + set.PrintFugouFromIndex(entry));
}

// A compared column's heading as a page's foot names it: its kind and symbol, no spaces.
QString heading(const SheetSet& set, qint32 entry)
{
    return QString(kindWord(set.DataKbn(entry)) + set.PrintFugouFromIndex(entry)).remove(QLatin1Char(' '));
}

// One factor set per loop, loaded for every row of the loop's regions.
void printLoop(PageContext& ctx, qint32 santeiKbn, std::int32_t mode)
{
    dao::Database& db = ctx.CardDb();
    ClsYouinAll youin;
    ctx.PrepareFactors(youin, 1, santeiKbn);
    // The set is built once over youin, and each LoadData below changes what it shows. A sheet
    // must therefore be printed before the next region is loaded.
    const YouinSheetSet set(youin);
    // One context serves the whole loop, so its survey lookup is shared by all the sheets printed
    // here.
    const Context context = ContextOf(ctx);
    PageSink& pages = ctx.Pages(mode);
    ClsTTRRuiji ruiji;
    ctx.ForEachNeighbourhood([&](ClsTTRJyokyo& jyokyo) {
        // Kind 2 compares similar regions: each one owned by the neighbourhood is loaded in F_GYO
        // order and gets sheets of its own. The other kinds load the neighbourhood itself.
        if (santeiKbn != 2) {
            youin.LoadData(jyokyo);
            PrintKobetsuSheet(set, 1, context, pages);
            return;
        }
        forEachRow(db, ruiji, OwnedBy(jyokyo), {QStringLiteral("F_GYO")}, [&] {
            youin.LoadData(ruiji);
            PrintKobetsuSheet(set, 2, context, pages);
        });
    });
}

} // namespace

Context ContextOf(const PageContext& ctx)
{
    // The lambda holds the lookup by shared pointer, so copies of the context use the same one and
    // it lives as long as the last of them. The run is held by reference and must outlive the
    // context.
    auto lookup = std::make_shared<KobetsuPages::Lookup>(ctx.Database(PageContext::Card).get());
    ClsTTRTitle title;
    ctx.ReadTitle(title);
    return {ctx.Run(), ctx.PrintTitles(),
            [lookup](const SheetSet& set, qint32 entry, qint32 kinrinRuiji, ClsTKobetsuSettei& row) {
                lookup->GetKobetsuSettei(set, entry, kinrinRuiji, row);
            },
            title.KakakuJiten()};
}

QString ChousaDate(ReportRun& run, const ClsTKobetsuSettei& row)
{
    const StoredValue::Reading<StoredValue::EraDay> date =
        DateOfParts(row.Cell(QStringLiteral("F_CHOUSA_ERA")), row.Cell(QStringLiteral("F_CHOUSA_YY")), row.Cell(QStringLiteral("F_CHOUSA_MM")), row.Cell(QStringLiteral("F_CHOUSA_DD")));
    if (!date.read())
        run.NoteBlankValue(date.blank);
    // An unreadable date falls back to an empty EraDay, so the text is still built and 年, 月 and 日
    // are printed in any case.
    const StoredValue::EraDay parts = date.value.value_or(StoredValue::EraDay{});
    // Padding goes in front and is counted in LenAnsi bytes, which keeps the parts in place under
    // each other. Month 4 becomes a space and 4; a text already at its width is left as it is.
    auto pad = [](const QString& text, int bytes) { return QString(qMax(0, bytes - MduMain::LenAnsi(text)), QLatin1Char(' ')) + text; };
    auto number = [&](qint32 n) { return pad(n == 0 ? QString() : QString::number(n), 2); };
    const QString year = parts.year == 1 ? QStringLiteral("元") : number(parts.year);
    return pad(parts.era, 4) + year + QStringLiteral("年") + number(parts.month) + QStringLiteral("月") + number(parts.day)
           + QStringLiteral("日");
}

int LocationShrink(int bytes)
{
    // The longest limit is tested first, so just one step applies: 45 bytes give 0, 46 give 30, 54
    // give 62 and 62 or more give 94.
    return bytes >= 62 ? 94 : bytes >= 54 ? 62 : bytes >= 46 ? 30 : 0;
}

int OwnerShrink(int bytes)
{
    int reduction = 0;
    // Unlike LocationShrink the steps add up, and each limit must be exceeded: 39 bytes give 0, 40
    // give 25, 50 give 25 + 26 = 51, 60 give 91 and 70 give 121.
    for (const auto& [over, by] : {std::pair{39, 25}, {45, 26}, {55, 40}, {65, 30}})
        if (bytes > over)
            reduction += by;
    return reduction;
}

void PrintKobetsuSheet(const SheetSet& set, qint32 eKinrinRuiji, const Context& context, PageSink& pages)
{
    const SurveyItems::Family* family = SurveyItems::Find(SurveyItems::Factor::Kobetsu, set.ChiikiKbn());
    if (family)
        NoteSheetSet(set, context.run);
    else
        NoteUnknownKind(set, context.run);
    const qint32 count = set.TreeCnt();
    // Entry 1 is the region itself, so a count of 1 means there is nothing to compare it with.
    if (!family || count <= 1)
        return;
    const QString use = set.YoutoName();
    // c + 1 and c + 2 are the pair of this round. With 4 entries the first round prints 2 and 3,
    // the second prints 4 and leaves column 3 unwritten.
    for (qint32 c = 1; c < count; c += 2) {
        for (qsizetype k = 0; k < family->pages.size(); ++k) {
            const SurveyItems::Page& def = family->pages[k];
            const QString name = def.templateFor(use);
            if (name.isEmpty())
                continue;
            ReportFields* page = pages.open(name);
            if (!page)
                continue;
            NoteSheetSet(set, context.run); // at the foot of every sheet of the set too
            Writer out(context.run, *page, true);
            const qint32 entries[] = {1, c + 1, c + 2};
            for (int column = 1; column <= 3; ++column) {
                const qint32 entry = entries[column - 1];
                // The entries ascend, so the first missing one ends the page's columns. Entry 1 is
                // in range by the count test above.
                if (entry > count)
                    break;
                // The number in the name counts compared entries, not columns: column 2 is 比較地１
                // and column 3 is 比較地２.
                if (column > 1) // a compared column by its heading, as the page shows it
                    context.run.NameColumn(QStringLiteral("比較地") + QChar(char16_t(u'０' + column - 1)),
                                           heading(set, entry));
                // k is the place in the family's page list, so only its first definition gets the
                // full heads. The heads are written before the items of the same column.
                if (k > 0)
                    printContinuationHead(set, out, entry, column);
                else if (column == 1)
                    printHeader(set, out);
                else
                    printCaseColumn(set, out, entry, column, eKinrinRuiji, context);
                SurveyItemEngine::FillItems(*family, def, set, out, entry, column);
            }
            if (k == 0)
                SurveyItemEngine::ApplyTitles(*family, def, use, context.printTitle, out);
            pages.output();
        }
    }
}

void PrintKobetsuAll(PageContext& ctx, std::int32_t mode)
{
    if (!ctx.HasCard())
        return;
    // The order of these calls is the order of the printed sheets: kind 1, then 4, then 2. Each
    // call runs through all the neighbourhoods before the next begins.
    printLoop(ctx, 1, mode);
    printLoop(ctx, 4, mode);
    printLoop(ctx, 2, mode);
}

SurveyItemEngine::Names HeadNames(bool firstPage)
{
    // Lists the fields that the head functions write, apart from the items. A field added to
    // printHeader, printCaseColumn or printContinuationHead belongs here too.
    SurveyItemEngine::Names names;
    names.texts << QStringLiteral("F_CHIIKI");
    for (int c = 1; c <= 3; ++c)
        names.texts << col("F_FUGOU", c);
    if (!firstPage)
        return names;
    for (const char* f : {"F_YOUTO_NAME", "F_SHOZAI_1", "F_SHOYU", "F_ADDRESS", "F_KINRIN_FUGOU", "F_RUIJI_FUGOU", "F_SOUZOKU_1",
                          "F_KOTEI_1", "F_CHOUSA_DATE", "F_TANTOU", "F_NAISEN"})
        names.texts << QString::fromLatin1(f);
    names.marks << QStringLiteral("F_CHIIKI_KINRIN") << QStringLiteral("F_CHIIKI_RUIJI");
    // The land type marks exist for all three columns, because printHeader marks the region's own
    // type in column 1. The four rows match kRuikei.
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 4; ++r)
            names.marks << QStringLiteral("F_RUIKEI%1_%2").arg(r).arg(c);
    // Case data stands in the compared columns only. The 7 and 3 marks below match the lengths of
    // kHouhou and kJijyo and must change with them.
    for (int c = 2; c <= 3; ++c) {
        for (const char* f : {"F_TJITEN_ERA", "F_TJITEN_YY", "F_TJITEN_MM", "F_TJITEN_DD", "F_TOCHI", "F_TATE", "F_KOTEI",
                              "F_SOUZOKU", "F_SHOYU_MAE", "F_SHOYU_ATO", "F_HOUHOU_ETC", "F_MOKUTEKI", "F_JIJYO_ETC",
                              "F_JIJYO_HOSEI", "F_SHOZAI"})
            names.texts << col(f, c);
        for (int r = 1; r <= 7; ++r)
            names.marks << QStringLiteral("F_HOUHOU%1_%2").arg(r).arg(c);
        for (int r = 1; r <= 3; ++r)
            names.marks << QStringLiteral("F_JIJYO_KBN%1_%2").arg(r).arg(c);
    }
    return names;
}

} // namespace KobetsuFrame
