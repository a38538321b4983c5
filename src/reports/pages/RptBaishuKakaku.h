#pragma once
// Report page 4, the purchase-land price report (Rpt_05-00_BaishuKakaku) of one neighbourhood:
// its subject lands, 17 a page, each with the standard land's valuation price, the stored decided
// differences against it as fractions over 100 (per condition, "その他条件" always in the sixth
// column, and in total), the trial price and the purchase price. Mode 1 prints only the lands of
// one land category and marks the page with the neighbourhood and the category. Every page opened
// is output; without lands no page is opened.
#include "reports/kit/ReportContract.h"

#include <cstdint>

class PageContext;
class ClsTTRJyokyo;
class ClsTTRTitle;
class QString;

namespace RptBaishuKakaku {

inline constexpr char kTemplate[] = "Rpt_05-00_BaishuKakaku";

ReportContract Contract();
void Print(PageContext& ctx, ClsTTRJyokyo& jyokyo, const ClsTTRTitle& title, const QString& szPath, std::int32_t eBaishuKbn,
           const QString& szChimoku, std::int32_t mode);

} // namespace RptBaishuKakaku
