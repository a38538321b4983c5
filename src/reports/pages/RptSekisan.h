#pragma once
// Report page 13, the cost sheet (Rpt_08-01_Sekisan): one page per neighbourhood from its stored
// T_SEKISAN row, headed by the standard-land symbol. A residential case prints only with its case
// number, the developed-lot and prospective-land blocks only with their price; the adopted price
// and the reason always.
#include "reports/kit/ReportContract.h"

#include <cstdint>

class PageContext;
class ClsTTRJyokyo;
class RecordBase;
class ReportFields;
class ReportRun;

namespace RptSekisan {

ReportContract Contract();
void Fill(ReportRun& run, ReportFields& page, const ClsTTRJyokyo& jyokyo, const RecordBase& row);
// The neighbourhood's page; none when it has no row. An error reaches the caller.
void Print(PageContext& ctx, const ClsTTRJyokyo& jyokyo, std::int32_t mode);

} // namespace RptSekisan
