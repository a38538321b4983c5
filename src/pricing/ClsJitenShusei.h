#pragma once
// The time-correction model of one card: for every neighbourhood its row, the cases of its slots
// and of its similar regions' slots, the published, base and appraiser period tables with their
// prices and rates, the three chained totals with their formula texts, and from these the
// time-correction rate of every filled case slot.
//
// Members taking a neighbourhood record find the model's entry of the same F_CODE; an unknown
// neighbourhood or a position outside a list raises the out-of-range error (9), with no box.
#include "pricing/JitenRegion.h"
#include "pricing/JitenRitsu.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRTitle.h"

#include <QObject>

class ClsJitenShusei : public QObject {
    Q_OBJECT
public:
    ClsJitenShusei();
    ~ClsJitenShusei() override; // closes the card database, then the comparison database

    // Stores the card folder; opens Terrion.MDB and Hikaku.MDB there once.
    void DBPath(const QString& szPath);
    // Appends every neighbourhood of the card with its similar regions and cases, builds the
    // period tables and restores the stored period rows through the setters (raising their events).
    void LoadData();
    // As LoadData for the one neighbourhood of obTFmt's F_CODE: no other neighbourhood is read.
    void LoadNeighbourhood(const ClsTTRJyokyo& obTFmt);
    // Computes every filled slot's rate into the model's records; with bUpdateFlg also writes every
    // neighbourhood and similar-region row, all in one transaction: False (nothing written) when a
    // write fails or the card database is not open.
    bool SaveData(bool bUpdateFlg);
    // Computes the rates of the neighbourhood's filled slots and of its similar regions' into the
    // model's records only (nothing is written).
    void CalcRates(const ClsTTRJyokyo& obTFmt);
    // The neighbourhood's row as the model holds it.
    const ClsTTRJyokyo& JyokyoObj(const ClsTTRJyokyo& obTFmt) const;

    QString GetJitenShuseiBunsho(const QString& szJitenDate, const ClsTTRJyokyo& obTFmt);
    qint32 GetJitenShuseiHendoArrayCnt(const ClsTTRJyokyo& obTFmt);
    qint32 GetJitenShuseiHendoStartDate(qint32 lnIndex) const;
    qint32 GetJitenShuseiHendoEndDate(qint32 lnIndex) const;
    double GetJitenShuseiHendoRitsu(qint32 lnIndex) const;

    qint32 RuijiTreeCnt(const ClsTTRJyokyo& obTFmt) const;
    ClsTTRRuiji& RuijiObj(const ClsTTRJyokyo& obTFmt, qint32 lnRuijiIndex) const;
    qint32 HikakuCnt(const ClsTTRJyokyo& obTFmt, qint32 lnRuijiIndex) const;
    qint32 DataKbn(const ClsTTRJyokyo& obTFmt, qint32 lnRuijiIndex, qint32 lnHikakuIndex) const;
    ComparisonCaseRecord& HikakuDataObj(const ClsTTRJyokyo& obTFmt, qint32 lnRuijiIndex, qint32 lnHikakuIndex) const;
    qint32 KinrinHikakuCnt(const ClsTTRJyokyo& obTFmt) const;
    qint32 KinrinDataKbn(const ClsTTRJyokyo& obTFmt, qint32 lnHikakuIndex) const;
    ComparisonCaseRecord& KinrinHikakuDataObj(const ClsTTRJyokyo& obTFmt, qint32 lnHikakuIndex) const;

    // A setting of a region (adopted method, rates typed by hand, the appraiser periods' interval,
    // first row and last row), read through the code reader: one outside its set is its default.
    static qint32 Setting(const ClsTTRJyokyo& obTFmt, const QString& column);
    // What a page or screen says of each such setting read as its default, of the columns given
    // (all when none are); empty when all are read.
    static QStringList SettingNotes(const ClsTTRJyokyo& obTFmt, const QStringList& columns = {});
    // Whether an appraiser row of T_JITENSHUSEICALC was written under the interval jitenKbn; a
    // row whose interval is outside 0 and 1 is passed over.
    static bool RowOfInterval(const RecordBase& row, qint32 jitenKbn);

    // Settings: each takes its one column from obTFmt into the model's row.
    void JitenKbn(const ClsTTRJyokyo& obTFmt);
    void FirstRowKbn(const ClsTTRJyokyo& obTFmt);
    void LastRowKbn(const ClsTTRJyokyo& obTFmt);
    void SaiyoKbn(const ClsTTRJyokyo& obTFmt);

