#pragma once
// Report page 8, the individual-factor survey sheets: a region beside the entries it is valued
// against, two at a time, every page of its kind for each pair. Column 1 holds the region, columns
// 2 and 3 the compared entries with their case data; column 2 brings the survey date and person
// of its page. Every write that fails is passed over.
#include "reports/sheets/SurveyItemEngine.h"

#include <cstdint>
#include <functional>

class PageContext;
class ClsTKobetsuSettei;
class ReportRun;
class PageSink;
class SheetSet;

namespace KobetsuFrame {

// What the frame asks of the run.
struct Context {
    // The run the sheets write through and note what they leave out into.
    ReportRun& run;
    std::function<QString(const QString&)> printTitle;
    // The stored survey row of the entry of column 2 into the record (left as it is when none).
    std::function<void(const SheetSet&, qint32 entry, qint32 kinrinRuiji, ClsTKobetsuSettei&)> settei;
    // The card's price date "YYYYMMDD", that a case dated after it is marked against.
    QString priceDate;
};
// The context of a page context's card and run: the survey rows and page list are read at the
// first lookup and kept by the context.
Context ContextOf(const PageContext& ctx);

// The sheets of one loaded set (eKinrinRuiji 1 a neighbourhood's set, 2 a similar region's): a
// set without compared entries, or of a kind without item tables, prints nothing. The run is
// told of a kind without sheets, of each case slot whose case is missing (its column is left
// out) and of each factor the adopted table cannot compute.
void PrintKobetsuSheet(const SheetSet& set, qint32 eKinrinRuiji, const Context& context, PageSink& pages);

// Page 8 of the whole card: every neighbourhood against its subject lands, every neighbourhood
// against its cases, every similar region against its cases.
void PrintKobetsuAll(PageContext& ctx, std::int32_t mode);

// The survey date of a stored row, padded by bytes: era to 4, year (but "元") month and day to 2;
// a figure that cannot print is blank, told to the run.
QString ChousaDate(ReportRun& run, const ClsTKobetsuSettei& row);

// The character size reduction of a location or owner text of L bytes.
int LocationShrink(int bytes);
int OwnerShrink(int bytes);

// The column-head fields of page 1 (firstPage) or of the continuation pages.
SurveyItemEngine::Names HeadNames(bool firstPage);

} // namespace KobetsuFrame
