/*
 * Walks a shared catalogue of comparison items with two 1-based positions, the current group and
 * the current item in it, where 0 stands for none. The Seek methods set these positions, and the
 * getters then look up the entry afresh on each call. A missing group, item or list entry travels
 * down as a null pointer and turns into a fallback value at the end, so the getters need no checks
 * of their own. Item getters need a successful SeekYouinData first, while the names and count of a
 * group's items need only the group.
 */
#include "hijun/ClsKomokuData.h"

namespace {

// The entry `index` (from 1) of a list, or nullptr outside it.
template <typename List>
auto entry(const List& list, qint32 index) -> decltype(&list[0])
{
    // Points into the list itself, so the result holds only as long as the list is unchanged.
    // Index 1 gives element 0.
    return index >= 1 && index <= list.size() ? &list[index - 1] : nullptr;
}

// A member of a row that may be missing; the fallback when it is.
template <typename Row, typename T>
T memberOf(const Row* row, T Row::*member, T fallback = T())
{
    return row ? row->*member : fallback;
}

// The entry `index` (from 1) of a list member of a row that may be missing; the fallback outside.
template <typename Row, typename List, typename T = typename List::value_type>
T entryOf(const Row* row, List Row::*list, qint32 index, T fallback = T())
{
    // Two things can be missing, the row and the entry in its list, and both end in the same
    // fallback.
    const T* found = row ? entry(row->*list, index) : nullptr;
    return found ? *found : fallback;
}

// Used where an item has no entry for the index, or no item is selected. The type has to match the
// list's elements: entryOf deduces T from the fallback, and a plain int would not compile.
constexpr qint16 kDefaultKeta = 2;
constexpr qint16 kDefaultCalcKbn = 1;

} // namespace

// Keeps only the address, so the catalogue has to outlive this object.
ClsKomokuData::ClsKomokuData() : m_groups(&KomokuCatalogue::groups()) {}

// All three keys must match, and the first match wins. The result is one above the list index,
// which keeps 0 free for "not found".
qint32 ClsKomokuData::findGroup(qint32 eChiikiKbn, const QString& szYoutoName, qint32 eYouinKbn) const
{
    for (qsizetype i = 0; i < m_groups->size(); ++i) {
        const KomokuGroup& g = (*m_groups)[i];
        if (g.chiikiKbn == eChiikiKbn && g.youtoName == szYoutoName && g.youinKbn == eYouinKbn)
            return qint32(i + 1);
    }
    return 0;
}

bool ClsKomokuData::SeekJyokenKomoku(qint32 eChiikiKbn, const QString& szYoutoName, qint32 eYouinKbn)
{
    // Moves the group only. A failed search deselects the former group, after which the getters
    // give their fallbacks.
    m_group = findGroup(eChiikiKbn, szYoutoName, eYouinKbn);
    return m_group != 0;
}

bool ClsKomokuData::SeekYouinData(qint32 eChiikiKbn, const QString& szYoutoName, qint32 eYouinKbn,
                                  const QString& szJyokenName, const QString& szKomokuName)
{
    m_group = findGroup(eChiikiKbn, szYoutoName, eYouinKbn);
    if (m_group == 0)
        return false;
    // Cleared before the search, so an unknown item leaves none selected while the group stays
    // current and its item names can still be listed.
    m_item = 0;
    const QVector<KomokuItem>& items = (*m_groups)[m_group - 1].items;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].jyokenName == szJyokenName && items[i].komokuName == szKomokuName) {
            m_item = qint32(i + 1);
            return true;
        }
    }
    return false;
}

const KomokuGroup* ClsKomokuData::currentGroup() const
{
    return entry(*m_groups, m_group);
}

const KomokuItem* ClsKomokuData::groupItem(qint32 lnIndex) const
{
    const KomokuGroup* group = currentGroup();
    return group ? entry(group->items, lnIndex) : nullptr;
}

const KomokuItem* ClsKomokuData::currentItem() const
{
    return groupItem(m_item);
}

