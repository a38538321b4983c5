#pragma once
// Report page 3, the comparison-price sheet (Rpt_03-00_HijunKakaku) of one neighbourhood: the
// cases of its similar regions and its own in nine columns a page (transaction cases, then
// published and base prices, then income cases, an empty column at each change of kind), the
// period table of the time correction on every page, and on the last page the formula line of
// each case and the adopted comparison price.
#include "reports/kit/ReportContract.h"

#include <cstdint>

class PageContext;
class ClsTTRJyokyo;
class ClsTTRTitle;

namespace RptHijunKakaku {

inline constexpr char kTemplate[] = "Rpt_03-00_HijunKakaku";

ReportContract Contract();
// Whether a case of data kind lnDataKbn is listed in pass nPass: 1 transaction cases, 2 published
// and base prices, 3 income cases.
bool IsCaseOfPass(int nPass, std::int32_t lnDataKbn);
// Prints the sheet through the context's pages: the first page opened before the cases are read,
// each full page output as its continuation opens, the last page output too. The builder's time
// correction is refreshed in memory first.
void Print(PageContext& ctx, const ClsTTRJyokyo& jyokyo, const ClsTTRTitle& title, std::int32_t mode);

} // namespace RptHijunKakaku
