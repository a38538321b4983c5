/*
 * Prints a neighbourhood's stored income calculation on two pages. Print reads the row once and
 * hands it to printPage twice, which opens a page, heads it, fills it through Fill1 or Fill2 and
 * outputs it before the next is opened. The field tables serve both the contracts and the filling.
 * Most fields are copied straight from the row, while the frontage text, the slash, the
 * standard-floor mark and the conditional rows of page 1 are worked out in Fill1.
 */
#include "reports/pages/RptShuekiChoku.h"

#include "income_cost/DependencyTable.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRShuekiChoku.h"
#include "records/TableRows.h"
#include "reports/kit/FieldWriter.h"
#include "reports/kit/PageContext.h"
#include "reports/kit/ReportRun.h"
#include "reports/pages/RowFields.h"

namespace RptShuekiChoku {

namespace {

using namespace RowFields;

constexpr char kTemplate1[] = "Rpt_07-01_ShuekiChoku1";
constexpr char kTemplate2[] = "Rpt_07-01_ShuekiChoku2";
constexpr int kRentalCases = 3;
// Bounds the floor rows and also the standard-floor mark, so a standard floor above 7 has no field
// to be marked in.
constexpr int kFloorRows = 7;
// With this pattern a 0 gives an empty text, where an ordinary whole-number pattern would show the
// 0.
constexpr char kNothingForZero[] = "#,###";

// Page 1 down to the land's frontage and after it, in printing order; a plan's figure never typed
// (still 0) prints blank.
constexpr bool kTyped = true;
// The flag kTyped goes on the figures only; names, structures and zoning texts carry no number
// format. The frontage is missing here because Fill1 composes it from two columns.
const Field kPlan[] = {
    {"F_YOUTO_NAME_GEN"},
    {"F_CHIKUM2_GEN", kTwo, nullptr, kTyped},
    {"F_KOZO_GEN"},
    {"F_KAISO_UE_GEN", kAsStored, nullptr, kTyped},
    {"F_KAISO_SHITA_GEN", kAsStored, nullptr, kTyped},
    {"F_NOBEM2_GEN", kTwo, nullptr, kTyped},
    {"F_YOUTO_NAME_YUKO"},
    {"F_CHIKUM2_YUKO", kTwo, nullptr, kTyped},
    {"F_KOZO_YUKO"},
    {"F_KAISO_UE_YUKO", kAsStored, nullptr, kTyped},
    {"F_KAISO_SHITA_YUKO", kAsStored, nullptr, kTyped},
    {"F_NOBEM2_YUKO", kTwo, nullptr, kTyped},
    {"F_YOUTOCHIIKI"},
    {"F_CHIIKICHIKU"},
    {"F_BOUKA"},
    {"F_KIJUNKENPEI", kAsStored, nullptr, kTyped},
    {"F_SHITEIYOSEKI", kAsStored, nullptr, kTyped},
    {"F_KIJUNYOSEKI", kAsStored, nullptr, kTyped},
    {"F_CHISEKI", kTwo, nullptr, kTyped},
};
// Kept apart from kPlan so that the frontage, and any note about it, falls between the two.
const Field kRoad[] = {
    {"F_DOURO_SHURUI"}, {"F_FUKUIN", kOne, nullptr, kTyped}, {"F_TOKUTEI", kOne, nullptr, kTyped},
    {"F_SHIYO_RIYU"},   {"F_YUKOU", kTwo, nullptr, kTyped},  {"F_YUKOU_RIYU"},
};
// A rental case; its area factor prints "/" while the case's slash mark is on.
const Field kRentalCase[] = {
    {"F_JIREI{n}_NO1"},       {"F_JISSHITSU{n}", kWhole},       {"F_SHIHARAI{n}", kWhole},
    {"F_JIJYO{n}", kTwo},     {"F_JITEN{n}", kTwo},             {"F_HYOJUN{n}", kTwo},
    {"F_TATE{n}", kTwo},      {"F_CHIIKI{n}", kTwo},            {"F_KIJUNKAI{n}", kTwo},
    {"F_SHISANJISSHITSU{n}", kWhole}, {"F_SHISANSHIHARAI{n}", kWhole},
};
// F_KIJUN_KAI is not listed, since the standard floor's number prints as a mark beside a floor row
// and not as a figure.
const Field kStandardFloor[] = {
    {"F_KIJUN_JISSHITSU", kWhole}, {"F_KIJUN_SHIHARAI", kWhole},
    {"F_KIJUN_UE", kNothingForZero}, {"F_KIJUN_SHITA", kNothingForZero},
};
// The place of {n} differs from name to name, as in F_YUKAM2_{n} and F_YUKOU{n}. Floors, months,
// deposit and key money carry the flag that blanks an untyped 0; areas, the ratio and rents do
// not.
const Field kFloorRow[] = {
    {"F_SHITA{n}", kWhole, nullptr, true},      {"F_UE{n}", kWhole, nullptr, true},
    {"F_YUKAM2_{n}", kTwo},                     {"F_YUKOU{n}", kOne},
    {"F_YUKOUM2_{n}", kTwo},                    {"F_SHIHARAIM2_{n}", kWhole},
    {"F_SHIHARAI_{n}", kWhole},                 {"F_HOSHO_MONTH{n}", kOne, nullptr, true},
    {"F_KENRI_MONTH{n}", kOne, nullptr, true},  {"F_HOSHO{n}", kWhole, nullptr, true},
    {"F_KENRI{n}", kWhole, nullptr, true},
};
// The names numbered 8 lie beyond the seven floor rows and are put once, outside the row loop. The
// fields ending in _R repeat a figure from the column named third, for example F_HOSHO8_R from
// F_HOSHO8.
const Field kIncome[] = {
    {"F_YUKAM2_8", kTwo},          {"F_YUKOU8", kOne},          {"F_YUKOUM2_8", kTwo},
    {"F_SHIHARAI_8", kWhole},      {"F_HOSHO8", kWhole},        {"F_KENRI8", kWhole},
    {"F_SHIHARAI_8_R", kWhole, "F_SHIHARAI_8"},                 {"F_NEN_SHIHARAI", kWhole},
    {"F_HOSHO8_R", kWhole, "F_HOSHO8"},                         {"F_HOSHO_UNYO_RITSU", kTwo},
    {"F_HOSHO_UNYOEKI", kWhole},   {"F_KENRI8_R", kWhole, "F_KENRI8"},
    {"F_SHOKYAKUNEN"},             {"F_UNYO_RIMAWARI", kTwo},   {"F_KENRI_RITSU", kFour},
    {"F_UNYOEKI", kWhole},         {"F_ETC_TEKIYO"},            {"F_ETC_SHUNYU", kWhole},
    {"F_SOU_SHUEKI", kWhole},      {"F_SOU_SHUEKI_M2", kWhole},
};
// Several fields repeat one column: F_TOUSHI stands once under its own name and again as R1, R2
// and R3. Others carry over page 1 figures such as F_SOU_SHUEKI, read from the same row, so the
// two pages agree. F_YUKAM2_8_R uses kWhole where page 1 shows the same area with kTwo.
const Field kPage2[] = {
    {"F_SHUZEN", kWhole},          {"F_SOU_SHUEKI_R1", kWhole, "F_SOU_SHUEKI"},
    {"F_SHUZEN_RITSU", kOne},      {"F_IJIKANRI", kWhole},
    {"F_NEN_SHIHARAI_R", kWhole, "F_NEN_SHIHARAI"},             {"F_IJIKANRI_RITSU", kOne},
    {"F_KOUSO_TOCHI", kWhole},     {"F_KOUSO_TOCHI_ZEISHU"},    {"F_KOUSO_TATE", kWhole},
    {"F_TOUSHI_R1", kWhole, "F_TOUSHI"},                        {"F_KOUSO_TATE_RITSU1", kOne},
    {"F_KOUSO_TATE_RITSU2", kTwo}, {"F_SONGAI", kWhole},        {"F_TOUSHI_R2", kWhole, "F_TOUSHI"},
    {"F_SONGAI_RITSU", kTwo},      {"F_JUNBI", kWhole},         {"F_JUNBI_KONKYO"},
    {"F_KUSHITSU", kWhole},        {"F_SOU_SHUEKI_R2", kWhole, "F_SOU_SHUEKI"},
    {"F_KUSHITSU_RITSU", kWhole, nullptr, true},  {"F_TORIKOWASHI", kWhole},   {"F_TOUSHI_R3", kWhole, "F_TOUSHI"},
    {"F_TORIKOWASHI_RITSU", kTwo}, {"F_ETC_HIYOU", kWhole},     {"F_ETC_HIYOU_KONKYO"},
    {"F_SOU_HIYOU", kWhole},       {"F_SOU_HIYOUM2", kWhole},   {"F_KEIHI_RITSU", kOne},
    {"F_R", kOne},                 {"F_A", kWhole},             {"F_B", kWhole},
    {"F_M", kOne},                 {"F_G", kOne},               {"F_NA", kWhole},
    {"F_NB", kWhole},              {"F_ALPHA", "##0.0000"},     {"F_TOUSHI", kWhole},
    {"F_TOUSHI_M2", kWhole},       {"F_YUKAM2_8_R", kWhole, "F_YUKAM2_8"},
    {"F_KANRI", kOne},             {"F_SHOKAN", kFour},         {"F_KUTAI", kFour},
    {"F_A_R", kWhole, "F_A"},      {"F_SETSUBI", kFour},        {"F_B_R", kWhole, "F_B"},
    {"F_TATE_JUN_SHUEKI", kWhole}, {"F_TATE_M2JUN_SHUEKI", kWhole},
    {"F_SOU_SHUEKI_R3", kWhole, "F_SOU_SHUEKI"},                {"F_SOU_HIYOU_R", kWhole, "F_SOU_HIYOU"},
    {"F_JUN_SHUEKI", kWhole},      {"F_TATE_JUN_SHUEKI_R", kWhole, "F_TATE_JUN_SHUEKI"},
    {"F_TOCHI_JUN_SHUEKI", kWhole}, {"F_MISHUTOCHI_JUNSHUEKI", kWhole},
    {"F_MISHUTOCHI_JUNSHUEKI_M2", kWhole},                      {"F_RIMAWARI", kOne},
    {"F_TOCHI_SHUEKI", kWhole},    {"F_TOCHI_SHUEKIM2", kWhole},
};

// Both contracts list this field and FillHead sets it, while the frontage field below belongs to
// page 1 alone.
const QString kHead = QStringLiteral("F_CHIIKI");
const QString kFrontage = QStringLiteral("F_MAGUCHI");
// The standard floor's mark, one field per floor row.
const Field kStandardFloorMark[] = {{"F_KIJUN_KAI_{n}"}};

// A case number counts once its trailing blanks are gone.
bool hasCaseNumber(const QString& number)
{
    // Walks back from the end and stops at the first character that is not a plain space: "12  "
    // counts, while "   " and an empty text do not.
    for (qsizetype i = number.size(); i > 0; --i)
        if (number[i - 1] != QLatin1Char(' '))
            return true;
    return false;
}

// Whether a floor row holds an entry the floor total adds: an area, a rent, a deposit or key money.
bool holdsFloorRow(const RecordBase& row, int n)
{
    // The effective ratio and the month counts are not asked about, so a row holding nothing but
    // those is dropped without a note.
    for (const char* column : {"F_YUKAM2_{n}", "F_YUKOUM2_{n}", "F_SHIHARAIM2_{n}", "F_SHIHARAI_{n}", "F_HOSHO{n}", "F_KENRI{n}"}) {
        if (OpensBlock(row, Name(column, n)))
            return true;
    }
    return false;
}

// The one sequence both pages go through. Page() is taken only after OpenPage, so the head and the
// fill write to the page just opened; the fill function is the only step that differs in kind.
void printPage(PageContext& ctx, const char* name, const ClsTTRJyokyo& jyokyo, const RecordBase& row, std::int32_t mode,
               void (*fill)(ReportRun&, ReportFields&, const RecordBase&))
{
    ctx.OpenPage(QLatin1String(name), mode);
    FillHead(ctx.Run(), *ctx.Page(), jyokyo);
    fill(ctx.Run(), *ctx.Page(), row);
    ctx.OutputPage(mode);
}

} // namespace

// Lists the fields page 1 may set. The heading, the frontage and the seven floor marks are added
// separately, because Fill1 or FillHead sets them outside the plain field tables.
ReportContract Contract1()
{
    ReportContract contract{QLatin1String(kTemplate1), {kHead, kFrontage}};
    contract.fields << Names(kPlan) << Names(kRoad) << Names(kRentalCase, 1, kRentalCases) << Names(kStandardFloor)
                    << Names(kStandardFloorMark, 1, kFloorRows) << Names(kFloorRow, 1, kFloorRows) << Names(kIncome);
    return contract;
}

ReportContract Contract2()
{
    return {QLatin1String(kTemplate2), QStringList{kHead} << Names(kPage2)};
}

// Runs once for each page, so the check for an unsaved sheet is also made twice per neighbourhood.
void FillHead(ReportRun& run, ReportFields& page, const ClsTTRJyokyo& jyokyo)
{
    NoteUnsaved(run, jyokyo.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1));
    Set(run, page, kHead, PrintSymbol(run, QStringLiteral("標-"), jyokyo.Cell(QStringLiteral("F_HYOJUN_FUGOU"))));
}

