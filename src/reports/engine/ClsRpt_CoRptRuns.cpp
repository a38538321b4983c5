// The whole-report runs of the builder. Each page has one entry in the page table (the member
// that prints it for the whole card), each order is a list of page numbers, and the binding
// order's neighbourhood groups are a table of the sheets of one region in the order they bind.
#include "reports/engine/ClsRpt_CoRpt.h"

#include "foundation/MduMain.h"
#include "pricing/ClsJitenShusei.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRTitle.h"
#include "records/TableRows.h"
#include "reports/engine/MduPrint.h"
#include "reports/sheets/ChiikiFrame.h"
#include "reports/sheets/KobetsuFrame.h"
#include "reports/sheets/SheetPages.h"
#include "reports/sheets/SheetSet.h"
#include "youin/ClsYouinAll.h"

#include <algorithm>
#include <iterator>

namespace {

// The step of an order that prints pages 8 to 11 neighbourhood by neighbourhood.
constexpr std::int32_t kBoundGroups = 0;

constexpr const char16_t* kPageNames[] = {
    u"表紙", u"標準地価格調書", u"比準価格算出表", u"買収地価格調書", u"土地価格調整内訳表", u"類似地域概要説明表",
    u"時点修正変動率認定表", u"個別的要因調査票及び算定表", u"個別格差認定基準表", u"地域要因調査票及び算定表",
    u"地域格差認定基準表", u"収益価格算出表(間接)", u"積算価格算出表", u"収益価格算出表(直接)",
};

// Report pages with the member that prints each for the whole card.
struct PageRun {
    std::int32_t page;
    void (ClsRpt_CoRpt::*print)(std::int32_t mode);
};
constexpr PageRun kPageRuns[] = {
    {1, &ClsRpt_CoRpt::PrintHyoshi},
    {2, &ClsRpt_CoRpt::PrintHyojunChoshoAll},
    {3, &ClsRpt_CoRpt::PrintHijunKakakuAll},
    {4, &ClsRpt_CoRpt::PrintBaishuKakakuAll},
    {5, &ClsRpt_CoRpt::PrintChoseiAll},
    {6, &ClsRpt_CoRpt::PrintRuijiGaiyoSheet},
    {7, &ClsRpt_CoRpt::PrintJitenShuseiAll},
    {8, &ClsRpt_CoRpt::PrintKobetsuAll},
    {9, &ClsRpt_CoRpt::PrintKijunKobetsuAll},
    {10, &ClsRpt_CoRpt::PrintChiikiAll},
    {11, &ClsRpt_CoRpt::PrintKijunChiikiAll},
    {12, &ClsRpt_CoRpt::PrintShuekiKanAll},
    {13, &ClsRpt_CoRpt::PrintSekisanAll},
    {14, &ClsRpt_CoRpt::PrintShuekiChokuAll},
};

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
    JobPages& pages;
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
    KobetsuFrame::PrintKobetsuSheet(YouinSheetSet(set), kinrinRuiji, r.rpt.KobetsuContext(), r.pages);
}

// The individual criteria sheet of a region: the neighbourhood's kind and use, the region's table.
void kijunKobetsu(BoundRegion& r, const RecordBase& region, qint32 kinrinRuiji)
{
    r.rpt.PrintKijunKobetsuSheet(region, r.jyokyo.COLDATA(QStringLiteral("F_CHIIKI_KBN")).toLong(),
                                 region.COLDATA(QStringLiteral("F_HYOJUN_HIJUN_NAME")).toString(),
                                 r.jyokyo.COLDATA(QStringLiteral("F_YOUTO_NAME")).toString(), kinrinRuiji, r.mode);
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
         ClsRpt_CoRpt& rpt = r.rpt;
         ChiikiFrame::PrintChiikiSheet(YouinSheetSet(r.ruijiAreas), [&rpt](const QString& key) { return rpt.GetPrintTitle(key); },
                                       r.pages);
     }},
    {11, Side::Jyokyo, [](BoundRegion& r) { r.rpt.PrintKijunChiikiSheet(r.jyokyo, r.mode); }},
    {8, Side::Jyokyo,
     [](BoundRegion& r) {
         kobetsu(r, r.taishoLands, r.jyokyo, 1);
         kobetsu(r, r.jyokyoCases, r.jyokyo, 1);
     }},
    {9, Side::Jyokyo, [](BoundRegion& r) { kijunKobetsu(r, r.jyokyo, 1); }},
};