const KomokuColumn* ClsKomokuData::column(qint32 lnIndex) const
{
    const KomokuItem* item = currentItem();
    return item ? entry(item->columns, lnIndex) : nullptr;
}

// Answers 0 without a group, so a loop from 1 to the count simply does not run.
qint32 ClsKomokuData::KomokuCnt() const
{
    const KomokuGroup* group = currentGroup();
    return group ? qint32(group->items.size()) : 0;
}

qint32 ClsKomokuData::RankCnt() const
{
    const KomokuItem* item = currentItem();
    return item ? qint32(item->ranks.size()) : 0;
}

qint32 ClsKomokuData::JyokenTitleCnt() const
{
    const KomokuItem* item = currentItem();
    return item ? qint32(item->jyokenTitles.size()) : 0;
}

bool ClsKomokuData::GetRankEnable() const
{
    return memberOf(currentItem(), &KomokuItem::getRankEnable);
}

bool ClsKomokuData::SearchTop() const
{
    return memberOf(currentItem(), &KomokuItem::searchTop);
}

// The index is an item's position in the group and is independent of the current item; KomokuName
// and RankString count the same way.
QString ClsKomokuData::JyokenName(qint32 lnIndex) const
{
    return memberOf(groupItem(lnIndex), &KomokuItem::jyokenName);
}

QString ClsKomokuData::KomokuName(qint32 lnIndex) const
{
    return memberOf(groupItem(lnIndex), &KomokuItem::komokuName);
}

QString ClsKomokuData::RankString(qint32 lnIndex) const
{
    return memberOf(groupItem(lnIndex), &KomokuItem::rankString);
}

// Here the index counts the ranks of the current item, not the items of the group.
QString ClsKomokuData::Rank(qint32 lnIndex) const
{
    return entryOf(currentItem(), &KomokuItem::ranks, lnIndex);
}

qint16 ClsKomokuData::Keta6Kaitei(qint32 lnIndex) const
{
    return entryOf(currentItem(), &KomokuItem::keta6Kaitei, lnIndex, kDefaultKeta);
}

qint16 ClsKomokuData::CalcKbn6Kaitei(qint32 lnIndex) const
{
    return entryOf(currentItem(), &KomokuItem::calcKbn6Kaitei, lnIndex, kDefaultCalcKbn);
}

// No catalogue item carries a default difference: every cell is 0.
double ClsKomokuData::HijunKakusa6Kaitei(qint32, qint32, qint32) const
{
    return 0.0;
}

QString ClsKomokuData::JyokenTitleString() const
{
    return memberOf(currentItem(), &KomokuItem::jyokenTitleString);
}

QString ClsKomokuData::JyokenTitle(qint32 lnIndex) const
{
    return entryOf(currentItem(), &KomokuItem::jyokenTitles, lnIndex);
}

// This and the getters down to Combo take the index of a column of the current item.
QString ClsKomokuData::DataType(qint32 lnIndex) const
{
    return memberOf(column(lnIndex), &KomokuColumn::dataType);
}

qint16 ClsKomokuData::DataLength(qint32 lnIndex) const
{
    return memberOf(column(lnIndex), &KomokuColumn::dataLength);
}

qint16 ClsKomokuData::Places(qint32 lnIndex) const
{
    return memberOf(column(lnIndex), &KomokuColumn::places);
}

QString ClsKomokuData::Max(qint32 lnIndex) const
{
    return memberOf(column(lnIndex), &KomokuColumn::max);
}

QString ClsKomokuData::Min(qint32 lnIndex) const
{
    return memberOf(column(lnIndex), &KomokuColumn::min);
}

QString ClsKomokuData::Combo(qint32 lnIndex) const
{
    return memberOf(column(lnIndex), &KomokuColumn::combo);
}

bool ClsKomokuData::Enable(qint32 lnIndex, qint32 lnRow) const
{
    const KomokuItem* item = currentItem();
    // The catalogue takes the row first and the column second, the reverse of this method's
    // parameters. Without a current item the cell counts as disabled.
    return item && item->isEnabled(lnRow, lnIndex);
}
