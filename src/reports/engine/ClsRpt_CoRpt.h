#pragma once
// The report builder: the one object through which a screen prints report pages. It holds the
// card's databases (handed in or opened from the card folder), the page switches, the card's
// title row and time correction, and the page being filled. A screen creates one per print run,
// prints, ends the job (MduPrint::EndPrintJob) and drops it.
#include "platform/database/Dao.h"
#include "widgets/report/ReportPage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class ClsJitenShusei;
class ClsTTRJyokyo;
class ClsTTRTitle;
class ClsYouinAll;
namespace KijunFrame {
struct Context;
}
namespace KobetsuFrame {
struct Context;
}
namespace KobetsuPages {
class Lookup;
}
class RecordBase;
class ReportFields;

class ClsRpt_CoRpt {
public:
    ClsRpt_CoRpt();
    // Databases handed in by a single-page member's caller are dropped; otherwise the four are
    // closed with counted closes, in the order card, cases, masters, comparison tables.
    ~ClsRpt_CoRpt();
    ClsRpt_CoRpt(const ClsRpt_CoRpt&) = delete;
    ClsRpt_CoRpt& operator=(const ClsRpt_CoRpt&) = delete;

    // Keeps the folder and opens, shared and with their messages, Terrion.MDB, Hikaku.MDB,
    // Mst.MDB and Hijun.MDB there, each only while its member is unset.
    void DBPath(const QString& szPath);
    QString DBPath() const { return m_path; }
    void DBTerrion(dao::DatabasePtr db) { m_terrion = std::move(db); }
    void DBHikaku(dao::DatabasePtr db) { m_hikaku = std::move(db); }
    void DBMst(dao::DatabasePtr db) { m_mst = std::move(db); }
    void DBHijun(dao::DatabasePtr db) { m_hijun = std::move(db); }
    dao::Database* DBTerrion() const { return m_terrion.get(); }
    const dao::DatabasePtr& DBTerrionPtr() const { return m_terrion; }
    dao::Database* DBHikaku() const { return m_hikaku.get(); }
    dao::Database* DBMst() const { return m_mst.get(); }
    dao::Database* DBHijun() const { return m_hijun.get(); }
    bool DBOwnedByCaller() const { return m_ownedByCaller; }
    // The card database the pages read; VbError 91 while none is set.
    dao::Database& Terrion() const;

    // Report pages 1 to 14; another index raises the out-of-range error.
    void PrintEnable(std::int32_t lnIndex, bool bEnabled);
    bool PrintEnable(std::int32_t lnIndex) const;

    // Points the time correction at the card folder, loads it and hands it the stored rates.
    void CreateJitenShuseiObj(const QString& szPath);
    ClsJitenShusei& JitenShusei() { return *m_jitenShusei; }
    ClsTTRTitle& TitleRec() { return *m_titleRec; }

    // The print-title override of a page label ("地域名", "用途", "最寄り駅名タイトル１") from the
    // card's title row, read afresh; "" when its switch is not 1, for another key or without a row.
    QString GetPrintTitle(const QString& key) const;
    // A column of the card's title row; the empty text without a row.
    Variant GetTitleColumn(const QString& name) const;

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
    // Tells the run's watcher (MduPrint::ReportStep) the neighbourhood now printed.
    void ReportRegion(const RecordBase& jyokyo) const;

    // Single-page members: the caller keeps its databases.
    void Print01(std::int32_t mode); // cover
    void Print02(std::int32_t mode); // standard-land price report with the card's price date
    // The income and cost sheets of one neighbourhood; an error reaches the caller.
    void Print12(const ClsTTRJyokyo& obTFmt, std::int32_t mode); // indirect income
    void Print13(const ClsTTRJyokyo& obTFmt, std::int32_t mode); // cost
    void Print14(const ClsTTRJyokyo& obTFmt, std::int32_t mode); // direct income, two pages

