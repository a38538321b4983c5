#pragma once
// Report page 2, the standard-land price report (Rpt_02-00_HyojunChosho): every neighbourhood of
// the card by symbol, three columns to a page, with the price date of the given title row.
// Statements that fail are passed over; a card without neighbourhoods prints no page.
#include "reports/kit/ReportContract.h"

#include <cstdint>

class PageContext;
class ClsTTRTitle;

namespace RptHyojunChosho {

ReportContract Contract();
void Print(PageContext& ctx, const ClsTTRTitle& title, std::int32_t mode);

} // namespace RptHyojunChosho
