/*
 * Prints how the purchase prices of a neighbourhood's lands are adjusted to one unified price.
 * Print chooses the record that holds the adjustment data and loads a ClsTouitsuTanka, which then
 * supplies the lands, their prices before and after, and the totals. writeHead fills the head and
 * the standard land's row on each page, and the loop in Print fills the land rows below it. The
 * first page can carry the card's own titles, while later pages use the plain ones. A page is
 * output even when there are no lands.
 */
#include "reports/pages/RptChosei.h"

#include "foundation/MduMain.h"
#include "foundation/StoredNumber.h"
#include "platform/VbError.h"
#include "pricing/ClsTouitsuTanka.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTROpt02.h"
#include "records/ClsTTRTitle.h"
#include "records/RegionKind.h"
#include "reports/kit/FieldWriter.h"
#include "reports/kit/PageContext.h"
#include "reports/kit/ReportRun.h"
#include "reports/pages/PageFields.h"
#include "reports/pages/PriceDateFields.h"

namespace RptChosei {

namespace {

using PageFields::Numbered;
using PageFields::UnlessZero;

// Row 1 holds the standard land, written with the head, so rows 2 to 20 leave room for 19 lands a
// page.
constexpr int kFirstLandRow = 2;
constexpr int kRows = 20;

// The two fields ending in "_1" are listed here because the row loop in Contract starts at row 2.
const char* const kHeadFields[] = {"F_TITLE_HOJYO",  "F_CHIMOKU",     "F_CHIIKI_NAME",     "F_YOUTO_NAME",
                                   "F_CHIIKI",       "F_TOTAL_CHISEKI", "F_TOTAL_MAE_KAKAKU", "F_AVE_KAKAKU",
                                   "F_TOTAL_ATO_KAKAKU", "F_TOUITSU_TANKA", "F_WARIAI",      "F_CHOSEI_RIYU",
                                   "F_CHOSEI_BIKOU", "F_SHOZAI_1",    "F_BAISHU_KAKAKU_1"};
const char* const kRowFields[] = {"F_FUGOU", "F_SHOZAI", "F_CHISEKI", "F_BAISHU_KAKAKU", "F_MAE_KAKAKU", "F_ATO_KAKAKU"};

QString text(const RecordBase& rec, const char* column)
{
    return rec.Cell(QString::fromLatin1(column)).Text();
}

double number(const RecordBase& rec, const char* column)
{
    return rec.Cell(QString::fromLatin1(column)).Number();
}

// The region kind as the breakdown spells it; kinds 7 and 8 are both farmland.
QString regionName(int kind)
{
    // The index is the kind less 1: kind 5 reads entry 4, "宅地見込地域". The range test below keeps the
    // index inside the eight entries, and a kind outside it gives an empty name.
    static const char16_t* const names[] = {u"住　宅　地　域", u"別　荘　地　域", u"商　業　地　域", u"工　業　地　域",
                                            u"宅地見込地域",   u"林　地　地　域", u"農　地　地　域", u"農　地　地　域"};
    return kind >= 1 && kind <= 8 ? QString::fromUtf16(names[kind - 1]) : QString();
}

// What the head prints: the adjustment data of the neighbourhood or of its land category.
struct Head {
    QString region;
    // Holds the brackets together with the name, since writeHead prints it unchanged.
    QString use;
    QString reason;
    QString remarks;
};

// Expects tanka with its lands and unified price already set, because the totals are read from it
// here. It runs again for each page, so the totals repeat on every page.
void writeHead(ReportRun& run, ReportFields* page, const Head& head, const ClsTTRJyokyo& jyokyo, const ClsTTRTitle& title,
               const ClsTouitsuTanka& tanka, bool byCategory, const QString& chimoku)
{
    for (const char* field : {"F_TITLE_HOJYO", "LblChimoku", "F_CHIMOKU"})
        PageFields::Show(page, QString::fromLatin1(field), byCategory);
    // These two are only hidden here, not shown: in category mode they stay as the template has
    // them. The text of F_CHIIKI is written in both modes.
    if (!byCategory)
        for (const char* field : {"LblChiiki", "F_CHIIKI"})
            PageFields::Show(page, QString::fromLatin1(field), false);
    // The writes go through PageFields::Set, so a failing one loses that field and the head goes
    // on.
    auto set = [&](const char* field, auto&& value) { PageFields::Set(run, page, QString::fromLatin1(field), value); };
    if (byCategory) {
        set("F_TITLE_HOJYO", [] { return QStringLiteral("（分類明細）"); });
        set("F_CHIMOKU", [&] { return chimoku; });
    }
    set("F_CHIIKI_NAME", [&] { return head.region; });
    set("F_YOUTO_NAME", [&] { return head.use; });
    set("F_CHIIKI", [&] { return QStringLiteral("同一状況地域 ") + MduMain::RomanNumeral(PrintWhole(run, number(jyokyo, "F_FUGOU")).value_or(0), false); });
    PriceDateFields::Set(run, page, title);
    set("F_TOTAL_CHISEKI", [&] { return PrintNumber(run, tanka.TotalChiseki(), QStringLiteral("###,##0.00")); });
    set("F_TOTAL_MAE_KAKAKU", [&] { return PrintNumber(run, tanka.TotalMaeKakaku(), QStringLiteral("#,##0")); });
    // Without a unified price nothing was adjusted: the prices after it and the ratio stay blank.
    const bool adjusted = tanka.TouitsuTanka() != 0;
    set("F_AVE_KAKAKU", [&] { return UnlessZero(run, tanka.AveTanka(), QStringLiteral("#,##0")); });
    set("F_TOTAL_ATO_KAKAKU", [&] { return adjusted ? PrintNumber(run, tanka.TotalAtoKakaku(), QStringLiteral("#,##0")) : QString(); });
    set("F_TOUITSU_TANKA", [&] { return UnlessZero(run, tanka.TouitsuTanka(), QStringLiteral("#,##0")); });
    set("F_WARIAI", [&] { return adjusted ? UnlessZero(run, tanka.Wariai(), QStringLiteral("#,##0.0")) : QString(); });
    set("F_CHOSEI_RIYU", [&] { return head.reason; });
    set("F_CHOSEI_BIKOU", [&] { return head.remarks; });
    set("F_SHOZAI_1", [&] { return text(jyokyo, "F_HYOJUN_SHOZAI"); });
    set("F_BAISHU_KAKAKU_1", [&] { return UnlessZero(run, number(jyokyo, "F_HYOKA_KAKAKU"), QStringLiteral("###,##0")); });
}

} // namespace

ReportContract Contract()
{
    ReportContract contract{QLatin1String(kTemplate), PriceDateFields::Names()};
    for (const char* field : kHeadFields)
        contract.fields << QString::fromLatin1(field);
    // The two labels take no text, so they are declared for showing and hiding only.
    contract.shown << QStringLiteral("LblChiiki") << QStringLiteral("LblChimoku");
    // Starts at the first land row; the fields of row 1 are among the head fields.
    for (int i = kFirstLandRow; i <= kRows; ++i)
        for (const char* field : kRowFields)
            contract.fields << Numbered(field, i);
    return contract;
}

void Print(PageContext& ctx, ClsTTRJyokyo& jyokyo, const ClsTTRTitle& title, std::int32_t eChoseiKbn,
           const QString& szChimoku, std::int32_t mode)
{
    ctx.CardDb();
    ReportRun& run = ctx.Run();
    const bool byCategory = eChoseiKbn == 1;
    // The adjustment data: of the neighbourhood, or of the category's row (empty without one).
    const RecordBase* data = &jyokyo;
    // Declared outside the branch because data may point to it until the end of the function.
    ClsTTROpt02 option;
    if (byCategory) {
        option.Clear();
        // The neighbourhood code and the land category are the key of the read. If it finds no
        // row, the record is cleared again, so the key values do not stay in it.
        option.COLDATA(QStringLiteral("F_JYOKYO_CODE"), jyokyo.Cell(QStringLiteral("F_CODE")).Copy());
        option.COLDATA(QStringLiteral("F_CHIMOKU"), szChimoku);
        if (!option.ReadOtherKey(ctx.CardDb()))
            option.Clear();
        data = &option;
    }
    ClsTouitsuTanka tanka;
    tanka.DBObj(ctx.Database(PageContext::Card));
    // An empty category stands for the whole neighbourhood.
    tanka.SetData(jyokyo, byCategory ? szChimoku : QString());
    // The unified price comes from the chosen record and loses any fraction: 1500.5 becomes 1500.
    // A result of 0 leaves the adjusted prices and the ratio blank later on.
    tanka.TouitsuTanka(qint32(number(*data, "F_TOUITSU_TANKA")));

    // The first page prints the card's titles for the region and the use where it has them.
    const RegionKind kind(jyokyo.Cell(QStringLiteral("F_CHIIKI_KBN")));
    const Head plain{regionName(kind.code),
                     QStringLiteral("（") + text(jyokyo, "F_YOUTO_NAME") + QStringLiteral("）"), text(*data, "F_CHOSEI_RIYU"),
                     text(*data, "F_CHOSEI_BIKOU")};
    // Starts as a copy, so a title the card does not have leaves the plain text in place.
    Head first = plain;
    const QString regionTitle = ctx.PrintTitle(QStringLiteral("地域名"));
    const QString useTitle = ctx.PrintTitle(QStringLiteral("用途"));
    if (!regionTitle.isEmpty())
        first.region = regionTitle;
    if (!useTitle.isEmpty())
        first.use = QStringLiteral("　（") + useTitle + QStringLiteral("）");

    const QString path = QLatin1String(kTemplate);
    ctx.OpenPage(path, mode);
    writeHead(ctx.Run(), ctx.Page(), first, jyokyo, title, tanka, byCategory, szChimoku);
    // A title from the card fills the region even when the kind is unreadable, so the blank is
    // noted only if the field is really empty.
    if (!kind.unknown.isEmpty() && first.region.isEmpty())
        run.NoteBlank(RegionKind::Caption(), kind.unknown);
    int i = kFirstLandRow;
    for (qint32 n = 1; n <= tanka.TaishoCnt(); ++n) {
        // Tested before a land is written: the 19th land fills row 20 and leaves i at 21, and only
        // a 20th land outputs the page and starts again at row 2.
        if (i > kRows) {
            ctx.OutputPage(mode);
            ctx.OpenPage(path, mode);
            // Later pages get the plain head, without the card's titles.
            writeHead(ctx.Run(), ctx.Page(), plain, jyokyo, title, tanka, byCategory, szChimoku);
            i = kFirstLandRow;
        }
        ReportFields* page = ctx.Page();
        // Looks up a cell of land n, counted from 1; the lambda returns the cell by value.
        auto column = [&](const char* name) { return *tanka.COLDATA(n, QString::fromLatin1(name)); };
        PageFields::Set(run, page, Numbered("F_FUGOU", i), [&] { return column("F_FUGOU").Text(); });
        PageFields::Set(run, page, Numbered("F_SHOZAI", i), [&] { return PageFields::TrimEnd(column("F_SHOZAI").Text()); });
        PageFields::Set(run, page, Numbered("F_CHISEKI", i), [&] {
            return PrintNumber(run, column("F_CHISEKI").Number(), QStringLiteral("###,##0.00"));
        });
        PageFields::Set(run, page, Numbered("F_BAISHU_KAKAKU", i), [&] {
            return UnlessZero(run, column("F_BAISHU_KAKAKU").Number(), QStringLiteral("###,##0"));
        });
        // The price before adjustment prints even when it is 0, while the one after it needs a
        // unified price.
        PageFields::Set(run, page, Numbered("F_MAE_KAKAKU", i),
                        [&] { return PrintNumber(run, tanka.MaeKakaku(n), QStringLiteral("###,##0")); });
        PageFields::Set(run, page, Numbered("F_ATO_KAKAKU", i), [&] {
            return tanka.TouitsuTanka() != 0 ? PrintNumber(run, tanka.AtoKakaku(n), QStringLiteral("###,##0")) : QString();
        });
        ++i;
    }
    // Outputs the page still open after the loop, which without lands is the first one with only
    // its head.
    ctx.OutputPage(mode);
}

} // namespace RptChosei
