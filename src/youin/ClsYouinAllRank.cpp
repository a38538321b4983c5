/*
 * Derives one part of a factor row from another: SetLinkData computes dependent data such as
 * averages and ratios, and DataLinkRank turns an item's data into a rank label. The link half
 * matches the changed item against a fixed rule table and writes through storeLinked, which emits
 * ChangeData. The rank half positions m_komokuData on the item, compares the data with the cached
 * hijun titles and emits ChangeRank. Entry 1 is the reference in both halves, so a change there
 * can recompute entries 2 to TreeCnt. Neither half calls the other, and ranking reads stored data,
 * so linked data must be stored before it is ranked.
 */
#include "youin/ClsYouinAll.h"

#include "foundation/MduValmora.h"
#include "platform/Val.h"
#include "youin/YouinRankRule.h"

using YouinRankRule::TitleKind;

namespace {

const QString kKakuchi = QStringLiteral("画地条件");
const QString kRoad = QStringLiteral("道路の位置・規模・系統等");
const QString kRoadKubun = QStringLiteral("道路の位置・規模・系統等-区分");
const QString kRoadSetsumen = QStringLiteral("道路の位置・規模・系統等-接面のとき");

// A linked item: the data of `targets` follows from the data of `sources` whenever one of
// `triggers` changes, for one factor kind, region kinds and condition.
struct LinkRule {
    enum Op {
        Average,  // the average of the sources' non-zero data of the entry
        Quotient, // sources[0] / sources[1] of the entry
        ToTop,    // sources[0] of each compared entry / sources[0] of entry 1
    } op;
    qint32 youinKbn;
    QList<qint32> chiikiKbns;
    QString jyoken;
    QStringList triggers;
    // Order matters for Quotient: the first source is divided by the second, whatever the order of
    // the triggers.
    QStringList sources;
    // Average and Quotient write the first target only; ToTop writes the same value to each one.
    QStringList targets;
    qint32 place; // rounding place: 1 whole, 2 one decimal, 3 two decimals
};

const QList<LinkRule>& linkRules()
{
    static const QStringList distances{QStringLiteral("小中学校-距離"), QStringLiteral("病院-距離"),
                                       QStringLiteral("官公署-距離"), QStringLiteral("公園-距離")};
    static const QStringList schools{QStringLiteral("幼稚園・学校・病院等-幼稚園"),
                                     QStringLiteral("幼稚園・学校・病院等-小学校"),
                                     QStringLiteral("幼稚園・学校・病院等-中学校"),
                                     QStringLiteral("幼稚園・学校・病院等-病院")};
    const QString access = QStringLiteral("交通・接近条件");
    const QString maguchi = QStringLiteral("間口");
    const QString okuyuki = QStringLiteral("奥行");
    const QString ratio = QStringLiteral("奥行/間口");
    static const QList<LinkRule> rules{
        {LinkRule::Average, 1, {1}, access, distances, distances, {QStringLiteral("公共施設等の接近性")}, 1},
        {LinkRule::Average, 2, {5}, access, schools, schools, {QStringLiteral("幼稚園・学校・病院等")}, 2},
        {LinkRule::Quotient, 1, {1, 3}, kKakuchi, {maguchi, okuyuki}, {okuyuki, maguchi}, {ratio}, 3},
        {LinkRule::ToTop, 1, {1, 3}, kKakuchi, {okuyuki}, {okuyuki},
         {QStringLiteral("奥行逓減"), QStringLiteral("奥行短小")}, 3},
        {LinkRule::ToTop, 1, {1, 3}, kKakuchi, {maguchi}, {maguchi}, {QStringLiteral("間口狭小")}, 3},
        {LinkRule::ToTop, 1, {1, 3}, kKakuchi, {ratio}, {ratio}, {QStringLiteral("奥行長大")}, 3},
    };
    return rules;
}

// A zero divisor gives 0, which covers an average without any non-zero source and an entry 1 that
// has no data yet.
double quotient(double a, double b)
{
    return b == 0 ? 0 : a / b;
}

} // namespace

