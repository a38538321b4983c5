#pragma once
// Report pages 9 and 11, the difference-criteria sheets: for a region, every item of the
// comparison table it uses with the condition values of each rank, on the templates its kind and
// use name choose. One driver prints every kind from its item table: it opens each page of the
// use, fills the header and the items, rewrites the captions the card's title options name and
// outputs the page. Only the headers pass over failing writes; any other failure (a field a
// template lacks) stops the run and reaches the screen that printed.
#include "records/RegionKind.h"
#include "records/StoredCell.h"

#include <cstdint>
#include <functional>

class PageContext;
class ClsTHijunMain;
class ReportFields;
class RecordBase;
class PageSink;
class ReportRun;
namespace dao {
class Database;
}

namespace KijunFrame {

// What the sheets ask of the run: the run they write through, which is told of a region whose
// kind has no sheets, the card's comparison tables, the print-title overrides ("最寄り駅名タイトル１"
// …) and a column of the card's title row.
struct Context {
    ReportRun& run;
    dao::Database* hijun = nullptr;
    std::function<QString(const QString&)> printTitle;
    std::function<StoredCell(const QString&)> titleColumn;
};
// The context of a page context's card and run.
Context ContextOf(const PageContext& ctx);

// Page 9 of one region: obTFmt a neighbourhood (eKinrinRuiji 1) or similar region (2) row,
// printed with the region kind, table and use name given. A kind outside 1 to 8 prints nothing,
// told to the run; so does a use without a template of its kind.
void PrintKijunKobetsuSheet(const RecordBase& obTFmt, const RegionKind& eChiikiKbn, const QString& szHijunName,
                            const QString& szYoutoName, qint32 eKinrinRuiji, const Context& context, PageSink& pages);
// Page 11 of one neighbourhood row, by its kind, use and the area table it adopts.
void PrintKijunChiikiSheet(const RecordBase& obTFmt, const Context& context, PageSink& pages);
// The table a region row adopts for the factor kind (HijunAdoption::AdoptedName) on the side, with
// its neighbourhood's region kind and use.
QString AdoptedName(const Context& context, qint32 kbn, const RecordBase& region, qint32 side, qint32 chiikiKbn,
                    const QString& youtoName);

// Page 9 of the card: every neighbourhood by symbol, then the similar regions of each
// neighbourhood by symbol, in their row order, with the neighbourhood's kind and use.
void PrintKijunKobetsuAll(PageContext& ctx, std::int32_t mode);
// Page 11 of the card: every neighbourhood by symbol.
void PrintKijunChiikiAll(PageContext& ctx, std::int32_t mode);

// The headers: the main row's table and region key, and the region heading (and, on the area
// sheets, the use name) written through the run; failing writes are passed over.
void SetKijunKobetsuHeader(ReportRun& run, ReportFields& form, const RecordBase& obTFmt, ClsTHijunMain& main, qint32 eChiikiKbn,
                           const QString& szYoutoName, const QString& szHijunName, qint32 eKinrinRuiji);
void SetKijunChiikiHeader(ReportRun& run, ReportFields& form, const RecordBase& obTFmt, ClsTHijunMain& main, qint32 eChiikiKbn,
                          const QString& szHijunName);

} // namespace KijunFrame
