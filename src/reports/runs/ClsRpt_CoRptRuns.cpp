// The whole-report runs of the builder. Each page's whole-card member is in the page registry,
// each order is a list of page numbers, and the binding order's neighbourhood groups are a table
// of the sheets of one region in the order they bind.
#include "reports/runs/ClsRpt_CoRpt.h"

#include "hijun/HijunCodes.h"
#include "pricing/ClsJitenShusei.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRTitle.h"
#include "records/TableRows.h"
#include "reports/kijun/KijunFrame.h"
#include "reports/kit/PageSink.h"
#include "reports/runs/PageRegistry.h"
#include "reports/sheets/ChiikiFrame.h"
#include "reports/sheets/KobetsuFrame.h"
#include "reports/sheets/SheetSet.h"
#include "youin/ClsYouinAll.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

// The step of an order that prints pages 8 to 11 neighbourhood by neighbourhood.
constexpr std::int32_t kBoundGroups = 0;

// The orders: page order puts the direct income sheets before the cost sheet; the older order
// skips page 7 and has no page 14.
constexpr std::int32_t kPageOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 13};
constexpr std::int32_t kBindingOrder[] = {1, 2, 3, 4, 5, 6, 7, kBoundGroups, 12, 14, 13};
constexpr std::int32_t kOlderOrder[] = {1, 2, 3, 4, 5, 6, 12, 13, 8, 9, 10, 11};

// One region of a neighbourhood group: the neighbourhood, the similar region on the similar
// regions' sheets (null on the neighbourhood's), the four factor sets the sheets load, and the
// print mode with the job's pages.
struct BoundRegion {
    ClsRpt_CoRpt& rpt;
    std::int32_t mode;
    PageSink& pages;
    const KobetsuFrame::Context& kobetsu;
    ClsTTRJyokyo& jyokyo;
    ClsTTRRuiji* ruiji;
    ClsYouinAll& ruijiCases;      // A: a similar region against its cases
    ClsYouinAll& ruijiAreas;      // B: the neighbourhood against its similar regions
    ClsYouinAll& taishoLands;     // C: the neighbourhood against its subject lands
    ClsYouinAll& jyokyoCases;     // D: the neighbourhood against its cases
};

void kobetsu(BoundRegion& r, ClsYouinAll& set, RecordBase& region, qint32 kinrinRuiji)
{
    set.LoadData(region);
    KobetsuFrame::PrintKobetsuSheet(YouinSheetSet(set), kinrinRuiji, r.kobetsu, r.pages);
}

// The individual criteria sheet of a region: the neighbourhood's kind and use, the table the region
// adopts.
void kijunKobetsu(BoundRegion& r, const RecordBase& region, qint32 kinrinRuiji)
{
    const RegionKind kind(r.jyokyo.Cell(QStringLiteral("F_CHIIKI_KBN")));
    const QString use = r.jyokyo.Cell(QStringLiteral("F_YOUTO_NAME")).Text();
    const QString table = KijunFrame::AdoptedName(KijunFrame::ContextOf(r.rpt.Context()), HijunCodes::Kobetsu, region,
                                                  kinrinRuiji, kind.code, use);
    r.rpt.PrintKijunKobetsuSheet(region, kind, table, use, kinrinRuiji, r.mode);
}