// Works down the page from top to bottom, so the notes it leaves with the run follow the order of
// the sheet. It expects an open page whose heading is already set.
void Fill1(ReportRun& run, ReportFields& page, const RecordBase& row)
{
    Put(run, page, row, kPlan);
    // Depth has no field of its own and appears only inside this text: 12.5 and 20.3 give
    // "12.5m×20.3m". The text is left blank only when both are 0; if just one is missing, its 0 is
    // printed beside the other.
    const double frontage = Number(row, kFrontage), depth = Number(row, QStringLiteral("F_OKUYUKI"));
    if (frontage == 0 && depth == 0)
        NoteUntyped(run);
    else
        Set(run, page, kFrontage,
            PrintNumber(run, frontage, QLatin1String(kOne)) + QStringLiteral("m×") + PrintNumber(run, depth, QLatin1String(kOne))
                + QStringLiteral("m"));
    Put(run, page, row, kRoad);

    for (int n = 1; n <= kRentalCases; ++n) {
        // A case without a number is skipped whole. The note is left only where one of its four
        // rents holds an entry, so unused case rows stay silent.
        if (!hasCaseNumber(Text(row, Name("F_JIREI{n}_NO1", n)))) {
            if (HoldsEntry(row, {"F_JISSHITSU{n}", "F_SHIHARAI{n}", "F_SHISANJISSHITSU{n}", "F_SHISANSHIHARAI{n}"}, n))
                NoteLeftOut(run, QStringLiteral("賃貸事例%1行目は事例番号がないため印刷していません").arg(n));
            continue;
        }
        // Has to come before the slash: the area factor is written here first and then replaced by
        // "/" when the mark is 1. In the other order the figure would overwrite the slash.
        Put(run, page, row, kRentalCase, n);
        if (Number(row, Name("F_CHIIKISLASH{n}", n)) == 1)
            Set(run, page, Name("F_CHIIKI{n}", n), QStringLiteral("/"));
    }

    Put(run, page, row, kStandardFloor);
    // Read as a double, so it may be out of range or have a fraction. The bounds are tested before
    // the conversion to int, which keeps that conversion within range. A 3 marks F_KIJUN_KAI_3,
    // while 0, 8 and 2.5 mark nothing.
    const double standardFloor = Number(row, QStringLiteral("F_KIJUN_KAI"));
    if (standardFloor >= 1 && standardFloor <= kFloorRows && standardFloor == int(standardFloor))
        Set(run, page, Name(kStandardFloorMark[0].name, int(standardFloor)), QStringLiteral("○"));

    for (int n = 1; n <= kFloorRows; ++n) {
        // One floor figure is enough, lower or upper, and a negative one counts as well, since the
        // test is only for a value other than 0.
        if (Number(row, Name("F_SHITA{n}", n)) != 0 || Number(row, Name("F_UE{n}", n)) != 0)
            Put(run, page, row, kFloorRow, n);
        else if (holdsFloorRow(row, n)) {
            // The dropped row's figures may still be part of the printed total, so the note says
            // which holds: a row of the kind "駐車" is described as not counted, and any other as
            // counted for one floor.
            const QString sum = Text(row, Name("F_KUBUN{n}", n)) == QStringLiteral("駐車") ? QStringLiteral("計には含みません")
                                                                                            : QStringLiteral("計には1階分として含みます");
            NoteLeftOut(run, QStringLiteral("総収益算出内訳%1行目は下階・上階がないため印刷していません（%2）").arg(n).arg(sum));
        }
    }

    Put(run, page, row, kIncome);
    // Given the income table alone, as the totals of page 1 stand there; Fill2 makes the same
    // check with its own table.
    NoteTypedTotals(run, page, row, *DependencyTable::of(QStringLiteral("ShuekiChoku")), kIncome);
}

