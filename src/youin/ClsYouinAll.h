#pragma once
#include "hijun/ClsHijun.h"
#include "hijun/ClsKomokuData.h"
#include "hijun/HijunAdoption.h"
#include "hijun/HijunItemKey.h"
#include "platform/database/Dao.h"
#include "records/FactorRowRecord.h"
#include "records/RegionKind.h"
#include "youin/YouinTbl.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <exception>
#include <memory>
#include <vector>

class ClsTHijunMain;

// The factor data of one top record and of every record compared with it. In tree mode entry 1
// is a neighbourhood or similar region of the card database and the further entries are its
// subject lands, similar regions or the comparison cases of its slots (SanteiKbn); in
// single-case mode one comparison case is the only entry. Ranks become computed differences
// through the card's comparison tables, differences combine per condition and in total, and
// subject lands get their corrected prices. Loading reads everything at once, saving writes
// everything back; in between every change lives in memory.
//
// ChangeData and ChangeRank are raised synchronously, before the member that caused them returns.
class ClsYouinAll : public QObject {
    Q_OBJECT

public:
    explicit ClsYouinAll(QObject* parent = nullptr);
    ~ClsYouinAll() override;

    // Builds the entries of the top record (a copy is kept; the caller's object is only read).
    // Engine errors reach the caller with the entries built so far.
    void LoadData(RecordBase& obTFmt);
    // Writes every entry's factor rows, totals and record copy back in one transaction over the
    // card and case files, committed as one after every entry was written: a failure, or a crash
    // at any point, leaves the stored data of both files as it was or both saved. A save of one
    // file nests in a transaction open on it; one of both files needs both free of transactions.
    void SaveData();
    // Derives the rank of one row from its data and the comparison table.
    void DataLinkRank(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);
    // Reads the cached comparison-table item of the key again; nothing when it is not cached.
    void HijunReload(ClsTHijunMain& obTFmt);

