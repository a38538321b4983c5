#pragma once
#include "platform/database/Dao.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The calculation settings of one settings group (factor kind, region kind, use) with the running
// differences of its conditions and the two group totals (decided and computed). The conditions
// are the fixed list of the region kind and factor kind; the settings come from T_HIJUNSETTEI and
// go back there through SaveData.
//
// A condition named outside the list, or a position outside 1 to JyokenCnt, reads as 0 or "" and
// its setters change nothing. Every other setter recomputes both totals at once, except the two
// total differences, which are stored as given. Rounding errors (a digit setting finer than four
// decimals) reach the caller.
class ClsHijunSettei {
public:
    // The default list of the group, then the group's stored settings. Differences start at 0 and
    // the totals are not recomputed. Without a database VbError 91; engine errors reach the caller.
    void SetData();
    // Replaces the group's stored rows with its totals row and one row per condition (the rounding
    // basis only of a product), in one transaction: an error is raised and leaves the rows as they
    // were. Without a database VbError 91.
    void SaveData();
    // The default list of the group only, without reading the database.
    void SetDataForJyokenName();
    // An item difference truncated toward zero at the group's digit setting.
    double GetKakusa(double dKakusa) const;
    // The name the settings screen gives a stored setting ("F_HASU": "端数計算方法"); "" for another column.
    static QString SettingName(const QString& column);

    void DBObj(dao::DatabasePtr obDB) { m_db = std::move(obDB); }
    qint32 YouinKbn() const { return m_youinKbn; }
    void YouinKbn(qint32 value) { m_youinKbn = value; }
    qint32 ChiikiKbn() const { return m_chiikiKbn; }
    void ChiikiKbn(qint32 value) { m_chiikiKbn = value; }
    QString YoutoName() const { return m_youtoName; }
    void YoutoName(const QString& value) { m_youtoName = value; }

    QString JyokenNameFromIndex(qint32 n) const;
    qint32 JyokenIndex(const QString& szJyokenName) const; // 1-based; 0 when absent

    // By condition name, through its position. Keta reads the group's digit setting; setting it
    // sets the group's.
    qint32 Keta(const QString& szJyokenName) const { return KetaFromIndex(JyokenIndex(szJyokenName)); }
    void Keta(const QString& szJyokenName, qint32 value) { KetaFromIndex(JyokenIndex(szJyokenName), value); }
    qint32 CalcType(const QString& szJyokenName) const { return CalcTypeFromIndex(JyokenIndex(szJyokenName)); }
    void CalcType(const QString& szJyokenName, qint32 value) { CalcTypeFromIndex(JyokenIndex(szJyokenName), value); }
    qint32 WaSekiKbn(const QString& szJyokenName) const { return WaSekiKbnFromIndex(JyokenIndex(szJyokenName)); }
    void WaSekiKbn(const QString& szJyokenName, qint32 value) { WaSekiKbnFromIndex(JyokenIndex(szJyokenName), value); }
    QString CalcTypeName(const QString& szJyokenName) const { return CalcTypeNameFromIndex(JyokenIndex(szJyokenName)); }
    void CalcTypeName(const QString& szJyokenName, const QString& value)
    {
        CalcTypeNameFromIndex(JyokenIndex(szJyokenName), value);
    }
    QString CalcKijunName(const QString& szJyokenName) const
    {
        return CalcKijunNameFromIndex(JyokenIndex(szJyokenName));
    }
    void CalcKijunName(const QString& szJyokenName, const QString& value)
    {
        CalcKijunNameFromIndex(JyokenIndex(szJyokenName), value);
    }
    QString WaSekiKbnName(const QString& szJyokenName) const
    {
        return WaSekiKbnNameFromIndex(JyokenIndex(szJyokenName));
    }
    void WaSekiKbnName(const QString& szJyokenName, const QString& value)
    {
        WaSekiKbnNameFromIndex(JyokenIndex(szJyokenName), value);
    }
    double ShuseiKakusa(const QString& szJyokenName) const { return ShuseiKakusaFromIndex(JyokenIndex(szJyokenName)); }
    void ShuseiKakusa(const QString& szJyokenName, double value)
    {
        ShuseiKakusaFromIndex(JyokenIndex(szJyokenName), value);
    }
    double CalcKakusa(const QString& szJyokenName) const { return CalcKakusaFromIndex(JyokenIndex(szJyokenName)); }
    void CalcKakusa(const QString& szJyokenName, double value)
    {
        CalcKakusaFromIndex(JyokenIndex(szJyokenName), value);
    }

