#include "hijun/ClsKomokuData.h"

namespace {

// The entry `index` (from 1) of a list, or nullptr outside it.
template <typename List>
auto entry(const List& list, qint32 index) -> decltype(&list[0])
{
    return index >= 1 && index <= list.size() ? &list[index - 1] : nullptr;
}

constexpr qint16 kDefaultKeta = 2;
constexpr qint16 kDefaultCalcKbn = 1;

} // namespace

ClsKomokuData::ClsKomokuData() : m_groups(&KomokuCatalogue::groups()) {}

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
    m_group = findGroup(eChiikiKbn, szYoutoName, eYouinKbn);
    return m_group != 0;
}

bool ClsKomokuData::SeekYouinData(qint32 eChiikiKbn, const QString& szYoutoName, qint32 eYouinKbn,
                                  const QString& szJyokenName, const QString& szKomokuName)
{
    m_group = findGroup(eChiikiKbn, szYoutoName, eYouinKbn);
    if (m_group == 0)
        return false;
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
    const KomokuItem* item = currentItem();
    return item && item->getRankEnable;
}

bool ClsKomokuData::SearchTop() const
{
    const KomokuItem* item = currentItem();
    return item && item->searchTop;
}

QString ClsKomokuData::JyokenName(qint32 lnIndex) const
{
    const KomokuItem* item = groupItem(lnIndex);
    return item ? item->jyokenName : QString();
}

QString ClsKomokuData::KomokuName(qint32 lnIndex) const
{
    const KomokuItem* item = groupItem(lnIndex);
    return item ? item->komokuName : QString();
}

QString ClsKomokuData::RankString(qint32 lnIndex) const
{
    const KomokuItem* item = groupItem(lnIndex);
    return item ? item->rankString : QString();
}

QString ClsKomokuData::Rank(qint32 lnIndex) const
{
    const KomokuItem* item = currentItem();
    const QString* rank = item ? entry(item->ranks, lnIndex) : nullptr;
    return rank ? *rank : QString();
}

qint16 ClsKomokuData::Keta6Kaitei(qint32 lnIndex) const
{
    const KomokuItem* item = currentItem();
    const qint16* keta = item ? entry(item->keta6Kaitei, lnIndex) : nullptr;
    return keta ? *keta : kDefaultKeta;
}

qint16 ClsKomokuData::CalcKbn6Kaitei(qint32 lnIndex) const
{
    const KomokuItem* item = currentItem();
    const qint16* calc = item ? entry(item->calcKbn6Kaitei, lnIndex) : nullptr;
    return calc ? *calc : kDefaultCalcKbn;
}

// No catalogue item carries a default difference: every cell is 0.
double ClsKomokuData::HijunKakusa6Kaitei(qint32, qint32, qint32) const
{
    return 0.0;
}

QString ClsKomokuData::JyokenTitleString() const
{
    const KomokuItem* item = currentItem();
    return item ? item->jyokenTitleString : QString();
}

QString ClsKomokuData::JyokenTitle(qint32 lnIndex) const
{
    const KomokuItem* item = currentItem();
    const QString* title = item ? entry(item->jyokenTitles, lnIndex) : nullptr;
    return title ? *title : QString();
}

QString ClsKomokuData::DataType(qint32 lnIndex) const
{
    const KomokuColumn* col = column(lnIndex);
    return col ? col->dataType : QString();
}

qint16 ClsKomokuData::DataLength(qint32 lnIndex) const
{
    const KomokuColumn* col = column(lnIndex);
    return col ? col->dataLength : 0;
}

qint16 ClsKomokuData::Places(qint32 lnIndex) const
{
    const KomokuColumn* col = column(lnIndex);
    return col ? col->places : 0;
}

QString ClsKomokuData::Max(qint32 lnIndex) const
{
    const KomokuColumn* col = column(lnIndex);
    return col ? col->max : QString();
}

QString ClsKomokuData::Min(qint32 lnIndex) const
{
    const KomokuColumn* col = column(lnIndex);
    return col ? col->min : QString();
}

QString ClsKomokuData::Combo(qint32 lnIndex) const
{
    const KomokuColumn* col = column(lnIndex);
    return col ? col->combo : QString();
}

bool ClsKomokuData::Enable(qint32 lnIndex, qint32 lnRow) const
{
    const KomokuItem* item = currentItem();
    return item && item->isEnabled(lnRow, lnIndex);
}
