/*
 * Routes print calls to the page modules, with one shared page context behind them. The numbered
 * members (Print01 to Print14) serve a single print: they pass through single(), which marks the
 * databases as the caller's, and where needed read the title or set the step first. The named
 * members (PrintHyoshi and those after it) use the context as it stands, so the title and the time
 * correction must already be loaded where a page takes them from there. The All members walk the
 * card and mostly call the matching Sheet member for each neighbourhood.
 */
#include "reports/runs/ClsRpt_CoRpt.h"

#include "platform/VbError.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRTitle.h"
#include "reports/kijun/KijunFrame.h"
#include "reports/kit/MduPrint.h"
#include "reports/pages/RptBaishuKakaku.h"
#include "reports/pages/RptChosei.h"
#include "reports/pages/RptHijunKakaku.h"
#include "reports/pages/RptHyojunChosho.h"
#include "reports/pages/RptHyoshi.h"
#include "reports/pages/RptJitenShusei.h"
#include "reports/pages/RptRuijiGaiyo.h"
#include "reports/pages/RptSekisan.h"
#include "reports/pages/RptShuekiChoku.h"
#include "reports/pages/RptShuekiKan.h"
#include "reports/sheets/ChiikiFrame.h"
#include "reports/sheets/KobetsuFrame.h"
#include "reports/sheets/SheetSet.h"

// Sets the mark on each call, so calling it twice in one print, as Print03 does through its two
// helpers, changes nothing further. It returns the context so that a call can be chained to it.
PageContext& ClsRpt_CoRpt::single()
{
    m_ctx.KeepCallersDatabases();
    return m_ctx;
}

// Sets the page name as the step first, then the region. A null region is passed on as an empty
// text, so the step does not go on naming the neighbourhood of an earlier print.
void ClsRpt_CoRpt::singleStep(std::int32_t page, const RecordBase* jyokyo)
{
    single().Step(PageName(page));
    if (jyokyo)
        m_ctx.ReportRegion(*jyokyo);
    else
        m_ctx.ReportRegion(QString());
}

// Reads into the context's own title object and returns a reference to it, not a copy. A later
// call therefore changes what an earlier reference shows.
const ClsTTRTitle& ClsRpt_CoRpt::singleTitle()
{
    single().ReadTitle(m_ctx.Title());
    return m_ctx.Title();
}

// Page numbers start at 1 and the array at 0: page 14 is kept in element 13, while 0 and 15 raise
// the error before the array is touched.
void ClsRpt_CoRpt::PrintEnable(std::int32_t lnIndex, bool bEnabled)
{
    if (lnIndex < 1 || lnIndex > std::int32_t(m_enabled.size()))
        throw VbError(VbError::SubscriptOutOfRange);
    m_enabled[lnIndex - 1] = bEnabled;
}

// Has the same range check as the setter. The switches start as false, so a whole-report run
// prints just the pages that were switched on.
bool ClsRpt_CoRpt::PrintEnable(std::int32_t lnIndex) const
{
    if (lnIndex < 1 || lnIndex > std::int32_t(m_enabled.size()))
        throw VbError(VbError::SubscriptOutOfRange);
    return m_enabled[lnIndex - 1];
}

