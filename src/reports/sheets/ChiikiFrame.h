#pragma once
// Report page 10, the area-factor survey sheets: a neighbourhood (column 4 of every page) beside
// its similar regions three at a time (columns 1 to 3), every page of its kind for each group.
// Only the column heads pass over failing writes; any other failure (a field a template lacks)
// stops the run and reaches the screen that printed.
#include "reports/sheets/SurveyItemEngine.h"

#include <cstdint>
#include <functional>

class PageContext;
class PageSink;
class ReportRun;
class SheetSet;

namespace ChiikiFrame {

// The sheets of one loaded set (calculation kind 3), written through the run: nothing before a set
// is loaded or for a kind without item tables. The run is told of a kind without sheets and of
// each factor the adopted table cannot compute.
void PrintChiikiSheet(ReportRun& run, const SheetSet& set, const std::function<QString(const QString&)>& printTitle,
                      PageSink& pages);

// Page 10 of the whole card: every neighbourhood by symbol.
void PrintChiikiAll(PageContext& ctx, std::int32_t mode);

// The column-head fields of every page.
SurveyItemEngine::Names HeadNames();

} // namespace ChiikiFrame