    QString StartYYMMKouji(const ClsTTRJyokyo& obTFmt, qint32 lnIndex) const;
    QString EndYYMMKouji(const ClsTTRJyokyo& obTFmt, qint32 lnIndex) const;
    QString StartYYMMKijun(const ClsTTRJyokyo& obTFmt, qint32 lnIndex) const;
    QString EndYYMMKijun(const ClsTTRJyokyo& obTFmt, qint32 lnIndex) const;
    // "" when lnIndex is 0 or beyond the count.
    QString StartYYMMKanteishi(const ClsTTRJyokyo& obTFmt, qint32 lnIndex) const;
    QString EndYYMMKanteishi(const ClsTTRJyokyo& obTFmt, qint32 lnIndex) const;
    // The card's price date "YYYYMMDD"; "" when the title holds none.
    QString KakakuJiten() const;
    qint32 KoujiCnt(const ClsTTRJyokyo& obTFmt) const;
    qint32 KijunCnt(const ClsTTRJyokyo& obTFmt) const;
    qint32 KanteishiCnt(const ClsTTRJyokyo& obTFmt) const;
    double KoujiTotalHendo(const ClsTTRJyokyo& obTFmt) const;
    double KijunTotalHendo(const ClsTTRJyokyo& obTFmt) const;
    double KanteishiTotalHendo(const ClsTTRJyokyo& obTFmt) const;
    QString KoujiBun(const ClsTTRJyokyo& obTFmt) const;
    QString KijunBun(const ClsTTRJyokyo& obTFmt) const;
    QString KanteishiBun(const ClsTTRJyokyo& obTFmt) const;

    // The value of the first period that starts on szDate (0 when none); the write forms store it
    // there (nothing when none), recompute and raise their events.
    double KoujiHendo(const ClsTTRJyokyo& obTFmt, const QString& szDate) const;
    void KoujiHendo(const ClsTTRJyokyo& obTFmt, const QString& szDate, double dHendo);
    double KijunHendo(const ClsTTRJyokyo& obTFmt, const QString& szDate) const;
    void KijunHendo(const ClsTTRJyokyo& obTFmt, const QString& szDate, double dHendo);
    double KoujiKakaku(const ClsTTRJyokyo& obTFmt, const QString& szDate) const;
    void KoujiKakaku(const ClsTTRJyokyo& obTFmt, const QString& szDate, double dKakaku);
    double KijunKakaku(const ClsTTRJyokyo& obTFmt, const QString& szDate) const;
    void KijunKakaku(const ClsTTRJyokyo& obTFmt, const QString& szDate, double dKakaku);
    double KanteishiHendoRitsu(const ClsTTRJyokyo& obTFmt, const QString& szDate) const;
    void KanteishiHendoRitsu(const ClsTTRJyokyo& obTFmt, const QString& szDate, double dHendoRitsu);

signals:
    void ChangeJitenKbn(const ClsTTRJyokyo& obTFmt);
    void ChangeFirstRowKbn(const ClsTTRJyokyo& obTFmt);
    void ChangeLastRowKbn(const ClsTTRJyokyo& obTFmt);
    void ChangeKoujiHendo(const ClsTTRJyokyo& obTFmt);
    void ChangeKijunHendo(const ClsTTRJyokyo& obTFmt);
    void ChangeKanteishiHendo(const ClsTTRJyokyo& obTFmt);
    void ChangeKoujiTotalHendo(const ClsTTRJyokyo& obTFmt);
    void ChangeKijunTotalHendo(const ClsTTRJyokyo& obTFmt);

private:
    struct Jyokyo; // JitenJyokyoData: one neighbourhood

    // Appends the neighbourhoods the condition (" WHERE …" or "") selects, as LoadData.
    void appendNeighbourhoods(const QString& where, const QList<Variant>& params);
    Jyokyo& FindJyokyo(const ClsTTRJyokyo& obTFmt) const;
    QString GetOldestJiten(const Jyokyo& e) const;
    // The period tables of the entries from index first on.
    void MakeKikanTable(std::size_t first);
    void MakeKanteishiKikan(Jyokyo& e);
    void CalcKoujiTotal(Jyokyo& e, const ClsTTRJyokyo& obTFmt);
    void CalcKijunTotal(Jyokyo& e, const ClsTTRJyokyo& obTFmt);
    void CalcKanteishiTotal(Jyokyo& e, const ClsTTRJyokyo& obTFmt);
    // The neighbourhood's entry, the value stored into the first period of its table that starts
    // on the date (nothing when none does).
    Jyokyo& StoreOn(const ClsTTRJyokyo& obTFmt, JitenKikanTable JitenTables::*table, const QString& szDate,
                    double JitenKikan::*member, double value);
    JitenRitsu CalcJitenRitsu(const QString& szDate, const Jyokyo& e);
    void SaveJitenRitsu(bool bUpdateFlg);
    // One neighbourhood's part of SaveJitenRitsu.
    void storeRates(Jyokyo& e, bool bUpdateFlg);
    void LoadStoredRows(Jyokyo& e);

    QString m_path;
    dao::DatabasePtr m_terrion;
    dao::DatabasePtr m_hikaku;
    ClsTTRTitle m_title;
    std::vector<std::unique_ptr<Jyokyo>> m_jyokyo;
    JitenKikanTable m_hendoArray;
    QString m_lastBunsho;
};