void ClsRpt_CoRpt::Print01(std::int32_t mode) { RptHyoshi::Print(single(), mode); }
// The title argument is evaluated before the page's Print is entered, so the databases are already
// marked as the caller's when the page starts, although m_ctx is passed directly. Print04, Print05
// and Print07 rely on this too.
void ClsRpt_CoRpt::Print02(std::int32_t mode) { RptHyojunChosho::Print(m_ctx, singleTitle(), mode); }
void ClsRpt_CoRpt::Print03(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    const ClsTTRTitle& title = singleTitle();
    singleStep(3, &obTFmt);
    RptHijunKakaku::Print(m_ctx, obTFmt, title, mode);
}
void ClsRpt_CoRpt::Print04(ClsTTRJyokyo& obTFmt, const QString& szPath, std::int32_t eBaishuKbn, const QString& szChimoku,
                           std::int32_t mode)
{
    RptBaishuKakaku::Print(m_ctx, obTFmt, singleTitle(), szPath, eBaishuKbn, szChimoku, mode);
}
void ClsRpt_CoRpt::Print05(ClsTTRJyokyo& obTFmt, const QString&, std::int32_t eChoseiKbn, const QString& szChimoku,
                           std::int32_t mode)
{
    RptChosei::Print(m_ctx, obTFmt, singleTitle(), eChoseiKbn, szChimoku, mode);
}
void ClsRpt_CoRpt::Print06(std::int32_t mode) { RptRuijiGaiyo::Print(single(), mode); }
void ClsRpt_CoRpt::Print07(const ClsJitenShusei& obJitenShusei, const ClsTTRJyokyo& obTFmtJyokyo, std::int32_t mode)
{
    RptJitenShusei::Print(m_ctx, obJitenShusei, obTFmtJyokyo, singleTitle(), mode);
}
// The folder has to be set before the frame runs, since the frame gets it only through the
// context. This prints the whole card, unlike Print08Single, which prints one loaded set.
void ClsRpt_CoRpt::Print08(const QString& szPath, std::int32_t mode)
{
    single().SetFolder(szPath);
    m_ctx.Step(PageName(8));
    KobetsuFrame::PrintKobetsuAll(m_ctx, mode);
}
void ClsRpt_CoRpt::Print08Single(const ClsYouinAll& obYouin, std::int32_t eKinrinRuiji, std::int32_t mode)
{
    // The set is built first because the region for the step comes from it: entry 1 is named only
    // when its kind is 1, otherwise the step gets no region.
    const YouinSheetSet set(obYouin);
    singleStep(8, set.DataKbn(1) == 1 ? set.DataObj(1) : nullptr);
    KobetsuFrame::PrintKobetsuSheet(set, eKinrinRuiji, KobetsuFrame::ContextOf(m_ctx), m_ctx.Pages(mode));
}
void ClsRpt_CoRpt::Print09Single(const RecordBase& obTFmt, const RegionKind& eChiikiKbn, const QString& szHijunName,
                                 const QString& szYoutoName, qint32 eKinrinRuiji, std::int32_t mode)
{
    // With eKinrinRuiji 1 the row is a neighbourhood and is named in the step; with 2 it is a
    // similar region and the region text stays empty.
    singleStep(9, eKinrinRuiji == 1 ? &obTFmt : nullptr);
    PrintKijunKobetsuSheet(obTFmt, eChiikiKbn, szHijunName, szYoutoName, eKinrinRuiji, mode);
}
void ClsRpt_CoRpt::Print10(const ClsYouinAll& obYouin, std::int32_t mode)
{
    const YouinSheetSet set(obYouin);
    singleStep(10, set.DataObj(1));
    ChiikiFrame::PrintChiikiSheet(m_ctx.Run(), set, m_ctx.PrintTitles(), m_ctx.Pages(mode));
}
void ClsRpt_CoRpt::Print11Single(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    singleStep(11, &obTFmt);
    PrintKijunChiikiSheet(obTFmt, mode);
}
void ClsRpt_CoRpt::Print12(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    singleStep(12, &obTFmt);
    RptShuekiKan::Print(m_ctx, obTFmt, mode);
}
// A failure here reaches the caller; the catch that passes over a neighbourhood is in
// PrintSekisanAll only.
void ClsRpt_CoRpt::Print13(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    singleStep(13, &obTFmt);
    RptSekisan::Print(m_ctx, obTFmt, mode);
}
void ClsRpt_CoRpt::Print14(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    singleStep(14, &obTFmt);
    RptShuekiChoku::Print(m_ctx, obTFmt, mode);
}

