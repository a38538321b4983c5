#pragma once
// The report builder: the one object through which a screen prints report pages. It holds the
// card's databases (handed in or opened from the card folder), the page switches, the card's
// title row and time correction, and the page being filled. A screen creates one per print run,
// prints, ends the job (MduPrint::EndPrintJob) and drops it.
#include "platform/database/Dao.h"
#include "platform/report/ReportPage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class ClsJitenShusei;
class ClsTTRJyokyo;
class ClsTTRTitle;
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

    // Single-page members: the caller keeps its databases.
    void Print01(std::int32_t mode); // cover
    void Print02(std::int32_t mode); // standard-land price report with the card's price date
    // The income and cost sheets of one neighbourhood; an error reaches the caller.
    void Print12(const ClsTTRJyokyo& obTFmt, std::int32_t mode); // indirect income
    void Print13(const ClsTTRJyokyo& obTFmt, std::int32_t mode); // cost
    void Print14(const ClsTTRJyokyo& obTFmt, std::int32_t mode); // direct income, two pages

    // Report pages 1 and 2, also run by the whole-report runs.
    void PrintHyoshi(std::int32_t mode);
    void PrintHyojunChosho(const ClsTTRTitle& title, std::int32_t mode);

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
    // Hands every neighbourhood's stored period rows to the time correction.
    void LoadJitenShuseiRates();
    // Calls sheet with every neighbourhood of the card by symbol.
    void forEachNeighbourhood(const std::function<void(const ClsTTRJyokyo&)>& sheet);

    QString m_path;
    dao::DatabasePtr m_terrion;
    dao::DatabasePtr m_hikaku;
    dao::DatabasePtr m_mst;
    dao::DatabasePtr m_hijun;
    std::array<bool, 14> m_enabled{};
    bool m_ownedByCaller = false;
    std::unique_ptr<ClsTTRTitle> m_titleRec;
    std::unique_ptr<ClsJitenShusei> m_jitenShusei;
};