    // The comparison-table items of the loaded region: entry 1's factor kind, region kind, use,
    // side and symbol with the adopted table's name; no condition or item.
    HijunItemKey HijunRegion() const;
    // The side and symbol of that region ("類似地域R1").
    QString HijunRegionName() const;
    // How the adopted table stands for the region; a table that cannot be read counts as gone.
    HijunAdoption::Holding HijunHolding() const;
    // A factor row whose difference the adopted table cannot give: a table row with entry 1's
    // rank set, compared with at least one entry, while the table holds no item for it under
    // this region (no table adopted, the table gone or without the region's items).
    struct HijunGap {
        QString JyokenName;
        QString KomokuName;
        QString Name() const { return JyokenName + QStringLiteral("：") + KomokuName; }
    };
    bool IsHijunGap(const QString& szJyokenName, const QString& szKomokuName) const;
    // Whether the entry's difference of the factor rests on such a row: the row is a gap and the
    // entry is compared on it (its rank is set); an entry without a rank there does not.
    bool IsHijunGapOf(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const;
    // Every such row, one per key, in row order.
    QList<HijunGap> HijunGaps() const;
    // Why the rows are gaps, naming the table and the region.
    QString HijunGapReason() const;
    // The decided differences and prices shown without a figure because they rest on a stored
    // difference or price without one, as "<entry>の<value>", in entry and row order (entry 1: its
    // rows alone), then the area mode's case average as "取引事例中庸値".
    QStringList NoFigureNames() const;
    // Every gap as one line: why (the table and the region), the factor kind and the factor; or
    // one line saying that the region's tables cannot be read (HijunUnreadableLine). With
    // `totals`, one more line naming the rates a gap leaves without a figure by their captions on
    // the survey sheets: "街路条件、画地条件の格差率及び総合格差率".
    QStringList HijunGapLines(bool totals = false) const;
    // Whether a rate is summed over a gap: the condition's, or with "" any condition's (the overall
    // rate); of one entry, over a gap that entry rests on (IsHijunGapOf), given its index.
    bool HasHijunGapIn(const QString& szJyokenName, qint32 lnTBLIndex = 0) const;
    // Whether any difference of the entry rests on a gap (its case's figures rest on it).
    bool RestsOnHijunGap(qint32 lnTBLIndex) const { return HasHijunGapIn(QString(), lnTBLIndex); }
    // The line naming why one figure of the entry is left without one, as HijunGapLines words it:
    // the difference of the item (komoku given), the condition's rate (komoku ""), the overall
    // rate (both ""); "" where that figure rests on no gap.
    QString HijunGapLineOf(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const;
    // Whether that figure has none though it rests on no gap: it rests on a decided difference
    // stored without a figure.
    bool HasNoFigureOf(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const;
    // The case slot (1 to 12) of the top record the entry's case was loaded from; 0 for another entry.
    qint32 SlotNo(qint32 lnTBLIndex) const;
    // The line of a region whose tables cannot be read for the factor kind.
    static QString HijunUnreadableLine(const QString& regionName, qint32 youinKbn, const std::exception& error);
    // The case slots of the region the last load found no case for: the slot's first column, the
    // case number it names and whether the slot's date was read from bytes that are not UTF-8.
    struct MissingCase {
        QString Slot;
        QString Number;
        bool DateUnreadable = false;
        QStringList NumberUnread; // the parts of the number that are no whole number, named
    };
    const QList<MissingCase>& MissingCases() const { return m_missingCases; }

    // Configuration.
    // A tree over the card: the folder's comparison tables and cases, the card database, the
    // factor and calculation kinds; the stored differences are read, not computed again.
    void PrepareTree(const QString& folder, dao::DatabasePtr card, qint32 youinKbn, qint32 santeiKbn);
    void DBPath(const QString& szPath);
    // The folder's comparison-table and case databases DBPath opened (null where an open failed):
    // another set over the same folder takes them before its DBPath instead of opening them again.
    struct FolderDatabases {
        dao::DatabasePtr hijun;
        dao::DatabasePtr hikaku;
    };
    FolderDatabases Databases() const { return {m_hijunDB, m_hikakuDB}; }
    void Databases(const FolderDatabases& databases);
    // Stores the table chosen for the region into entry 1's record: F_HYOJUN_HIJUN_NAME for
    // individual factors, F_CHIIKI_HIJUN_NAME for area factors; the next SaveData writes it.
    void HijunName(const QString& szHijunName);
    // The table the loaded region adopts for the factor kind (HijunAdoption::AdoptedName, taken
    // when the region loads): the one its record names, else the default table; "" for none.
    QString HijunName() const { return m_hijunName; }
    void DBObj(dao::DatabasePtr obDB) { m_db = std::move(obDB); }
    void LoadHijunCalc(bool bLoadHijunCalc) { m_loadHijunCalc = bLoadHijunCalc; }
    void HyojunHikakuKbn(qint32 value) { m_hyojunHikakuKbn = value; }
    void SanteiKbn(qint32 value) { m_santeiKbn = value; }
    void HikakuKbn(qint32 value) { m_hikakuKbn = value; }
    void YouinKbn(qint32 value) { m_youinKbn = value; }
    qint32 YouinKbn() const { return m_youinKbn; }
    void ChiikiKbn(qint32 value) { setChiikiKbn(RegionKind(value)); }
    // The region kind as stored: its Key, -1 where it holds none.
    void ChiikiKbn(const StoredCell& stored) { setChiikiKbn(RegionKind(stored)); }
    qint32 ChiikiKbn() const { return m_chiikiKbn; }
    // The region kind with the words a note uses for it.
    const RegionKind& ChiikiKbnRead() const { return m_chiikiRead; }
    void Tree(bool bTree) { m_tree = bTree; }
    bool Tree() const { return m_tree; }

    // Entries.
    qint32 TreeCnt() const { return qint32(m_tbls.size()); }
    QString YoutoName() const;
    qint32 TreeIndex(qint32 lnCode) const;
    qint32 TopCode() const;
    RecordBase* DataObj(qint32 lnTBLIndex) const;
    qint32 DataKbn(qint32 lnTBLIndex) const;
    qint32 HojyoColFromIndex(qint32 lnTBLIndex) const;
    qint32 DataColFromIndex(qint32 lnTBLIndex) const;
    qint32 UnitColFromIndex(qint32 lnTBLIndex) const;
    qint32 RankColFromIndex(qint32 lnTBLIndex) const;
    qint32 ShuseiKakusaColFromIndex(qint32 lnTBLIndex) const;
    qint32 CalcKakusaColFromIndex(qint32 lnTBLIndex) const;
    QString JyokenCntFromIndex(qint32 lnTBLIndex) const;
    QString JyokenNameFromIndex(qint32 lnTBLIndex, qint32 lnIndex) const;
    QString DataKbnStringFromIndex(qint32 lnTBLIndex) const;
    QString FugouStringFromIndex(qint32 lnTBLIndex) const;
    QString PrintFugouFromIndex(qint32 lnTBLIndex) const;

    // Rows by entry and key.
    QString DataValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const;
    void DataValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName, const QString& szData);
    QString RankValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const;
    void RankValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName, const QString& szData);
    double ShuseiKakusa(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const;
    void ShuseiKakusa(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName, double dData);
    double CalcKakusa(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const;
    void CalcKakusa(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName, double dData);
    // The difference as text; "" where the adopted table cannot give it (IsHijunGapOf).
    QString ShuseiKakusaString(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const;
    // A condition's rate and the overall rate as text; "" where they sum a difference of the
    // entry that has none (HasHijunGapIn of the entry).
    QString JyokenShuseiKakusaString(qint32 lnTreeIndex, const QString& szJyokenName) const;
    QString TotalShuseiKakusaString(qint32 lnTreeIndex) const;

    // Copies the data of the entry's individual factors into its area factors by the pairs of
    // the region kind, through DataValue (links and ranks follow); an empty individual value
    // copies nothing. Answers every pair with data, as area key and text, in copy order.
    struct CopiedData {
        QString JyokenName;
        QString KomokuName;
        QString DataValue;
    };
    QList<CopiedData> CopyKobetsuToChiiki(qint32 lnTBLIndex);

    // Totals by entry.
    double TotalShuseiKakusaFromTreeIndex(qint32 lnTreeIndex) const;
    double TotalKetaFromTreeIndex(qint32 lnTreeIndex) const;
    // Why the entry's stored settings were read as their defaults (ClsHijunSettei::SettingsNotes).
    QStringList SettingsNotesFromTreeIndex(qint32 lnTreeIndex) const;
    double JyokenShuseiKakusaFromTreeIndex(qint32 lnTreeIndex, qint32 lnIndex) const;

    // By a grid column of an entry.
    qint32 TBLIndex(qint32 lnCol) const;
    bool CheckDataCol(qint32 lnCol) const;
    bool CheckRankCol(qint32 lnCol) const;
    bool CheckShuseiKakusaCol(qint32 lnCol) const;
    bool CheckCalcKakusaCol(qint32 lnCol) const;
    QString DataKbnStringFromCol(qint32 lnCol) const;
    QString Fugou(qint32 lnCol) const;
    double JyokenShuseiKakusa(qint32 lnCol, const QString& szJyokenName) const;
    double JyokenCalcKakusa(qint32 lnCol, const QString& szJyokenName) const;
    double TotalShuseiKakusa(qint32 lnCol) const;
    double TotalCalcKakusa(qint32 lnCol) const;

    // Prices.
    double ShuseiKakaku(qint32 lnTreeIndex) const;
    double ChiikiHikakuKingaku(qint32 lnTBLIndex) const;
    double ChiikiJireiAveKakaku() const;

signals:
    void ChangeData(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);
    void ChangeRank(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);

private:
    friend class YouinGrid; // the factor grid, which lays out and edits this object's rows

    // Loading.
    // The factor-row table of an entry kind and factor kind; nullptr when the kind has none.
    static std::unique_ptr<FactorRowRecord> factorRowOf(qint32 dataKbn, qint32 youinKbn);
    void buildRowTemplates(const QString& youtoName);
    // Takes the table the loaded region adopts.
    void adoptHijun();
    // A new last entry with the template rows, its grid columns and the settings of entry 1's group.
    YouinTbl& addTbl(qint32 dataKbn, std::unique_ptr<RecordBase> record, const QString& youtoName);
    enum class Read { Full, DataOnly };
    void readStoredRows(YouinTbl& tbl, dao::Database& db, Read read, qint32 youinKbn, bool menDaiConversion);
    void calcAllJyoken(qint32 lnTBLIndex);
    void loadTaishoEntries();
    void loadRuijiEntries();
    void loadJireiEntries();

    // Saving.
    void saveRows(YouinTbl& tbl, dao::Database& db);
    void writeSlotTotals(RecordBase& top) const;

    // Differences and totals.
    // The computed differences of a row of entry 1 (in every compared entry) or of a compared
    // entry; with Totals::Now each entry's condition totals and prices follow at once.
    enum class Totals { Now, Later };
    void CalcHijunKakusa(qint32 lnTBLIndex, qint32 lnRow, Totals totals = Totals::Now);
    void storeKakusa(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName, double dData,
                     bool bCalc);
    // Stores a difference, rounded by its condition's setting, into row lnRow of the entry.
    void setKakusa(qint32 lnTBLIndex, qint32 lnRow, double dData, bool bCalc);
    void CalcJyokenKakusa(qint32 lnTBLIndex, const QString& szJyokenName, qint32 lnRow);
    // The comparison-table item key of a row: entry 1's table, use and symbol with the row's names.
    void hijunKey(ClsTHijunMain& key, const QString& szJyokenName, const QString& szKomokuName) const;
    qint32 SeekHijun(const ClsTHijunMain& obTFmt) const;
    // The cached item of a row; with bLoad an item not cached yet is read and kept when found.
    ClsHijun* cachedHijun(const QString& szJyokenName, const QString& szKomokuName, bool bLoad) const;
    // Whether entry 1's row of a key is a gap (IsHijunGap, the row already found).
    bool isHijunGapRow(const YouinRow& r) const;
    // HijunGaps of the condition; "" every condition's.
    QList<HijunGap> hijunGapsOf(const QString& szJyokenName) const;
    // Whether the entry is compared on the row (its rank set); entry 1 always is.
    bool comparedOn(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const;

    // Ranks and linked items.
    void SetLinkData(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);
    void SetRankFromData(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName);
    void storeLinked(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName, double dValue,
                     qint32 place);
    double dataNumber(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const;

    // The non-blank condition values of the row's item in the card's comparison table of entry 1
    // (any table in a calculation kind other than 1 to 4), in row order. Engine errors reach the caller.
    QStringList HijunValueList(const QString& szJyokenName, const QString& szKomokuName) const;

    // Copy into area factors: the data of the entry's individual row; "" when there is none.
    QString GetKobetsuData(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const;

    // Lookup.
    // A field of the entry's row of the key; empty or 0 when there is none.
    template <typename T>
    T rowField(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName, T YouinRow::*field) const;
    YouinTbl* tbl(qint32 lnTBLIndex) const;
    QVector<YouinRow>* rows(YouinTbl& tbl, qint32 youinKbn = 0) const;
    ClsHijunSettei* settei(YouinTbl& tbl) const;
    // The current settings group of an entry; nullptr for no entry or another factor kind.
    const ClsHijunSettei* setteiAt(qint32 lnTBLIndex) const;
    // The 1-based row of the key in every entry's list of the factor kind (0: YouinKbn); 0 for none.
    qint32 FindRow(const QString& szJyokenName, const QString& szKomokuName, qint32 youinKbn = 0) const;
    // FindRow trying row `next` first: stored rows come in the list's order.
    qint32 storedRow(const QString& szJyokenName, const QString& szKomokuName, qint32 youinKbn, qint32 next) const;
    YouinRow* row(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const;
    QString kakusaText(qint32 lnTreeIndex, double dValue) const;
    void setChiikiKbn(const RegionKind& kind)
    {
        m_chiikiKbn = kind.code;
        m_chiikiRead = kind;
    }

    bool m_tree = false;
    qint32 m_youinKbn = 0;
    qint32 m_santeiKbn = 0;
    qint32 m_hyojunHikakuKbn = 0;
    qint32 m_hikakuKbn = 0;
    qint32 m_chiikiKbn = 0;
    RegionKind m_chiikiRead{0};
    bool m_loadHijunCalc = true;
    dao::DatabasePtr m_db;
    dao::DatabasePtr m_hijunDB;
    dao::DatabasePtr m_hikakuDB;
    std::vector<std::unique_ptr<YouinTbl>> m_tbls;
    QList<MissingCase> m_missingCases;
    QString m_hijunName; // the table the loaded region adopts
    mutable ClsKomokuData m_komokuData;
    // The items read, each with its key as the item holds it.
    struct CachedHijun {
        HijunItemKey key;
        std::unique_ptr<ClsHijun> item;
    };
    mutable std::vector<CachedHijun> m_hijunCache;
    // Items of the load's rows read together before the load's pass takes each of them into the
    // cache; empty outside that pass.
    mutable std::map<ClsHijun::Names, std::unique_ptr<ClsHijun>> m_hijunRead;
    void readHijunOfRows();

    // The row lists every entry starts from, for one region kind and use name, with the first
    // row of each key and each row's condition as a number.
    struct RowTemplate {
        qint32 chiikiKbn = -1;
        QString youtoName;
        QVector<YouinRow> rows[2];
        QHash<std::pair<QString, QString>, qint32> index[2]; // key -> 1-based first row
        QVector<qint32> firstRow[2];                          // per row: the first row of its key
        QStringList jyokenNames[2];                           // the conditions in order of first use
        QVector<qint32> jyokenNo[2];                          // per row: 1-based in jyokenNames
    } m_template;
};