void ClsRpt_CoRpt::PrintHyoshi(std::int32_t mode) { RptHyoshi::Print(m_ctx, mode); }
void ClsRpt_CoRpt::PrintHyojunChosho(const ClsTTRTitle& title, std::int32_t mode) { RptHyojunChosho::Print(m_ctx, title, mode); }
// Takes the title already held by the context, which runOrder reads before its first page.
void ClsRpt_CoRpt::PrintHyojunChoshoAll(std::int32_t mode) { RptHyojunChosho::Print(m_ctx, m_ctx.Title(), mode); }
void ClsRpt_CoRpt::PrintHijunKakakuAll(std::int32_t mode)
{
    m_ctx.ForEachNeighbourhood([&](ClsTTRJyokyo& jyokyo) { PrintHijunKakakuSheet(jyokyo, m_ctx.Title(), mode); });
}
void ClsRpt_CoRpt::PrintHijunKakakuSheet(const ClsTTRJyokyo& obTFmt, const ClsTTRTitle& obTitle, std::int32_t mode)
{
    RptHijunKakaku::Print(m_ctx, obTFmt, obTitle, mode);
}
bool ClsRpt_CoRpt::IsCaseOfPass(int nPass, std::int32_t lnDataKbn) { return RptHijunKakaku::IsCaseOfPass(nPass, lnDataKbn); }
// Passes kind 0 and an empty szChimoku, so the report is not narrowed to the lands of one
// szChimoku, as kind 1 would do.
void ClsRpt_CoRpt::PrintBaishuKakakuAll(std::int32_t mode)
{
    m_ctx.ForEachNeighbourhood([&](ClsTTRJyokyo& jyokyo) { PrintBaishuKakakuSheet(jyokyo, m_ctx.Title(), m_ctx.Folder(), 0, QString(), mode); });
}
void ClsRpt_CoRpt::PrintBaishuKakakuSheet(ClsTTRJyokyo& obTFmt, const ClsTTRTitle& obTitle, const QString& szPath,
                                          std::int32_t eBaishuKbn, const QString& szChimoku, std::int32_t mode)
{
    RptBaishuKakaku::Print(m_ctx, obTFmt, obTitle, szPath, eBaishuKbn, szChimoku, mode);
}
void ClsRpt_CoRpt::PrintChoseiAll(std::int32_t mode)
{
    m_ctx.ForEachNeighbourhood([&](ClsTTRJyokyo& jyokyo) { PrintChoseiSheet(jyokyo, m_ctx.Title(), 0, QString(), mode); });
}
void ClsRpt_CoRpt::PrintChoseiSheet(ClsTTRJyokyo& obTFmt, const ClsTTRTitle& obTitle, std::int32_t eChoseiKbn,
                                    const QString& szChimoku, std::int32_t mode)
{
    RptChosei::Print(m_ctx, obTFmt, obTitle, eChoseiKbn, szChimoku, mode);
}
void ClsRpt_CoRpt::PrintRuijiGaiyoSheet(std::int32_t mode) { RptRuijiGaiyo::Print(m_ctx, mode); }
// Uses the context's time correction, which must be loaded beforehand; runOrder does so. Print07
// takes the caller's model instead.
void ClsRpt_CoRpt::PrintJitenShuseiAll(std::int32_t mode)
{
    m_ctx.ForEachNeighbourhood([&](ClsTTRJyokyo& jyokyo) { PrintJitenShuseiSheet(m_ctx.JitenShusei(), jyokyo, m_ctx.Title(), mode); });
}
void ClsRpt_CoRpt::PrintJitenShuseiSheet(const ClsJitenShusei& obJitenShusei, const ClsTTRJyokyo& obTFmtJyokyo,
                                         const ClsTTRTitle& obTitle, std::int32_t mode)
{
    RptJitenShusei::Print(m_ctx, obJitenShusei, obTFmtJyokyo, obTitle, mode);
}
void ClsRpt_CoRpt::PrintKobetsuAll(std::int32_t mode) { KobetsuFrame::PrintKobetsuAll(m_ctx, mode); }
void ClsRpt_CoRpt::PrintChiikiAll(std::int32_t mode) { ChiikiFrame::PrintChiikiAll(m_ctx, mode); }
void ClsRpt_CoRpt::PrintKijunKobetsuAll(std::int32_t mode) { KijunFrame::PrintKijunKobetsuAll(m_ctx, mode); }
// The frame context is made anew from m_ctx for each sheet, so it follows the state of the builder
// at the time of the call.
void ClsRpt_CoRpt::PrintKijunKobetsuSheet(const RecordBase& obTFmt, const RegionKind& eChiikiKbn, const QString& szHijunName,
                                          const QString& szYoutoName, qint32 eKinrinRuiji, std::int32_t mode)
{
    KijunFrame::PrintKijunKobetsuSheet(obTFmt, eChiikiKbn, szHijunName, szYoutoName, eKinrinRuiji, KijunFrame::ContextOf(m_ctx),
                                       m_ctx.Pages(mode));
}
void ClsRpt_CoRpt::PrintKijunChiikiAll(std::int32_t mode) { KijunFrame::PrintKijunChiikiAll(m_ctx, mode); }
void ClsRpt_CoRpt::PrintKijunChiikiSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    KijunFrame::PrintKijunChiikiSheet(obTFmt, KijunFrame::ContextOf(m_ctx), m_ctx.Pages(mode));
}
// Nothing is caught here, so the first neighbourhood that fails ends the walk and those after it
// are not printed.
void ClsRpt_CoRpt::PrintShuekiKanAll(std::int32_t mode)
{
    m_ctx.ForEachNeighbourhood([&](const ClsTTRJyokyo& jyokyo) { PrintShuekiKanSheet(jyokyo, mode); });
}
void ClsRpt_CoRpt::PrintShuekiKanSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode) { RptShuekiKan::Print(m_ctx, obTFmt, mode); }
void ClsRpt_CoRpt::PrintSekisanAll(std::int32_t mode)
{
    m_ctx.ForEachNeighbourhood([&](const ClsTTRJyokyo& jyokyo) {
        // The try stands inside the callback so that the walk itself goes on; around the whole
        // walk, the first failure would end it. An exception not derived from std::exception still
        // gets out.
        try {
            PrintSekisanSheet(jyokyo, mode);
        } catch (const std::exception&) {
            // The neighbourhood is passed over; the report goes on with the next one.
        }
    });
}
void ClsRpt_CoRpt::PrintSekisanSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode) { RptSekisan::Print(m_ctx, obTFmt, mode); }
void ClsRpt_CoRpt::PrintShuekiChokuAll(std::int32_t mode)
{
    m_ctx.ForEachNeighbourhood([&](const ClsTTRJyokyo& jyokyo) { PrintShuekiChokuSheet(jyokyo, mode); });
}
void ClsRpt_CoRpt::PrintShuekiChokuSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode)
{
    RptShuekiChoku::Print(m_ctx, obTFmt, mode);
}
// The caller supplies the page and the row; only the run comes from the builder, so what the
// filling reports goes to the same run as its other pages.
void ClsRpt_CoRpt::PrintShuekiChoku1(const RecordBase& row, ReportFields& page) { RptShuekiChoku::Fill1(m_ctx.Run(), page, row); }
void ClsRpt_CoRpt::PrintShuekiChoku2(const RecordBase& row, ReportFields& page) { RptShuekiChoku::Fill2(m_ctx.Run(), page, row); }