    // The comparison-price sheet of the neighbourhood into the caller's opened page; the last
    // page stays open in crfrm for the caller to output.
    void Print03(const ClsTTRJyokyo& obTFmt, std::unique_ptr<ReportPage>& crfrm, std::int32_t mode);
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
    void PrintHijunKakakuSheet(std::unique_ptr<ReportPage>& page, const ClsTTRJyokyo& obTFmt, const ClsTTRTitle& obTitle,
                               std::int32_t mode);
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
    void Print09Single(const RecordBase& obTFmt, qint32 eChiikiKbn, const QString& szHijunName, const QString& szYoutoName,
                       qint32 eKinrinRuiji, std::int32_t mode);
    void Print11Single(const ClsTTRJyokyo& obTFmt, std::int32_t mode);

    // Report pages 9 and 11: the whole card, or one region.
    void PrintKijunKobetsuAll(std::int32_t mode);
    void PrintKijunKobetsuSheet(const RecordBase& obTFmt, qint32 eChiikiKbn, const QString& szHijunName,
                                const QString& szYoutoName, qint32 eKinrinRuiji, std::int32_t mode);
    void PrintKijunChiikiAll(std::int32_t mode);
    void PrintKijunChiikiSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode);
    // What the criteria sheets ask of the builder.
    KijunFrame::Context KijunContext();

    // What the individual-factor sheets ask of the builder: print titles and the survey row of
    // a page, from the survey rows and page list read at the first lookup.
    KobetsuFrame::Context KobetsuContext();

    // Report pages 12 to 14: every neighbourhood by symbol, or one. A neighbourhood without its
    // row gives no page. The cost sheets go on after a neighbourhood whose sheet fails; an error
    // of the income sheets ends the run.
    void PrintShuekiKanAll(std::int32_t mode);
    void PrintShuekiKanSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode);
    void PrintSekisanAll(std::int32_t mode);
    void PrintSekisanSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode);
    void PrintShuekiChokuAll(std::int32_t mode);
    void PrintShuekiChokuSheet(const ClsTTRJyokyo& obTFmt, std::int32_t mode);
    // The two pages of the direct income sheets, filled from the stored row.
    static void PrintShuekiChoku1(const RecordBase& row, ReportFields& page);
    static void PrintShuekiChoku2(const RecordBase& row, ReportFields& page);

    // The card's title row (F_CODE 1) into a fresh obj; without one (or without the card
    // database) obj keeps an empty price date and the answer is False.
    bool ReadTitle(ClsTTRTitle& obj) const;

    // The page being filled.
    std::unique_ptr<ReportPage> CurrentForm;

private:
    // Runs the page for every neighbourhood of the card by symbol.
    void ForEachJyokyo(const std::function<void(ClsTTRJyokyo&)>& page);
    // Hands every neighbourhood's stored period rows to the time correction.
    void LoadJitenShuseiRates();
    // Calls sheet with every neighbourhood of the card by symbol.
    void forEachNeighbourhood(const std::function<void(const ClsTTRJyokyo&)>& sheet);
    // The start of every whole-report run, then its steps: a page number, or 0 for the
    // neighbourhood groups of pages 8 to 11.
    void runOrder(std::span<const std::int32_t> order, std::int32_t mode);

    QString m_path;
    // The databases DBPath opened (not handed in): closed by the builder whoever else printed.
    std::array<bool, 4> m_opened{};
    QString m_step; // the page a whole-report run prints
    dao::DatabasePtr m_terrion;
    dao::DatabasePtr m_hikaku;
    dao::DatabasePtr m_mst;
    dao::DatabasePtr m_hijun;
    std::array<bool, 14> m_enabled{};
    bool m_ownedByCaller = false;
    std::unique_ptr<ClsTTRTitle> m_titleRec;
    std::unique_ptr<ClsJitenShusei> m_jitenShusei;
    std::unique_ptr<KobetsuPages::Lookup> m_kobetsuSettei;
};