// Has no conditional rows: the whole table is put as stored, and the checks for negative prices
// and typed totals follow. The negative-price check for this sheet is made here and not on page 1.
void Fill2(ReportRun& run, ReportFields& page, const RecordBase& row)
{
    Put(run, page, row, kPage2);
    NoteNegativePrices(run, page, row, *DependencyTable::of(QStringLiteral("ShuekiChoku")));
    NoteTypedTotals(run, page, row, *DependencyTable::of(QStringLiteral("ShuekiChoku")), kPage2);
}

// Either both pages are printed or neither. The row is read and tested before a page is opened,
// and the rules are asked only after a successful read.
void Print(PageContext& ctx, const ClsTTRJyokyo& jyokyo, std::int32_t mode)
{
    ClsTTRShuekiChoku row;
    const auto rules = DependencyTable::of(QStringLiteral("ShuekiChoku"));
    // a sheet opened and left with nothing entered prints no page of zeros
    if (!readRow(ctx.CardDb(), row, OwnedBy(jyokyo))
        || rules->holdsNothingEntered(row))
        return;
    // Both calls use the row read above, so the figures repeated on page 2 cannot differ from
    // those of page 1 through a change in the stored data between the pages.
    printPage(ctx, kTemplate1, jyokyo, row, mode, Fill1);
    printPage(ctx, kTemplate2, jyokyo, row, mode, Fill2);
}

} // namespace RptShuekiChoku
