#pragma once
// The report builder: the one object through which a screen prints report pages, the front of
// the pages. It holds the page context (the card's databases, opened from the card folder or
// handed in, its title row and time correction, where pages go) and the page switches; each
// member hands the context to its page. A screen creates one per print run, prints, ends the job
// of its run (MduPrint::EndPrintJob with Context().Run()) and drops it.
#include "records/RegionKind.h"
#include "reports/kit/PageContext.h"
#include "widgets/report/ReportPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class ClsJitenShusei;
class ClsTTRJyokyo;
class ClsTTRTitle;
class ClsYouinAll;
class RecordBase;
class ReportFields;

class ClsRpt_CoRpt {
public:
    ClsRpt_CoRpt() = default;
    ClsRpt_CoRpt(const ClsRpt_CoRpt&) = delete;
    ClsRpt_CoRpt& operator=(const ClsRpt_CoRpt&) = delete;

    // The context every page of the builder takes (PageContext::OpenFolder, its databases).
    PageContext& Context() { return m_ctx; }
    void DBPath(const QString& szPath) { m_ctx.OpenFolder(szPath); }
    QString DBPath() const { return m_ctx.Folder(); }
    void DBTerrion(dao::DatabasePtr db) { m_ctx.Database(PageContext::Card) = std::move(db); }
    void DBHikaku(dao::DatabasePtr db) { m_ctx.Database(PageContext::Cases) = std::move(db); }
    void DBMst(dao::DatabasePtr db) { m_ctx.Database(PageContext::Masters) = std::move(db); }
    void DBHijun(dao::DatabasePtr db) { m_ctx.Database(PageContext::Tables) = std::move(db); }
    dao::Database* DBTerrion() const { return m_ctx.Database(PageContext::Card).get(); }
    dao::Database* DBHikaku() const { return m_ctx.Database(PageContext::Cases).get(); }
    dao::Database* DBMst() const { return m_ctx.Database(PageContext::Masters).get(); }
    dao::Database* DBHijun() const { return m_ctx.Database(PageContext::Tables).get(); }
    bool DBOwnedByCaller() const { return m_ctx.CallerKeepsDatabases(); }

    // Report pages 1 to 14; another index raises the out-of-range error.
    void PrintEnable(std::int32_t lnIndex, bool bEnabled);
    bool PrintEnable(std::int32_t lnIndex) const;

    // Points the time correction at the card folder, loads it and hands it the stored rates.
    void CreateJitenShuseiObj(const QString& szPath) { m_ctx.LoadJitenShusei(szPath); }
    ClsJitenShusei& JitenShusei() { return m_ctx.JitenShusei(); }
    ClsTTRTitle& TitleRec() { return m_ctx.Title(); }

    // PageContext::PrintTitle and TitleColumn.
    QString GetPrintTitle(const QString& key) const { return m_ctx.PrintTitle(key); }
    StoredCell GetTitleColumn(const QString& name) const { return m_ctx.TitleColumn(name); }

    // The whole report of the pages switched on: in page order, in binding order (pages 8 to 11
    // grouped by neighbourhood), and the older order nothing calls. Each first reads the title
    // row and loads the time correction; an error ends the run and reaches the caller.
    void CreateRptObj(std::int32_t mode);
    void CreateRptObj_Jyunban(std::int32_t mode);
    void CreateRptObj_bak(std::int32_t mode);
    // Pages 8 to 11 switched on, neighbourhood by neighbourhood in binding order.
    void PrintJyunban(std::int32_t mode);
    // The name of report page 1 to 14 ("表紙" …); "" for another number.
    static QString PageName(std::int32_t page);
    // Tells the run (its step, and so its watcher) the neighbourhood now printed.
    void ReportRegion(const RecordBase& jyokyo) const { m_ctx.ReportRegion(jyokyo); }

    // Single-page members: the caller keeps its databases.
    void Print01(std::int32_t mode); // cover
    void Print02(std::int32_t mode); // standard-land price report with the card's price date
    // The income and cost sheets of one neighbourhood, its step the page and the neighbourhood;
    // an error reaches the caller.
    void Print12(const ClsTTRJyokyo& obTFmt, std::int32_t mode); // indirect income
    void Print13(const ClsTTRJyokyo& obTFmt, std::int32_t mode); // cost
    void Print14(const ClsTTRJyokyo& obTFmt, std::int32_t mode); // direct income, two pages

    // The comparison-price sheet of the neighbourhood, every page of it opened and output.
    void Print03(const ClsTTRJyokyo& obTFmt, std::int32_t mode);
    // The purchase-land price report of the neighbourhood; mode 1 only the lands of szChimoku.
    void Print04(ClsTTRJyokyo& obTFmt, const QString& szPath, std::int32_t eBaishuKbn, const QString& szChimoku,
                 std::int32_t mode);
    // The adjustment breakdown of the neighbourhood; mode 1 the lands and data of szChimoku.
    void Print05(ClsTTRJyokyo& obTFmt, const QString& szPath, std::int32_t eChoseiKbn, const QString& szChimoku,
                 std::int32_t mode);
    // The similar-region outline of the card (needs the card folder for its print option).
    void Print06(std::int32_t mode);
    // The time-correction rate sheet of the neighbourhood from the caller's loaded model.
    void Print07(const ClsJitenShusei& obJitenShusei, const ClsTTRJyokyo& obTFmtJyokyo, std::int32_t mode);

