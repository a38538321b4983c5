/*
 * Holds a table's rank differences and works out the matrix from them. Values are kept as entered
 * and truncated when read for saving or calculating, so the matrix follows from the figures that
 * are stored. A copy of the truncated differences from the last calculation shows whether another
 * one is due.
 */
#include "hijun/HijunKakusaTable.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/Currency.h"

namespace {

constexpr std::int16_t kTruncate = 2;

} // namespace

HijunKakusaTable::HijunKakusaTable(const QStringList& ranks, QObject* parent)
    : QObject(parent), m_ranks(ranks), m_kakusa(ranks.size()), m_matrix(ranks.size() * ranks.size()),
      m_calculatedOf(ranks.size())
{
}

QString HijunKakusaTable::Rank(qint32 lnRank) const
{
    return isRank(lnRank) ? m_ranks[lnRank - 1] : QString();
}

double HijunKakusaTable::Kakusa(qint32 lnRank) const
{
    return isRank(lnRank) ? m_kakusa[lnRank - 1] : 0;
}

void HijunKakusaTable::Kakusa(qint32 lnRank, double value)
{
    if (isRank(lnRank))
        m_kakusa[lnRank - 1] = value;
}

double HijunKakusaTable::HijunKakusa(qint32 lnCol, qint32 lnRow) const
{
    // Rows lie one after another in a flat vector: with 3 ranks, column 2 of row 3 is at index 2 *
    // 3 + 1 = 7.
    return isRank(lnCol) && isRank(lnRow) ? m_matrix[(lnRow - 1) * RankCnt() + lnCol - 1] : 0;
}

void HijunKakusaTable::HijunKakusa(qint32 lnCol, qint32 lnRow, double value)
{
    if (isRank(lnCol) && isRank(lnRow))
        m_matrix[(lnRow - 1) * RankCnt() + lnCol - 1] = value;
}

double HijunKakusaTable::truncated(double value) const
{
    // 1 - m_keta is the power of ten of the last place kept: setting 1 gives 0 for whole numbers,
    // 3 gives -2 for two decimals.
    return MduMain::RoundValue(value, kTruncate, std::int16_t(1 - m_keta));
}

double HijunKakusaTable::SavedKakusa(qint32 lnRank) const
{
    return truncated(Kakusa(lnRank));
}

double HijunKakusaTable::SavedHijunKakusa(qint32 lnCol, qint32 lnRow) const
{
    return truncated(HijunKakusa(lnCol, lnRow));
}

QVector<double> HijunKakusaTable::savedDifferences() const
{
    QVector<double> saved(RankCnt());
    for (qint32 r = 1; r <= RankCnt(); ++r)
        saved[r - 1] = SavedKakusa(r);
    return saved;
}

// Column i is measured against row j: differences 5 and -5 give 105 / 95, so 10.5263 before the
// final rounding.
void HijunKakusaTable::ReCalc()
{
    const QVector<double> saved = savedDifferences();
    const Currency hundred = Currency::fromInt(100);
    for (qint32 i = 1; i <= RankCnt(); ++i) {
        const Currency a = Currency::fromDouble(saved[i - 1]);
        for (qint32 j = 1; j <= RankCnt(); ++j) {
            const Currency divisor = hundred + Currency::fromDouble(saved[j - 1]);
            // A skipped cell keeps its value and raises no ChangeData.
            if (j == i || divisor.raw() == 0)
                continue;
            const double ratio = (hundred + a).toDouble() / divisor.toDouble();
            const Currency d = Currency::fromDouble((ratio - 1) * 100);
            HijunKakusa(i, j, MduValmora::RoundCurrency(d, m_keta, m_hasu, 0).toDouble());
            emit ChangeData(i, j);
        }
    }
    m_calculatedOf = saved;
}

bool HijunKakusaTable::IsReCalcDue() const
{
    // Compares truncated values: at one decimal, a change from 5.03 to 5.04 is not due. A new
    // digit setting can make it due, a new rounding kind cannot.
    return savedDifferences() != m_calculatedOf;
}

void HijunKakusaTable::MarkCalculated()
{
    m_calculatedOf = savedDifferences();
}
