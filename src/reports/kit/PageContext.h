#pragma once
// What a report page, survey sheet or criteria sheet takes: the card's databases and folder, its
// title row and time correction, the print titles, the print run (its job, step and notes) and
// where pages go. The builder owns one per run, and the context owns its run; tests make one with
// a card or without and record the pages.
#include "platform/database/Dao.h"
#include "records/StoredCell.h"
#include "records/TableRows.h"
#include "reports/kit/PageSink.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class ClsJitenShusei;
class ClsTTRJyokyo;
class ClsTTRTitle;
class ClsYouinAll;
class RecordBase;
class ReportRun;

// The rows a neighbourhood owns (F_JYOKYO_CODE its code); none where its code is no whole number.
ColumnValues OwnedBy(const RecordBase& jyokyo);

class PageContext {
public:
    PageContext();
    // Databases handed in by a single-page caller are dropped; otherwise the four are closed with
    // counted closes, in the order card, cases, masters, comparison tables.
    ~PageContext();
    PageContext(const PageContext&) = delete;
    PageContext& operator=(const PageContext&) = delete;

    // Keeps the folder and opens, shared and with their messages, Terrion.MDB, Hikaku.MDB,
    // Mst.MDB and Hijun.MDB there, each only while its member is unset.
    void OpenFolder(const QString& folder);
    const QString& Folder() const { return m_folder; }
    void SetFolder(const QString& folder) { m_folder = folder; }
    // The card, cases, masters and comparison-table databases: 0 to 3.
    enum Db { Card, Cases, Masters, Tables };
    dao::DatabasePtr& Database(Db which) { return m_dbs[which]; }
    const dao::DatabasePtr& Database(Db which) const { return m_dbs[which]; }
    // The caller keeps its databases (a single-page member).
    void KeepCallersDatabases() { m_ownedByCaller = true; }
    bool CallerKeepsDatabases() const { return m_ownedByCaller; }
    // The card database the pages read; VbError 91 while none is set.
    dao::Database& CardDb() const;
    bool HasCard() const { return m_dbs[Card] != nullptr; }

    // The card's title row (F_CODE 1) into a fresh obj; without one (or without the card
    // database) obj keeps an empty price date and the answer is False.
    bool ReadTitle(ClsTTRTitle& obj) const;
    // The print-title override of a page label ("地域名", "用途", "最寄り駅名タイトル１") from the
    // card's title row, read afresh; "" when its switch is not 1, for another key or without a row.
    QString PrintTitle(const QString& key) const;
    // PrintTitle as a function, for the sheets.
    std::function<QString(const QString&)> PrintTitles() const
    {
        return [this](const QString& key) { return PrintTitle(key); };
    }
    // A column of the card's title row; as a new row holds it without a row.
    StoredCell TitleColumn(const QString& name) const;
    // The title row and time correction a whole-report run reads once.
    ClsTTRTitle& Title() { return *m_title; }
    ClsJitenShusei& JitenShusei() { return *m_jitenShusei; }
    // Points the time correction at the folder, loads it and hands it every neighbourhood's stored
    // period rows.
    void LoadJitenShusei(const QString& folder);

    // The print run of this context: its job, which the pages open and output, and the step and
    // notes they write into.
    ReportRun& Run() const { return *m_run; }
    // The run's notes (ReportRun): a value printed blank, which the field written next takes; a
    // factor whose difference was not computed; what the card keeps from printing, as one line
    // or at the run's place (within a region inside the step's, the field and why).
    void NoteBlankValue(const QString& reason) const;
    void NoteHijunGap(const QString& line) const;
    void NoteLeftOut(const QString& line) const;
    void NoteLeftOut(const QString& within, const QString& field, const QString& why) const;

    // The page the run prints now, told to the run with each region: a neighbourhood, or any
    // region by its label ("類似地域 B").
    void Step(const QString& page);
    void ReportRegion(const RecordBase& jyokyo) const;
    void ReportRegion(const QString& region) const;
    // Every neighbourhood of the card by symbol, each told to the watcher first.
    void ForEachNeighbourhood(const std::function<void(ClsTTRJyokyo&)>& each) const;
    // A factor set of the card prepared for printing (factor kind, valuation kind), reading its
    // comparison tables in the folder (the card's when none is given).
    void PrepareFactors(ClsYouinAll& set, qint32 youinKbn, qint32 santeiKbn, const QString& folder = QString()) const;

    // Where pages go: the print job in the mode, or the sink set (a test's recording pages).
    PageSink& Pages(std::int32_t mode);
    void SetPages(PageSink* sink) { m_sink = sink; }
    // Opens the template as the next page; one that cannot be used stops the run, named.
    ReportFields& OpenPage(const QString& templateName, std::int32_t mode);
    // The page opened last, and its output.
    ReportFields* Page() const { return m_page; }
    void OutputPage(std::int32_t mode) { Pages(mode).output(); }
    // The page of the job opened last (the builder's page being filled); null in a recording.
    std::unique_ptr<ReportPage>& JobPage() { return m_jobPages.page(); }

private:
    QString m_folder;
    std::array<dao::DatabasePtr, 4> m_dbs;
    std::array<bool, 4> m_opened{}; // opened here, not handed in: closed whoever else printed
    bool m_ownedByCaller = false;
    QString m_step;
    std::unique_ptr<ClsTTRTitle> m_title;
    std::unique_ptr<ClsJitenShusei> m_jitenShusei;
    std::unique_ptr<ReportRun> m_run; // before the pages of its job
    JobPages m_jobPages;
    PageSink* m_sink = nullptr;
    ReportFields* m_page = nullptr;
};
