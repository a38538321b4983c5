#pragma once
// Report page 5, the land-price adjustment breakdown (RptChosei) of one neighbourhood: the
// standard land in row 1 of every page and its subject lands, 19 a page, with their prices before
// and after the unified unit price, the totals, the average and the ratio, the reason and the
// remarks. Mode 1 covers the lands of one land category with the adjustment data kept for that
// category. At least one page is printed; every page opened is output.
#include "reports/kit/ReportContract.h"

#include <cstdint>

class PageContext;
class ClsTTRJyokyo;
class ClsTTRTitle;
class QString;

namespace RptChosei {

inline constexpr char kTemplate[] = "RptChosei";

ReportContract Contract();
void Print(PageContext& ctx, ClsTTRJyokyo& jyokyo, const ClsTTRTitle& title, std::int32_t eChoseiKbn,
           const QString& szChimoku, std::int32_t mode);

} // namespace RptChosei