// Blank text reads as 0, so callers cannot tell a missing value from a real zero.
double ClsYouinAll::dataNumber(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const
{
    return Val(DataValue(lnTBLIndex, szJyokenName, szKomokuName));
}

void ClsYouinAll::storeLinked(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                              double dValue, qint32 place)
{
    // An entry without the target row is skipped, with no signal.
    if (!row(lnTBLIndex, szJyokenName, szKomokuName))
        return;
    DataValue(lnTBLIndex, szJyokenName, szKomokuName,
              MduValmora::RoundCurrency(Currency::fromDouble(dValue), place, 1, 0).toString());
    // Emitted after the store, so a slot that reads the item gets the new value.
    emit ChangeData(lnTBLIndex, szJyokenName, szKomokuName);
}

void ClsYouinAll::SetLinkData(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName)
{
    // Rules match only the item passed in. A new 奥行/間口 therefore reaches 奥行長大 only through a
    // further call made for 奥行/間口 itself.
    for (const LinkRule& rule : linkRules()) {
        if (rule.youinKbn != m_youinKbn || !rule.chiikiKbns.contains(m_chiikiKbn) || rule.jyoken != szJyokenName
            || !rule.triggers.contains(szKomokuName))
            continue;
        switch (rule.op) {
        case LinkRule::Average: {
            double sum = 0;
            int count = 0;
            for (const QString& source : rule.sources) {
                // Zeros and blanks count in neither sum nor divisor: 400, 0, 600 and a blank
                // average to 1000 / 2 = 500.
                if (const double v = dataNumber(lnTBLIndex, szJyokenName, source); v != 0) {
                    sum += v;
                    ++count;
                }
            }
            storeLinked(lnTBLIndex, szJyokenName, rule.targets.first(), quotient(sum, count), rule.place);
            break;
        }
        case LinkRule::Quotient:
            storeLinked(lnTBLIndex, szJyokenName, rule.targets.first(),
                        quotient(dataNumber(lnTBLIndex, szJyokenName, rule.sources[0]),
                                 dataNumber(lnTBLIndex, szJyokenName, rule.sources[1])),
                        rule.place);
            break;
        case LinkRule::ToTop: {
            const double top = dataNumber(1, szJyokenName, rule.sources[0]);
            // A change in entry 1 alters the divisor of all the others, so 2 to TreeCnt are
            // redone; any other entry redoes only itself. With 間口 10 in entry 1 and 8 in entry 3,
            // entry 3 gets 0.8.
            const qint32 from = lnTBLIndex == 1 ? 2 : lnTBLIndex;
            const qint32 to = lnTBLIndex == 1 ? TreeCnt() : lnTBLIndex;
            for (qint32 t = from; t <= to; ++t) {
                const double v = quotient(dataNumber(t, szJyokenName, rule.sources[0]), top);
                for (const QString& target : rule.targets)
                    storeLinked(t, szJyokenName, target, v, rule.place);
            }
            break;
        }
        }
    }
}

void ClsYouinAll::DataLinkRank(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName)
{
    // The names are used again after ranks are stored and slots have run; the copies stay
    // unchanged even if the caller's references point at a string altered meanwhile.
    const QString jyoken = szJyokenName;
    const QString komoku = szKomokuName;
    try {
        SetRankFromData(lnTBLIndex, jyoken, komoku);
    } catch (const std::exception&) {
        // a derivation that fails leaves the rank as it was
    }
}

void ClsYouinAll::SetRankFromData(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName)
{
    if (!tbl(lnTBLIndex))
        return;
    const QString youto = m_tbls.front()->YoutoName;
    // The seek positions m_komokuData, and the later calls for rank count, titles and labels all
    // read the item found here.
    if (!m_komokuData.SeekYouinData(m_chiikiKbn, youto, m_youinKbn, szJyokenName, szKomokuName)
        || !m_komokuData.GetRankEnable() || m_komokuData.RankCnt() == 0)
        return;
    QString target = szKomokuName;
    if (m_youinKbn == 1) {
        static const QStringList topNever{QStringLiteral("間口狭小"), QStringLiteral("奥行逓減"),
                                          QStringLiteral("奥行短小"), QStringLiteral("奥行長大")};
        // Entry 1 is the base these ratios are measured against, and the ToTop rules never write
        // them for it, so it gets no rank.
        if (lnTBLIndex == 1 && (m_chiikiKbn == 1 || m_chiikiKbn == 3) && szJyokenName == kKakuchi
            && topNever.contains(szKomokuName))
            return;
        // 接面 and 非接面 each let only one of the two road items set the rank of 道路の位置・規模・系統等, so they
        // cannot overwrite each other.
        if (m_chiikiKbn == 5 && szJyokenName == kKakuchi) {
            const QString kubun = DataValue(lnTBLIndex, kKakuchi, kRoadKubun);
            if ((szKomokuName == kRoad && kubun == QStringLiteral("接面"))
                || (szKomokuName == kRoadSetsumen && kubun == QStringLiteral("非接面")))
                return;
            if (szKomokuName == kRoadSetsumen && kubun == QStringLiteral("接面"))
                target = kRoad; // stored under the item itself (two-column range only)
        }
    }
    const ClsHijun* item = cachedHijun(szJyokenName, szKomokuName, false);
    if (!item)
        return;
    const qint32 n = m_komokuData.RankCnt();
    const TitleKind kind = YouinRankRule::KindOfTitles(m_komokuData.JyokenTitleString());
    QStringList ranks;
    // Labels are copied up front, so the Persons loop does not depend on where m_komokuData stands
    // after a slot has run. At least five are kept because that branch indexes by GetCountRank's
    // result, not by n.
    for (qint32 r = 1; r <= qMax(n, 5); ++r)
        ranks << m_komokuData.Rank(r);
    // Val gives 0 for a blank title, so presence is passed separately to tell an open bound from a
    // bound of 0.
    const auto present = [&](qint32 col, qint32 r) {
        return m_komokuData.Enable(col, r) && !item->JyokenTitle(col, r).isEmpty();
    };
    const auto bound = [&](qint32 col, qint32 r) { return Val(item->JyokenTitle(col, r)); };
    const auto inRange = [&](qint32 col, qint32 r, double v) {
        return YouinRankRule::CheckRange(bound(col, r), bound(col + 1, r), v, present(col, r), present(col + 1, r));
    };
    const auto table = [&](int col, int r) { return bound(col, r); };

    qint32 rank = 0;
    switch (kind) {
    case TitleKind::Wording: {
        const QString data = DataValue(lnTBLIndex, szJyokenName, szKomokuName);
        if (data.isEmpty())
            return;
        // The wording must match exactly and the first match wins; without one the stored rank
        // stays.
        for (qint32 r = 1; r <= n && rank == 0; ++r) {
            if (m_komokuData.Enable(1, r) && item->JyokenTitle(1, r) == data)
                rank = r;
        }
        target = szKomokuName;
        break;
    }
    case TitleKind::Range2:
    case TitleKind::Range4: {
        const double v = dataNumber(lnTBLIndex, szJyokenName, szKomokuName);
        for (qint32 r = 1; r <= n && rank == 0; ++r) {
            // Columns 1 and 2 form one pair of bounds; Range4 adds columns 3 and 4 as an
            // alternative for the same rank.
            if (inRange(1, r, v) || (kind == TitleKind::Range4 && inRange(3, r, v)))
                rank = r;
        }
        if (kind == TitleKind::Range4)
            target = szKomokuName;
        break;
    }
    case TitleKind::Persons: {
        const double top = dataNumber(1, szJyokenName, szKomokuName);
        // Ranks rest on the difference from entry 1, so a change there re-ranks the others and
        // leaves entry 1 alone. With 5 in entry 1 and 8 in entry 3, entry 3 is ranked on 3.
        if (lnTBLIndex == 1) {
            for (qint32 t = 2; t <= TreeCnt(); ++t) {
                const int r = YouinRankRule::GetCountRank(table, dataNumber(t, szJyokenName, szKomokuName) - top);
                if (r != 0) {
                    RankValue(t, szJyokenName, szKomokuName, ranks[r - 1]);
                    emit ChangeRank(t, szJyokenName, szKomokuName);
                }
            }
            return;
        }
        rank = YouinRankRule::GetCountRank(table, dataNumber(lnTBLIndex, szJyokenName, szKomokuName) - top);
        target = szKomokuName;
        break;
    }
    case TitleKind::None:
        return;
    }
    if (rank == 0)
        return;
    // Ranks count from 1 and the list from 0. The signal names target, the row actually written,
    // which may differ from the item passed in.
    RankValue(lnTBLIndex, szJyokenName, target, ranks[rank - 1]);
    emit ChangeRank(lnTBLIndex, szJyokenName, target);
}
