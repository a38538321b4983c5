#pragma once
// Report page 1, the cover (Rpt_01-00_Hyoshi): the card's title row. Statements that fail are
// passed over; a card without a title row leaves the opened page unprinted.
#include "reports/kit/ReportContract.h"

#include <cstdint>

class PageContext;

namespace RptHyoshi {

ReportContract Contract();
void Print(PageContext& ctx, std::int32_t mode);

} // namespace RptHyoshi