    // By position 1 to JyokenCnt.
    qint32 KetaFromIndex(qint32 n) const;
    void KetaFromIndex(qint32 n, qint32 value);
    qint32 CalcTypeFromIndex(qint32 n) const;
    void CalcTypeFromIndex(qint32 n, qint32 value);
    qint32 CalcKijunFromIndex(qint32 n) const;
    void CalcKijunFromIndex(qint32 n, qint32 value);
    qint32 WaSekiKbnFromIndex(qint32 n) const;
    void WaSekiKbnFromIndex(qint32 n, qint32 value);
    QString CalcTypeNameFromIndex(qint32 n) const;
    void CalcTypeNameFromIndex(qint32 n, const QString& value);
    QString WaSekiKbnNameFromIndex(qint32 n) const;
    void WaSekiKbnNameFromIndex(qint32 n, const QString& value);
    QString CalcKijunNameFromIndex(qint32 n) const;
    void CalcKijunNameFromIndex(qint32 n, const QString& value);
    double ShuseiKakusaFromIndex(qint32 n) const;
    void ShuseiKakusaFromIndex(qint32 n, double value);
    double CalcKakusaFromIndex(qint32 n) const;
    void CalcKakusaFromIndex(qint32 n, double value);

    qint32 JyokenCnt() const { return qint32(m_jyoken.size()); }
    // The choices of the settings grids, joined by tabs.
    QString CalcTypeSpdData() const;
    QString WaSekiKbnSpdData() const;
    QString CalcKijunSpdData() const;

    qint32 TotalKeta() const { return m_totalKeta; }
    void TotalKeta(qint32 value);
    // One line for each stored setting of the group (digit setting, rounding kind, combination,
    // rounding base) that was not read and its default taken instead, with the stored value and why.
    const QStringList& SettingsNotes() const { return m_settingsNotes; }
    qint32 TotalCalcType() const { return m_totalCalcType; }
    void TotalCalcType(qint32 value);
    qint32 TotalCalcKijun() const { return m_totalCalcKijun; }
    void TotalCalcKijun(qint32 value);
    qint32 TotalWaSekiKbn() const { return m_totalWaSekiKbn; }
    void TotalWaSekiKbn(qint32 value);
    double TotalShuseiKakusa() const { return m_totalShuseiKakusa; }
    void TotalShuseiKakusa(double value) { m_totalShuseiKakusa = value; }
    double TotalCalcKakusa() const { return m_totalCalcKakusa; }
    void TotalCalcKakusa(double value) { m_totalCalcKakusa = value; }

private:
    struct JyokenSettei {
        QString name;
        qint32 calcType = 1;   // rounding kind (F_HASU)
        qint32 waSekiKbn = 1;  // 1 sum, 2 product
        qint32 calcKijun = 0;  // 0 round the difference, 1 round the value based on 100
        double shuseiKakusa = 0;
        double calcKakusa = 0;
    };

    const JyokenSettei* at(qint32 n) const;                // nullptr outside the list
    JyokenSettei* at(qint32 n);
    // A condition's setting by position; setting one recomputes the totals.
    template <typename T>
    T fieldAt(qint32 n, T JyokenSettei::*field) const;
    template <typename T>
    void setFieldAt(qint32 n, T JyokenSettei::*field, T value);
    void SetDefaultData();
    void RecalcTotals();

    dao::DatabasePtr m_db;
    qint32 m_youinKbn = 0;
    qint32 m_chiikiKbn = 0;
    QString m_youtoName;
    QVector<JyokenSettei> m_jyoken;
    qint32 m_totalKeta = 0;
    QStringList m_settingsNotes;
    qint32 m_totalCalcType = 0;
    qint32 m_totalWaSekiKbn = 0;
    qint32 m_totalCalcKijun = 0;
    double m_totalShuseiKakusa = 0;
    double m_totalCalcKakusa = 0;
};
