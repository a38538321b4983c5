/*
 * Prints a neighbourhood's stored cost calculation on one page. Print reads the row and decides
 * whether there is a page at all; Fill then writes the heading, the cases, the two optional blocks
 * and the closing fields, and tells the run what was held but not printed. The field tables drive
 * both the contract and the filling, so a field added to a table reaches both.
 */
#include "reports/pages/RptSekisan.h"

#include "income_cost/DependencyTable.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRSekisan.h"
#include "records/TableRows.h"
#include "reports/kit/FieldWriter.h"
#include "reports/kit/PageContext.h"
#include "reports/kit/ReportRun.h"
#include "reports/pages/RowFields.h"

namespace RptSekisan {

namespace {

using namespace RowFields;

constexpr char kTemplate[] = "Rpt_08-01_Sekisan";
// Must match the number of numbered case groups in the template, as the contract and the loop in
// Fill both count up to it.
constexpr int kCases = 3;

// A factor passed over (as its quantity says) and a cost price not typed print blank, and the foot says why.
const Field kCase[] = {
    {"F_TAKU{n}_JIREI_NO"},
    {"F_TAKU{n}_SHOZAI"},
    {"F_TAKU{n}_KAKAKU", kWhole},
    {"F_TAKU{n}_JIJYO", kTwo},
    {"F_TAKU{n}_JITEN", kTwo},
    {"F_TAKU{n}_HYOJUN", kTwo},
    {"F_TAKU{n}_CHIIKI", kTwo},
    {"F_TAKU{n}_SOCHI", kWhole},
    {"F_TAKU{n}_ZOSEI", kWhole},
    {"F_TAKU{n}_SANTEI", kWhole},
    {"F_TAKU{n}_SEKISAN", kWhole, nullptr, true},
};
const Field kDeveloped[] = {
    {"F_DAN_SOCHI", kWhole}, {"F_DAN_ZOSEI", kWhole}, {"F_DAN_TOTAL", kWhole},
    {"F_DAN_YUKOUM2", kTwo}, {"F_DAN_SEKISAN", kWhole},
};
// A third entry names the column a field takes its figure from, so F_MIKOM_SARACHI_2 shows
// F_MIKOM_SARACHI a second time.
const Field kProspective[] = {
    {"F_MIKOM_SARACHI", kWhole},
    {"F_MIKOM_SOCHI", kWhole},
    {"F_MIKOM_SARACHI_2", kWhole, "F_MIKOM_SARACHI"},
    {"F_MIKOM_SOCHI_2", kWhole, "F_MIKOM_SOCHI"},
    {"F_MIKOM_TENKANSANTEI", kWhole},
    {"F_MIKOM_ZOSEI", kWhole},
    {"F_MIKOM_TOUKA_N", kOne},
    {"F_MIKOM_TOUKA_C", kHeld}, // a rate such as 0.05, which the factor uses
    {"F_MIKOM_TOUKA", kTwo},
    {"F_MIKOM_ZOSEISANTEI", kWhole},
    {"F_MIKOM_FUTAI", kWhole},
    {"F_MIKOM_FUTAI_2", kWhole, "F_MIKOM_FUTAI"},
    {"F_MIKOM_FUTAISANTEI", kWhole},
    {"F_MIKOM_ZOSEIGENKA", kWhole},
    {"F_MIKOM_ZENKA_ND", kOne},
    {"F_MIKOM_ZENKA", kTwo},
    {"F_MIKOM_JUKU_R", kHeld},
    {"F_MIKOM_JUKU_M", kOne},
    {"F_MIKOM_JUKU", kTwo},
    {"F_MIKOM_SEKISAN", kWhole},
};
const Field kAlways[] = {{"F_SEKISAN", kWhole}, {"F_RIYU"}};

} // namespace

ReportContract Contract()
{
    ReportContract contract{QLatin1String(kTemplate), {QStringLiteral("F_CHIIKI")}};
    contract.fields << Names(kCase, 1, kCases) << Names(kDeveloped) << Names(kProspective) << Names(kAlways);
    return contract;
}

// Needs a page already opened and a row already read; it neither opens nor outputs the page
// itself.
void Fill(ReportRun& run, ReportFields& page, const ClsTTRJyokyo& jyokyo, const RecordBase& row)
{
    // A neighbourhood code that cannot be read is passed on as -1.
    NoteUnsaved(run, jyokyo.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1));
    Set(run, page, QStringLiteral("F_CHIIKI"), PrintSymbol(run, QStringLiteral("標-"), jyokyo.Cell(QStringLiteral("F_HYOJUN_FUGOU"))));
    // The case number decides: with one, the whole group is put; without one, the group stays off
    // the page, and a note is left only if its location, price, development cost or resulting
    // price holds an entry. A wholly empty case passes in silence.
    for (int n = 1; n <= kCases; ++n) {
        if (!Text(row, Name("F_TAKU{n}_JIREI_NO", n)).isEmpty())
            Put(run, page, row, kCase, n);
        else if (HoldsEntry(row, {"F_TAKU{n}_SHOZAI", "F_TAKU{n}_KAKAKU", "F_TAKU{n}_ZOSEI", "F_TAKU{n}_SEKISAN"}, n))
            NoteLeftOut(run, QStringLiteral("事例%1行目は事例地番号がないため印刷していません").arg(n));
    }
    // a block prints where its price has a figure other than 0 or it holds an entry (a price of 0 as well)
    if (OpensBlock(row, QStringLiteral("F_DAN_SEKISAN")) || HoldsEntry(row, {"F_DAN_SOCHI", "F_DAN_ZOSEI", "F_DAN_YUKOUM2"}, 0))
        Put(run, page, row, kDeveloped);
    // The price alone is not enough as a test, because typed land prices, costs, periods or rates
    // may stand beside a price of 0. The trailing 0 is the group number, unused as these names
    // have no {n}.
    if (OpensBlock(row, QStringLiteral("F_MIKOM_SEKISAN"))
        || HoldsEntry(row, {"F_MIKOM_SARACHI", "F_MIKOM_SOCHI", "F_MIKOM_ZOSEI", "F_MIKOM_TOUKA_N", "F_MIKOM_TOUKA_C",
                            "F_MIKOM_FUTAI", "F_MIKOM_ZENKA_ND", "F_MIKOM_JUKU_R", "F_MIKOM_JUKU_M"}, 0))
        Put(run, page, row, kProspective);
    // Put without a condition, so the adopted price and the reason appear even when the cases and
    // both blocks are left out.
    Put(run, page, row, kAlways);
    NoteNegativePrices(run, page, row, *DependencyTable::of(QStringLiteral("Sekisan")));
}

// The row is tested before OpenPage, so a neighbourhood with nothing to show leaves no started
// page behind. The rules are asked only once a row has been read, as the || stops at a failed
// read. On that way out Fill never runs, so the note about an unsaved sheet has to be made here.
void Print(PageContext& ctx, const ClsTTRJyokyo& jyokyo, std::int32_t mode)
{
    ClsTTRSekisan row;
    const auto rules = DependencyTable::of(QStringLiteral("Sekisan"));
    // a sheet opened and left with nothing entered prints no page of zeros
    if (!readRow(ctx.CardDb(), row, OwnedBy(jyokyo))
        || rules->holdsNothingEntered(row)) {
        // the sheet the screen holds, not yet saved, is not what prints
        if (ctx.Run().HoldsUnsavedSheet(jyokyo.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1)))
            ctx.Run().NoteLeftOut(ctx.Run().Place() + QStringLiteral("：画面で保存していない積算価格算出表は印刷していません"));
        return;
    }
    ctx.OpenPage(QLatin1String(kTemplate), mode);
    Fill(ctx.Run(), *ctx.Page(), jyokyo, row);
    ctx.OutputPage(mode);
}

} // namespace RptSekisan