// The sheets of one region in the order they bind, each printed when its page is on: first
// those of every similar region, then the neighbourhood's.
enum class Side { Ruiji, Jyokyo };
struct BoundSheet {
    std::int32_t page;
    Side side;
    void (*print)(BoundRegion& region);
};
constexpr BoundSheet kBoundSheets[] = {
    {8, Side::Ruiji, [](BoundRegion& r) { kobetsu(r, r.ruijiCases, *r.ruiji, 2); }},
    {9, Side::Ruiji, [](BoundRegion& r) { kijunKobetsu(r, *r.ruiji, 2); }},
    {10, Side::Jyokyo,
     [](BoundRegion& r) {
         r.ruijiAreas.LoadData(r.jyokyo);
         ChiikiFrame::PrintChiikiSheet(r.rpt.Context().Run(), YouinSheetSet(r.ruijiAreas), r.rpt.Context().PrintTitles(), r.pages);
     }},
    {11, Side::Jyokyo, [](BoundRegion& r) { r.rpt.PrintKijunChiikiSheet(r.jyokyo, r.mode); }},
    {8, Side::Jyokyo,
     [](BoundRegion& r) {
         kobetsu(r, r.taishoLands, r.jyokyo, 1);
         kobetsu(r, r.jyokyoCases, r.jyokyo, 1);
     }},
    {9, Side::Jyokyo, [](BoundRegion& r) { kijunKobetsu(r, r.jyokyo, 1); }},
};

} // namespace

QString ClsRpt_CoRpt::PageName(std::int32_t page)
{
    const ReportPageEntry* entry = PageRegistry::Find(page);
    return entry ? QString::fromUtf16(entry->name) : QString();
}

void ClsRpt_CoRpt::CreateRptObj(std::int32_t mode) { runOrder(kPageOrder, mode); }
void ClsRpt_CoRpt::CreateRptObj_Jyunban(std::int32_t mode) { runOrder(kBindingOrder, mode); }
void ClsRpt_CoRpt::CreateRptObj_bak(std::int32_t mode) { runOrder(kOlderOrder, mode); }

void ClsRpt_CoRpt::runOrder(std::span<const std::int32_t> order, std::int32_t mode)
{
    m_ctx.ReadTitle(m_ctx.Title());
    m_ctx.LoadJitenShusei(m_ctx.Folder());
    for (const std::int32_t page : order) {
        if (page == kBoundGroups) {
            const auto pages = PageRegistry::Pages();
            if (std::any_of(pages.begin(), pages.end(), [this](const ReportPageEntry& e) { return e.bound && PrintEnable(e.page); }))
                PrintJyunban(mode);
            continue;
        }
        const ReportPageEntry* run = PageRegistry::Find(page);
        if (!run || !PrintEnable(page))
            continue;
        m_ctx.Step(PageName(page));
        m_ctx.ReportRegion(QString());
        (this->*run->printAll)(mode);
    }
    m_ctx.Step(QString());
}

void ClsRpt_CoRpt::PrintJyunban(std::int32_t mode)
{
    ClsYouinAll sets[4];
    m_ctx.PrepareFactors(sets[0], 1, 2);
    m_ctx.PrepareFactors(sets[1], 2, 3);
    m_ctx.PrepareFactors(sets[2], 1, 1);
    m_ctx.PrepareFactors(sets[3], 1, 4);
    PageSink& pages = m_ctx.Pages(mode);
    const KobetsuFrame::Context kobetsu = KobetsuFrame::ContextOf(m_ctx);
    ClsTTRRuiji ruiji;
    dao::Database& db = m_ctx.CardDb();
    auto printSide = [&](BoundRegion& region, Side side) {
        for (const BoundSheet& sheet : kBoundSheets) {
            if (sheet.side != side || !PrintEnable(sheet.page))
                continue;
            m_ctx.Step(PageName(sheet.page));
            m_ctx.ReportRegion(region.jyokyo);
            sheet.print(region);
        }
    };
    ClsTTRJyokyo jyokyo;
    forEachRow(db, jyokyo, {}, {QStringLiteral("F_FUGOU")}, [&] {
        BoundRegion region{*this, mode, pages, kobetsu, jyokyo, nullptr, sets[0], sets[1], sets[2], sets[3]};
        forEachRow(db, ruiji, OwnedBy(jyokyo),
                   {QStringLiteral("F_GYO")}, [&] {
                       region.ruiji = &ruiji;
                       printSide(region, Side::Ruiji);
                   });
        region.ruiji = nullptr;
        printSide(region, Side::Jyokyo);
    });
}
