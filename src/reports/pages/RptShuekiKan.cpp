/*
 * Prints one sheet from a neighbourhood's stored row and declares the field names that sheet
 * needs. Print reads the row, leaves early when there is nothing to show, opens the page, lets
 * Fill write it and then outputs it. The field tables at the top serve both sides: Contract takes
 * its names from them and Fill writes from the same entries, so a field added to a table reaches
 * both.
 */
#include "reports/pages/RptShuekiKan.h"

#include "foundation/MduMain.h"
#include "income_cost/DependencyTable.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRShuekiKan.h"
#include "records/TableRows.h"
#include "reports/kit/PageContext.h"
#include "reports/pages/RowFields.h"

namespace RptShuekiKan {

namespace {

using namespace RowFields;

constexpr char kTemplate[] = "RptShuekiKan";
constexpr int kCases = 4;

// The {n} stands for the case number: with n = 2 the first entry becomes F_TAKU2_JIREI_NO.
// Thirteen entries over four cases give 52 names in the contract.
const Field kCase[] = {
    {"F_TAKU{n}_JIREI_NO"}, {"F_TAKU{n}_SOUSHUEKI", kWhole}, {"F_TAKU{n}_SOUHIYOU", kWhole},
    {"F_TAKU{n}_JUNSHUEKI", kWhole}, {"F_TAKU{n}_TATEMONO", kWhole}, {"F_TAKU{n}_TOCHI", kWhole},
    {"F_TAKU{n}_SHIKICHI", kTwo}, {"F_TAKU{n}_RIMAWARI", kTwo}, {"F_TAKU{n}_JIJYO", kTwo},
    {"F_TAKU{n}_JITEN", kTwo}, {"F_TAKU{n}_HYOJUN", kTwo}, {"F_TAKU{n}_CHIIKI", kTwo},
    {"F_TAKU{n}_SANTEI", kWhole},
};
const Field kFarmland[] = {
    {"F_NOU_SOSHUNYU", kWhole}, {"F_NOU_KEIEIHI", kWhole}, {"F_NOU_JUNSHUNYU", kWhole},
    {"F_NOU_RIMAWARI", kTwo},   {"F_NOU_SHUEKI", kWhole},
};
const Field kForest[] = {
    {"F_RIN_BATSUSHUNYU", kWhole}, {"F_RIN_KANBATSU", kWhole}, {"F_RIN_ZORIN", kWhole},
    {"F_RIN_SASHIHIKI", kWhole},   {"F_RIN_KANGEN_R", kOne},   {"F_RIN_KANGEN_U", kOne},
    {"F_RIN_KANGEN", kTwo},        {"F_RIN_SHIHON", kWhole},   {"F_RIN_SHUEKI", kWhole},
};
const Field kAlways[] = {{"F_SHUEKI", kWhole}, {"F_RIYU"}};

} // namespace

ReportContract Contract()
{
    ReportContract contract{QLatin1String(kTemplate), {QStringLiteral("F_CHIIKI")}};
    contract.fields << Names(kCase, 1, kCases) << Names(kFarmland) << Names(kForest) << Names(kAlways);
    return contract;
}

void Fill(ReportRun& run, ReportFields& page, const ClsTTRJyokyo& jyokyo, const RecordBase& row)
{
    // A code cell without a value is passed on as -1.
    NoteUnsaved(run, jyokyo.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1));
    Set(run, page, QStringLiteral("F_CHIIKI"),
        QStringLiteral("同一状況地域 ") + MduMain::RomanNumeral(int(Number(jyokyo, QStringLiteral("F_FUGOU"))), false));
    for (int n = 1; n <= kCases; ++n) {
        // The case number alone decides: without it the case is skipped even when figures are
        // stored, and an entry in one of the columns tested below leaves a note in the run
        // instead.
        if (Text(row, Name("F_TAKU{n}_JIREI_NO", n)).isEmpty()) {
            if (HoldsEntry(row, {"F_TAKU{n}_SOUSHUEKI", "F_TAKU{n}_SOUHIYOU", "F_TAKU{n}_JUNSHUEKI", "F_TAKU{n}_TATEMONO",
                                 "F_TAKU{n}_TOCHI", "F_TAKU{n}_SHIKICHI", "F_TAKU{n}_SANTEI"}, n))
                NoteLeftOut(run, QStringLiteral("事例%1行目は事例番号がないため印刷していません").arg(n));
            continue;
        }
        for (const Field& field : kCase)
            Put(run, page, row, field, n);
    }
    // a block prints where its price has a figure other than 0 or it holds an entry (a price of 0 as well)
    if (OpensBlock(row, QStringLiteral("F_NOU_SHUEKI")) || HoldsEntry(row, {"F_NOU_SOSHUNYU", "F_NOU_KEIEIHI", "F_NOU_RIMAWARI"}, 0))
        Put(run, page, row, kFarmland);
    // F_RIN_SASHIHIKI and F_RIN_KANGEN are not in the list, so a figure in one of these alone does
    // not open the block.
    if (OpensBlock(row, QStringLiteral("F_RIN_SHUEKI"))
        || HoldsEntry(row, {"F_RIN_BATSUSHUNYU", "F_RIN_KANBATSU", "F_RIN_ZORIN", "F_RIN_KANGEN_R", "F_RIN_KANGEN_U", "F_RIN_SHIHON"}, 0))
        Put(run, page, row, kForest);
    Put(run, page, row, kAlways);
    NoteNegativePrices(run, page, row, *DependencyTable::of(QStringLiteral("ShuekiKan")));
}

void Print(PageContext& ctx, const ClsTTRJyokyo& jyokyo, std::int32_t mode)
{
    ClsTTRShuekiKan row;
    const auto rules = DependencyTable::of(QStringLiteral("ShuekiKan"));
    // a sheet opened and left with nothing entered prints no page of zeros
    if (!readRow(ctx.CardDb(), row, OwnedBy(jyokyo))
        || rules->holdsNothingEntered(row))
        return;
    // Opened only after both early exits, so a neighbourhood skipped above gets no page, and
    // before Fill, which writes into the page opened here.
    ctx.OpenPage(QLatin1String(kTemplate), mode);
    Fill(ctx.Run(), *ctx.Page(), jyokyo, row);
    ctx.OutputPage(mode);
}

} // namespace RptShuekiKan
