#pragma once
// The rank differences and the rank-by-rank difference matrix of one comparison-table item, with
// its digit setting (1 whole numbers, 2 one decimal, 3 two decimals; 0 counts as 2) and rounding
// kind. ReCalc derives the matrix from the differences and raises ChangeData for every cell it
// sets. Values are held as written; the Saved members give them as they are stored, truncated to
// the digit setting.
#include <QObject>
#include <QStringList>
#include <QVector>

class HijunKakusaTable : public QObject {
    Q_OBJECT
public:
    // The ranks by title, top rank first; every value 0, the matrix counting as calculated.
    explicit HijunKakusaTable(const QStringList& ranks = {}, QObject* parent = nullptr);

    qint32 RankCnt() const { return qint32(m_ranks.size()); }
    QString Rank(qint32 lnRank) const;
    qint32 Keta() const { return m_keta; }
    void Keta(qint32 value) { m_keta = value == 0 ? 2 : value; }
    qint32 Hasu() const { return m_hasu; }
    void Hasu(qint32 value) { m_hasu = value; }

    // The difference of a rank (1 to RankCnt); 0 and no change outside.
    double Kakusa(qint32 lnRank) const;
    void Kakusa(qint32 lnRank, double value);
    // The difference of column rank lnCol against row rank lnRow; 0 and no change outside.
    double HijunKakusa(qint32 lnCol, qint32 lnRow) const;
    void HijunKakusa(qint32 lnCol, qint32 lnRow, double value);

    double SavedKakusa(qint32 lnRank) const;
    double SavedHijunKakusa(qint32 lnCol, qint32 lnRow) const;

    // Every off-diagonal cell from the two ranks' differences, rounded at the digit setting by the
    // rounding kind. A pair whose row rank is 100 points down has no ratio: its cell keeps its value.
    void ReCalc();
    // The saved differences are no longer those the matrix was calculated from.
    bool IsReCalcDue() const;
    // The matrix counts as calculated from the differences as they stand (a loaded item).
    void MarkCalculated();

signals:
    void ChangeData(qint32 lnCol, qint32 lnRow);

private:
    bool isRank(qint32 lnRank) const { return lnRank >= 1 && lnRank <= RankCnt(); }
    double truncated(double value) const;
    QVector<double> savedDifferences() const;

    QStringList m_ranks;
    qint32 m_keta = 2;
    qint32 m_hasu = 1;
    QVector<double> m_kakusa;       // by rank
    QVector<double> m_matrix;       // by row, then column
    QVector<double> m_calculatedOf; // the saved differences of the last calculation
};
