/*
 * Prints the subject lands of a neighbourhood as numbered rows, with their differences from the
 * standard land. Print loads the factor set once, then walks the lands in F_GYO order; the counter
 * l is both the next row and the sign that a page is open. The head is written when a page opens
 * and the condition headings just before it is output. Contract builds its field names from the
 * same arrays and helpers as the writing code, so a field added on one side must be added on the
 * other.
 */
#include "reports/pages/RptBaishuKakaku.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/VbError.h"
#include "records/RegionKind.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRTaisho.h"
#include "records/ClsTTRTitle.h"
#include "records/TableRows.h"
#include "reports/kit/FieldWriter.h"
#include "reports/kit/PageContext.h"
#include "reports/kit/ReportRun.h"
#include "reports/pages/PageFields.h"
#include "reports/pages/PriceDateFields.h"
#include "youin/ClsYouinAll.h"

namespace RptBaishuKakaku {

namespace {

using PageFields::Numbered;

// Contract declares the row fields up to this number and Print turns the page after it, so the
// template needs as many rows.
constexpr int kRows = 17;
constexpr int kConditions = 6; // the sixth column holds "その他条件"
const QString kSonota = QStringLiteral("その他条件");

// These fields and labels are visible only when the page is printed for one land category.
const char* const kModeFields[] = {"F_TITLE_HOJYO", "LblChiiki", "F_CHIIKI", "LblChimoku", "F_CHIMOKU"};
const char* const kHeadFields[] = {"F_TITLE_HOJYO", "F_CHIIKI", "F_CHIMOKU", "F_HYOJUN_FUGOU", "F_FUGOU", "F_HYOJUN_SHOZAI",
                                   "F_HYOJUN_KAKAKU"};
const char* const kRowFields[] = {"F_FUGOU",         "F_HYOJUN_KAKAKU",  "F_SHOZAI", "F_KAKUSA_BUNSHI", "F_KAKUSA_BUNBO",
                                  "F_SANTEI_KAKAKU", "F_BAISHU_KAKAKU", "F_BIKOU"};

QString text(const RecordBase& rec, const char* column)
{
    return rec.Cell(QString::fromLatin1(column)).Text();
}

double number(const RecordBase& rec, const char* column)
{
    return rec.Cell(QString::fromLatin1(column)).Number();
}

QString conditionField(int c, const char* part, int l)
{
    // Column 6, part "BUNSHI" and row 3 give "F_KAKUSA6_BUNSHI_3".
    return QStringLiteral("F_KAKUSA%1_%2_%3").arg(c).arg(QLatin1String(part)).arg(l);
}

// The column of condition position m: its own, "その他条件" the sixth; 0 for none.
int columnOf(const QStringList& conditions, int m)
{
    // The name is tested before the position: "その他条件" at position 3 or 8 goes to column 6, while
    // another condition at position 8 gets 0 and has no column. m counts from 1 and must not pass
    // the size of the list.
    if (conditions[m - 1] == kSonota)
        return kConditions;
    return m <= kConditions ? m : 0;
}

void writeHead(ReportRun& run, ReportFields* page, const ClsTTRJyokyo& jyokyo, const ClsTTRTitle& title, bool byCategory,
               const QString& chimoku)
{
    // Both modes pass through here, so the fields are hidden for the whole neighbourhood and shown
    // for a category.
    for (const char* field : kModeFields)
        PageFields::Show(page, QString::fromLatin1(field), byCategory);
    if (byCategory) {
        PageFields::Set(run, page, QStringLiteral("F_TITLE_HOJYO"), [] { return QStringLiteral("（分類明細）"); });
        PageFields::Set(run, page, QStringLiteral("F_CHIIKI"), [&] {
            // A symbol without a whole number is passed on as 0.
            return QStringLiteral("同一状況地域 ") + MduMain::RomanNumeral(PrintWhole(run, number(jyokyo, "F_FUGOU")).value_or(0), false);
        });
        PageFields::Set(run, page, QStringLiteral("F_CHIMOKU"), [&] { return chimoku; });
    }
    PriceDateFields::Set(run, page, title);
    // The same symbol prints twice, once after "標準地 " and once alone.
    const StoredCell symbol = jyokyo.Cell(QStringLiteral("F_HYOJUN_FUGOU"));
    PageFields::Set(run, page, QStringLiteral("F_HYOJUN_FUGOU"), [&] { return PrintSymbol(run, QStringLiteral("標準地 "), symbol); });
    PageFields::Set(run, page, QStringLiteral("F_FUGOU"), [&] { return PrintSymbol(run, QString(), symbol); });
    PageFields::Set(run, page, QStringLiteral("F_HYOJUN_SHOZAI"), [&] { return text(jyokyo, "F_HYOJUN_SHOZAI"); });
    PageFields::Set(run, page, QStringLiteral("F_HYOJUN_KAKAKU"), [&] {
        const double price = number(jyokyo, "F_HYOKA_KAKAKU");
        // A price of 0 returns before the unit is added, so "円／㎡" does not stand alone.
        return price == 0 ? QString() : PrintNumber(run, price, QStringLiteral("#,##0")) + QStringLiteral("円／㎡");
    });
}

void writeLabels(ReportRun& run, ReportFields* page, const QStringList& conditions)
{
    for (int m = 1; m <= conditions.size(); ++m)
        if (conditions[m - 1] != kSonota)
            PageFields::Set(run, page, Numbered("F_JYOKEN", m), [&] { return conditions[m - 1]; });
}

// A blank of a condition column named by the condition the page heads it with.
void nameColumns(ReportRun& run, const QStringList& conditions)
{
    for (int m = 1; m <= conditions.size(); ++m)
        if (const int c = columnOf(conditions, m); c > 0)
            run.NameColumn(QStringLiteral("%1列目").arg(c), conditions[m - 1]);
}

} // namespace

ReportContract Contract()
{
    ReportContract contract{QLatin1String(kTemplate), PriceDateFields::Names()};
    for (const char* field : kHeadFields)
        contract.fields << QString::fromLatin1(field);
    for (const char* field : kModeFields)
        contract.shown << QString::fromLatin1(field);
    // The loop stops at five because the sixth column has no heading field here.
    for (int m = 1; m < kConditions; ++m)
        contract.fields << Numbered("F_JYOKEN", m);
    for (int l = 1; l <= kRows; ++l) {
        for (const char* field : kRowFields)
            contract.fields << Numbered(field, l);
        for (int c = 1; c <= kConditions; ++c)
            contract.fields << conditionField(c, "BUNSHI", l) << conditionField(c, "BUNBO", l);
    }
    return contract;
}

void Print(PageContext& ctx, ClsTTRJyokyo& jyokyo, const ClsTTRTitle& title, const QString& szPath, std::int32_t eBaishuKbn,
           const QString& szChimoku, std::int32_t mode)
{
    dao::Database& db = ctx.CardDb();
    ReportRun& run = ctx.Run();
    ClsYouinAll youin;
    // The factor set must be prepared before LoadData fills it; the conditions, the region kind
    // and the differences below are all read from it.
    ctx.PrepareFactors(youin, 1, 1, szPath);
    youin.LoadData(jyokyo);
    QStringList conditions;
    const int count = youin.JyokenCntFromIndex(1).toInt();
    for (int m = 1; m <= count; ++m)
        conditions << youin.JyokenNameFromIndex(1, m);

    const bool byCategory = eBaishuKbn == 1;
    // The lands are picked by their owner, and in category mode by the land category as well.
    ColumnValues match = OwnedBy(jyokyo);
    if (byCategory)
        match.append({QStringLiteral("F_CHIMOKU"), szChimoku});
    const QString path = QLatin1String(kTemplate);
    const double hyoka = number(jyokyo, "F_HYOKA_KAKAKU");
    // the differences rest on the region kind's conditions: a kind that names none (not chosen,
    // unreadable, not in the list) leaves them and the trial price blank, named
    const RegionKind& kind = youin.ChiikiKbnRead();
    // An unreadable kind is tested before code 0, so it is not reported as one that was not
    // chosen.
    const QString noKind = !kind.unknown.isEmpty() ? RegionKind::Caption() + QStringLiteral("が読めないため")
                           : kind.code == 0        ? RegionKind::Caption() + QStringLiteral("が選ばれていないため")
                                                   : QString();
    int l = 0; // 0: no page opened yet
    ClsTTRTaisho land;
    forEachRow(db, land, match, {QStringLiteral("F_GYO")}, [&] {
        // With 18 lands, l is 18 when the last one comes: the full page gets its headings and is
        // output, a new one opens, and l returns to 1. With exactly 17, l ends at 18 but no second
        // page opens.
        if (l == 0 || l > kRows) {
            if (l > kRows) {
                writeLabels(run, ctx.Page(), conditions);
                ctx.OutputPage(mode);
            }
            ctx.OpenPage(path, mode);
            nameColumns(run, conditions);
            writeHead(run, ctx.Page(), jyokyo, title, byCategory, szChimoku);
            // the condition rows are the region kind's: a kind without a name has none
            if (!kind.unknown.isEmpty())
                run.NoteBlank(RegionKind::Caption(), kind.unknown);
            if (!noKind.isEmpty())
                run.NoteBlank(QStringLiteral("格差・算定価格"), noKind);
            l = 1;
        }
        // The page is fetched after the page change above, so the row goes to the page now open.
        ReportFields* page = ctx.Page();
        // The land's own entry; a land the factor set lacks prints no differences.
        const qint32 n = youin.TreeIndex(qint32(number(land, "F_CODE")));
        const QString format = MduValmora::NumberFormatText(int(youin.TotalKetaFromTreeIndex(n)));
        // Without a number format the difference prints in the default form of QString::number.
        auto kakusa = [&](double value) { return format.isEmpty() ? QString::number(value) : PrintNumber(run, value, format); };
        auto set = [&](const QString& field, auto&& value) { PageFields::Set(run, page, field, value); };
        set(Numbered("F_FUGOU", l), [&] { return text(land, "F_FUGOU"); });
        set(Numbered("F_HYOJUN_KAKAKU", l), [&] { return PageFields::UnlessZero(run, hyoka, QStringLiteral("###,##0")); });
        set(Numbered("F_SHOZAI", l), [&] { return PageFields::TrimEnd(text(land, "F_SHOZAI")); });
        // Without an entry in the factor set or a usable region kind, the row keeps its symbol,
        // place and prices but gets no differences and no trial price.
        if (n > 0 && noKind.isEmpty()) {
            for (const QString& note : youin.SettingsNotesFromTreeIndex(n))
                run.NoteOnPage(note);
            // The total is a deviation from 100: -5 prints as 95 over 100, and the trial price is
            // worked out from the same -5.
            const double total = youin.TotalShuseiKakusaFromTreeIndex(n);
            set(Numbered("F_KAKUSA_BUNSHI", l), [&] { return kakusa(100 + total); });
            set(Numbered("F_KAKUSA_BUNBO", l), [] { return QStringLiteral("100"); });
            set(Numbered("F_SANTEI_KAKAKU", l),
                [&] { return PageFields::UnlessZero(run, MduValmora::TrialPrice(hyoka, total), QStringLiteral("###,##0")); });
            for (int m = 1; m <= conditions.size(); ++m) {
                const int c = columnOf(conditions, m);
                // A condition without a column has no fields of its own to print in.
                if (c == 0)
                    continue;
                set(conditionField(c, "BUNSHI", l), [&] { return kakusa(100 + youin.JyokenShuseiKakusaFromTreeIndex(n, m)); });
                set(conditionField(c, "BUNBO", l), [] { return QStringLiteral("100"); });
            }
        }
        set(Numbered("F_BAISHU_KAKAKU", l),
            [&] { return PageFields::UnlessZero(run, number(land, "F_BAISHU_KAKAKU"), QStringLiteral("###,##0")); });
        set(Numbered("F_BIKOU", l), [&] { return text(land, "F_BIKOU"); });
        // l now points at the next free row; 18 means the page is full, and the page change waits
        // for another land.
        ++l;
    });
    // The last page is still open here, full or not; l of 0 means there were no lands and nothing
    // to output.
    if (l > 0) {
        writeLabels(run, ctx.Page(), conditions);
        ctx.OutputPage(mode);
    }
}

} // namespace RptBaishuKakaku
