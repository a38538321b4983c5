#pragma once
// Report page 14, the direct income sheets (Rpt_07-01_ShuekiChoku1 and 2): two pages per
// neighbourhood from its stored T_SHUEKICHOKU row, each headed by the standard-land symbol.
// Page 1: the building plan, the land, the rental cases (each only with its case number), the
// standard floor, the floor rows (each only with a floor) and the total income; page 2: the
// expenses, the building's share, the capitalisation and the land's income price. Nothing is
// trapped: an error ends the run and reaches the screen.
#include "reports/kit/ReportContract.h"

#include <cstdint>

class PageContext;
class ClsTTRJyokyo;
class RecordBase;
class ReportFields;
class ReportRun;

namespace RptShuekiChoku {

// Page 1's and page 2's.
ReportContract Contract1();
ReportContract Contract2();
// "標-" and the neighbourhood's standard-land symbol, on both pages; the pages, filled through the
// run, which is told of what they leave out or print blank.
void FillHead(ReportRun& run, ReportFields& page, const ClsTTRJyokyo& jyokyo);
void Fill1(ReportRun& run, ReportFields& page, const RecordBase& row);
void Fill2(ReportRun& run, ReportFields& page, const RecordBase& row);
// The neighbourhood's two pages; none when it has no row.
void Print(PageContext& ctx, const ClsTTRJyokyo& jyokyo, std::int32_t mode);

} // namespace RptShuekiChoku
