#pragma once
#include "hijun/KomokuCatalogue.h"

// The built-in catalogue of comparison-table items, read through a cursor: a current group
// (region kind, use name, factor kind) and a current item within it. Every object has its own
// cursor over the one shared catalogue. No member raises an error: a missing group, item or
// index gives the member's fallback (0, "", False; 2 for Keta6Kaitei, 1 for CalcKbn6Kaitei).
class ClsKomokuData {
public:
    ClsKomokuData();

    // Makes the group current; leaves the item cursor as it is. False (no group) when none matches.
    bool SeekJyokenKomoku(qint32 eChiikiKbn, const QString& szYoutoName, qint32 eYouinKbn);
    // Makes the group current and the item of that condition and name within it. False when
    // either is missing; a missing item leaves the group current with no item.
    bool SeekYouinData(qint32 eChiikiKbn, const QString& szYoutoName, qint32 eYouinKbn,
                       const QString& szJyokenName, const QString& szKomokuName);

    qint32 KomokuCnt() const;
    qint32 RankCnt() const;
    qint32 JyokenTitleCnt() const;
    bool GetRankEnable() const;
    bool SearchTop() const;

    // Item lnIndex of the current group, whatever the item cursor.
    QString JyokenName(qint32 lnIndex) const;
    QString KomokuName(qint32 lnIndex) const;
    QString RankString(qint32 lnIndex) const;

    // The current item.
    QString Rank(qint32 lnIndex) const;
    qint16 Keta6Kaitei(qint32 lnIndex) const;     // by use number
    qint16 CalcKbn6Kaitei(qint32 lnIndex) const;  // by use number
    double HijunKakusa6Kaitei(qint32 eChiikiKbn, qint32 lnCol, qint32 lnRow) const;
    QString JyokenTitleString() const;
    QString JyokenTitle(qint32 lnIndex) const;
    QString DataType(qint32 lnIndex) const;
    qint16 DataLength(qint32 lnIndex) const;
    qint16 Places(qint32 lnIndex) const;
    QString Max(qint32 lnIndex) const;
    QString Min(qint32 lnIndex) const;
    QString Combo(qint32 lnIndex) const;
    bool Enable(qint32 lnIndex, qint32 lnRow) const; // condition column lnIndex of rank lnRow

private:
    const KomokuGroup* currentGroup() const;
    const KomokuItem* groupItem(qint32 lnIndex) const;
    const KomokuItem* currentItem() const;
    const KomokuColumn* column(qint32 lnIndex) const;
    qint32 findGroup(qint32 eChiikiKbn, const QString& szYoutoName, qint32 eYouinKbn) const;

    const QVector<KomokuGroup>* m_groups; // the shared catalogue
    qint32 m_group = 0; // 1-based; 0 for none
    qint32 m_item = 0;  // 1-based within the current group; 0 for none
};