    // Report pages 1 to 7, 8 and 10, also run by the whole-report runs (with TitleRec and JitenShusei
    // loaded).
    void PrintHyoshi(std::int32_t mode);
    void PrintHyojunChosho(const ClsTTRTitle& title, std::int32_t mode);
    void PrintHyojunChoshoAll(std::int32_t mode); // with the run's title row
    void PrintHijunKakakuAll(std::int32_t mode);
    void PrintHijunKakakuSheet(const ClsTTRJyokyo& obTFmt, const ClsTTRTitle& obTitle, std::int32_t mode);
    static bool IsCaseOfPass(int nPass, std::int32_t lnDataKbn);
    void PrintBaishuKakakuAll(std::int32_t mode);
    void PrintBaishuKakakuSheet(ClsTTRJyokyo& obTFmt, const ClsTTRTitle& obTitle, const QString& szPath,
                                std::int32_t eBaishuKbn, const QString& szChimoku, std::int32_t mode);
    void PrintChoseiAll(std::int32_t mode);
    void PrintChoseiSheet(ClsTTRJyokyo& obTFmt, const ClsTTRTitle& obTitle, std::int32_t eChoseiKbn,
                          const QString& szChimoku, std::int32_t mode);
    void PrintRuijiGaiyoSheet(std::int32_t mode);
    void PrintJitenShuseiAll(std::int32_t mode);
    void PrintJitenShuseiSheet(const ClsJitenShusei& obJitenShusei, const ClsTTRJyokyo& obTFmtJyokyo,
                               const ClsTTRTitle& obTitle, std::int32_t mode);
    // Report pages 8 and 10 of the whole card.
    void PrintKobetsuAll(std::int32_t mode);
    void PrintChiikiAll(std::int32_t mode);
    // The individual-factor survey sheets of the whole card, from the card folder szPath with
    // the card database handed in (the survey-date screen).
    void Print08(const QString& szPath, std::int32_t mode);
    // The individual-factor survey sheets of a loaded set (eKinrinRuiji 1 a neighbourhood's set,
    // 2 a similar region's).
    void Print08Single(const ClsYouinAll& obYouin, std::int32_t eKinrinRuiji, std::int32_t mode);
    // The area-factor survey sheets of a loaded set; a failure reaches the caller.
    void Print10(const ClsYouinAll& obYouin, std::int32_t mode);
    // The individual difference-criteria sheet of one region row (eKinrinRuiji 1 a neighbourhood,
    // 2 a similar region) and the area difference-criteria sheet of one neighbourhood.
    void Print09Single(const RecordBase& obTFmt, const RegionKind& eChiikiKbn, const QString& szHijunName, const QString& szYoutoName,
                       qint32 eKinrinRuiji, std::int32_t mode);
    void Print11Single(const ClsTTRJyokyo& obTFmt, std::int32_t mode);

    // Report pages 9 and 11: the whole card, or one region.
    void PrintKijunKobetsuAll(std::int32_t mode);
    void PrintKijunKobetsuSheet(const RecordBase& obTFmt, const RegionKind& eChiikiKbn, const QString& szHijunName,
                                const QString& szYoutoName, qint32 eKinrinRuiji, std::int32_t mode);
    void PrintKijunChiikiAll(std::int32_t mode);
    void PrintKijunChiikiSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode);
    // Report pages 12 to 14: every neighbourhood by symbol, or one. A neighbourhood without its
    // row gives no page. The cost sheets go on after a neighbourhood whose sheet fails; an error
    // of the income sheets ends the run.
    void PrintShuekiKanAll(std::int32_t mode);
    void PrintShuekiKanSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode);
    void PrintSekisanAll(std::int32_t mode);
    void PrintSekisanSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode);
    void PrintShuekiChokuAll(std::int32_t mode);
    void PrintShuekiChokuSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode);
    // The two pages of the direct income sheets, filled from the stored row through the run.
    void PrintShuekiChoku1(const RecordBase& row, ReportFields& page);
    void PrintShuekiChoku2(const RecordBase& row, ReportFields& page);

    // PageContext::ReadTitle.
    bool ReadTitle(ClsTTRTitle& obj) const { return m_ctx.ReadTitle(obj); }

    // The page being filled (the last one opened).
    std::unique_ptr<ReportPage>& CurrentForm() { return m_ctx.JobPage(); }

private:
    // The start of every whole-report run, then its steps: a page number, or 0 for the
    // neighbourhood groups of pages 8 to 11.
    void runOrder(std::span<const std::int32_t> order, std::int32_t mode);
    // A single-page member: the caller keeps its databases; the title row is read afresh.
    PageContext& single();
    // single(), its step the page and the neighbourhood printed (none: a similar region, which
    // the page names itself).
    void singleStep(std::int32_t page, const RecordBase* jyokyo);
    const ClsTTRTitle& singleTitle();

    PageContext m_ctx;
    std::array<bool, 14> m_enabled{};
};
