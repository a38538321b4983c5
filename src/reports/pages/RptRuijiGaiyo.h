#pragma once
// Report page 6, the similar-region outline (RptRuijiGaiyo) of the card: the similar regions of
// every neighbourhood by symbol, five a page. With the card's option of a page per neighbourhood
// each neighbourhood starts a page marked with it; otherwise one list where a symbol printed once
// is not printed again. Every page opened is output; a card without similar regions prints none.
#include "reports/kit/ReportContract.h"

#include <cstdint>

class PageContext;

namespace RptRuijiGaiyo {

inline constexpr char kTemplate[] = "RptRuijiGaiyo";

ReportContract Contract();
void Print(PageContext& ctx, std::int32_t mode);

} // namespace RptRuijiGaiyo
