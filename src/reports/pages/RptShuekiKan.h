#pragma once
// Report page 12, the indirect income sheet (RptShuekiKan): one page per neighbourhood from its
// stored T_SHUEKIKAN row. A residential case prints only with its case number, the farmland and
// forest blocks only with their price; the adopted price and the reason always. Nothing is
// trapped: an error ends the run and reaches the screen.
#include "reports/kit/ReportContract.h"

#include <cstdint>

class PageContext;
class ClsTTRJyokyo;
class RecordBase;
class ReportFields;
class ReportRun;

namespace RptShuekiKan {

ReportContract Contract();
// Fills the page of the neighbourhood from its row.
void Fill(ReportRun& run, ReportFields& page, const ClsTTRJyokyo& jyokyo, const RecordBase& row);
// The neighbourhood's page; none when it has no row.
void Print(PageContext& ctx, const ClsTTRJyokyo& jyokyo, std::int32_t mode);

} // namespace RptShuekiKan
