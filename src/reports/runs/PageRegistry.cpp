/*
 * Keeps the table that ties a report page number to its name, its field contracts and the builder
 * member that prints it for the whole card. The whole-report runs look a page up by number and
 * call its member on the builder, so the order of the rows here does not set the print order.
 */
#include "reports/runs/PageRegistry.h"

#include "reports/kijun/KijunContracts.h"
#include "reports/pages/RptBaishuKakaku.h"
#include "reports/pages/RptChosei.h"
#include "reports/pages/RptHijunKakaku.h"
#include "reports/pages/RptHyojunChosho.h"
#include "reports/pages/RptHyoshi.h"
#include "reports/pages/RptJitenShusei.h"
#include "reports/pages/RptRuijiGaiyo.h"
#include "reports/pages/RptSekisan.h"
#include "reports/pages/RptShuekiChoku.h"
#include "reports/pages/RptShuekiKan.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "reports/sheets/SurveyContracts.h"

#include <algorithm>

namespace PageRegistry {

namespace {

// Calls the given contract functions from left to right and lists their results. The direct income
// page names two, one for each of its sheets, and so gets a list of two.
template <ReportContract (*... contract)()>
QList<ReportContract> contracts()
{
    return {contract()...};
}

using Rpt = ClsRpt_CoRpt;

// Each number may stand in one row only, as Find stops at the first match. The first flag marks
// pages 8 to 11, which the binding order prints grouped by neighbourhood. Their contract functions
// need a factor argument, so a lambda supplies it in place of the template.
const ReportPageEntry kPages[] = {
    {1, u"表紙", contracts<RptHyoshi::Contract>, &Rpt::PrintHyoshi, false, true},
    {2, u"標準地価格調書", contracts<RptHyojunChosho::Contract>, &Rpt::PrintHyojunChoshoAll, false, true},
    {3, u"比準価格算出表", contracts<RptHijunKakaku::Contract>, &Rpt::PrintHijunKakakuAll, false, true},
    {4, u"買収地価格調書", contracts<RptBaishuKakaku::Contract>, &Rpt::PrintBaishuKakakuAll, false, true},
    {5, u"土地価格調整内訳表", contracts<RptChosei::Contract>, &Rpt::PrintChoseiAll, false, true},
    {6, u"類似地域概要説明表", contracts<RptRuijiGaiyo::Contract>, &Rpt::PrintRuijiGaiyoSheet, false, true},
    {7, u"時点修正変動率認定表", contracts<RptJitenShusei::Contract>, &Rpt::PrintJitenShuseiAll, false, true},
    {12, u"収益価格算出表(間接)", contracts<RptShuekiKan::Contract>, &Rpt::PrintShuekiKanAll, false, false},
    {14, u"収益価格算出表(直接)", contracts<RptShuekiChoku::Contract1, RptShuekiChoku::Contract2>, &Rpt::PrintShuekiChokuAll,
     false, false},
    {13, u"積算価格算出表", contracts<RptSekisan::Contract>, &Rpt::PrintSekisanAll, false, false},
    {8, u"個別的要因調査票及び算定表", [] { return SurveyContracts::Of(SurveyItems::Factor::Kobetsu); }, &Rpt::PrintKobetsuAll,
     true, true},
    {9, u"個別格差認定基準表", [] { return KijunContracts::Of(KijunItems::Factor::Kobetsu); }, &Rpt::PrintKijunKobetsuAll, true,
     true},
    {10, u"地域要因調査票及び算定表", [] { return SurveyContracts::Of(SurveyItems::Factor::Chiiki); }, &Rpt::PrintChiikiAll, true,
     true},
    {11, u"地域格差認定基準表", [] { return KijunContracts::Of(KijunItems::Factor::Chiiki); }, &Rpt::PrintKijunChiikiAll, true,
     true},
};

} // namespace

std::span<const ReportPageEntry> Pages() { return kPages; }

// Returns a pointer into the static table, which the caller must not free, or null for a number
// without a row, such as 0 or 15.
const ReportPageEntry* Find(std::int32_t page)
{
    const auto* entry = std::find_if(std::begin(kPages), std::end(kPages), [page](const ReportPageEntry& e) { return e.page == page; });
    return entry == std::end(kPages) ? nullptr : entry;
}

} // namespace PageRegistry