// A factor set prepared for printing.
void prepare(ClsYouinAll& set, const ClsRpt_CoRpt& rpt, qint32 youinKbn, qint32 santeiKbn)
{
    set.Tree(true);
    set.DBPath(rpt.DBPath());
    set.YouinKbn(youinKbn);
    set.HyojunHikakuKbn(1);
    set.DBObj(rpt.DBTerrionPtr());
    set.SanteiKbn(santeiKbn);
    set.LoadHijunCalc(false);
}

} // namespace

QString ClsRpt_CoRpt::PageName(std::int32_t page)
{
    return page >= 1 && page <= std::int32_t(std::size(kPageNames)) ? QString::fromUtf16(kPageNames[page - 1]) : QString();
}

void ClsRpt_CoRpt::ReportRegion(const RecordBase& jyokyo) const
{
    MduPrint::ReportStep(m_step, QStringLiteral("同一状況地域 ")
                                     + MduMain::RomanNumeral(jyokyo.COLDATA(QStringLiteral("F_FUGOU")).toLong(), false));
}

void ClsRpt_CoRpt::CreateRptObj(std::int32_t mode) { runOrder(kPageOrder, mode); }
void ClsRpt_CoRpt::CreateRptObj_Jyunban(std::int32_t mode) { runOrder(kBindingOrder, mode); }
void ClsRpt_CoRpt::CreateRptObj_bak(std::int32_t mode) { runOrder(kOlderOrder, mode); }

void ClsRpt_CoRpt::runOrder(std::span<const std::int32_t> order, std::int32_t mode)
{
    ReadTitle(*m_titleRec);
    m_jitenShusei->DBPath(m_path);
    m_jitenShusei->LoadData();
    LoadJitenShuseiRates();
    for (const std::int32_t page : order) {
        if (page == kBoundGroups) {
            if (PrintEnable(8) || PrintEnable(9) || PrintEnable(10) || PrintEnable(11))
                PrintJyunban(mode);
            continue;
        }
        const auto* run = std::find_if(std::begin(kPageRuns), std::end(kPageRuns), [page](const PageRun& r) { return r.page == page; });
        if (run == std::end(kPageRuns) || !PrintEnable(page))
            continue;
        m_step = PageName(page);
        MduPrint::ReportStep(m_step, QString());
        (this->*run->print)(mode);
    }
    m_step.clear();
}

void ClsRpt_CoRpt::PrintJyunban(std::int32_t mode)
{
    ClsYouinAll sets[4];
    prepare(sets[0], *this, 1, 2);
    prepare(sets[1], *this, 2, 3);
    prepare(sets[2], *this, 1, 1);
    prepare(sets[3], *this, 1, 4);
    JobPages pages(*this, mode);
    ClsTTRJyokyo jyokyo;
    ClsTTRRuiji ruiji;
    dao::Database& db = Terrion();
    auto printSide = [&](BoundRegion& region, Side side) {
        for (const BoundSheet& sheet : kBoundSheets) {
            if (sheet.side != side || !PrintEnable(sheet.page))
                continue;
            m_step = PageName(sheet.page);
            ReportRegion(jyokyo);
            sheet.print(region);
        }
    };
    forEachRow(db, jyokyo, {}, {QStringLiteral("F_FUGOU")}, [&] {
        BoundRegion region{*this, mode, pages, jyokyo, nullptr, sets[0], sets[1], sets[2], sets[3]};
        forEachRow(db, ruiji, {{QStringLiteral("F_JYOKYO_CODE"), jyokyo.COLDATA(QStringLiteral("F_CODE"))}},
                   {QStringLiteral("F_GYO")}, [&] {
                       region.ruiji = &ruiji;
                       printSide(region, Side::Ruiji);
                   });
        region.ruiji = nullptr;
        printSide(region, Side::Jyokyo);
    });
}
