/*
 * Works out percentage differences between entry 1 and the compared entries from a comparison
 * table, and reports where that table has no item. adoptHijun settles the table name once entry 1
 * exists, and HijunRegion builds the key that the lookups start from. CalcHijunKakusa takes an
 * item from cachedHijun, stores the rounded result through setKakusa, and CalcJyokenKakusa then
 * folds the rows into condition totals and prices. The gap methods ask the same cache, so a
 * reported gap and a missing figure rest on the same lookup. Rows, entries and cache positions are
 * numbered from 1, with 0 for not found.
 */
#include "youin/ClsYouinAll.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "foundation/StoredNumber.h"
#include "hijun/HijunCodes.h"
#include "records/ClsTHijunMain.h"
#include "youin/YouinSlots.h"

#include <algorithm>

namespace {

bool hasColumn(const RecordBase& record, const QString& name)
{
    // Column numbers run from 1 to ItemCount, so an index outside that range counts as no such
    // column.
    const qint32 index = record.ColIndex(name);
    return index >= 1 && index <= record.ItemCount();
}

// The value rounded at the digit setting by the rounding kind, less `less`; a value without a
// figure stays as it is, so that the totals resting on it have none either.
double rounded(double value, qint32 keta, qint32 calcType, qint64 less = 0)
{
    if (!StoredNumber::Holds(value))
        return value;
    // The subtraction comes after the rounding and is done in Currency, so a value based on 100 is
    // rounded as such and only then turned into a difference.
    return (MduValmora::RoundDouble(value, keta, calcType, 0) - Currency::fromInt(less)).toDouble();
}

// Taken from the loaded item's own fields, in the member order of HijunItemKey. SeekHijun compares
// against this key, so a swapped field would make cached items impossible to find.
HijunItemKey keyOf(const ClsHijun& item)
{
    return {item.Kbn(),        item.JRKbn(),     item.JyokyoFugou(), item.RuijiFugou(), item.ChiikiKbn(),
            item.YoutoName(),  item.HijunName(), item.JyokenName(),  item.KomokuName()};
}

} // namespace

// Reads entry 1 without a check, so at least one entry must exist before the call. The item names
// are not part of it: hijunKey adds them.
HijunItemKey ClsYouinAll::HijunRegion() const
{
    const bool ruiji = m_santeiKbn == 2;
    return HijunAdoption::RegionKey(m_youinKbn, ruiji ? HijunCodes::Ruiji : HijunCodes::Jyokyo,
                                    YouinSlots::symbol(*m_tbls.front()->DataObj),
                                    m_chiikiKbn, m_tbls.front()->YoutoName, HijunName());
}

QString ClsYouinAll::HijunRegionName() const
{
    return HijunAdoption::RegionName(HijunRegion());
}

// The old name is dropped first, so it stays empty when there is no tree, no entry or a factor
// kind other than 1 and 2. It must run after entry 1 is added, because the region and the lookup
// both read that entry.
void ClsYouinAll::adoptHijun()
{
    m_hijunName.clear();
    if (!m_tree || m_tbls.empty() || (m_youinKbn != 1 && m_youinKbn != 2))
        return;
    m_hijunName = HijunAdoption::AdoptedName(m_hijunDB.get(), HijunRegion(), *m_tbls.front()->DataObj);
}

// Keeps two failures apart: NoTable when no name is adopted, and Gone when a name is adopted but
// the handle is missing or the read throws.
HijunAdoption::Holding ClsYouinAll::HijunHolding() const
{
    const HijunItemKey region = HijunRegion();
    if (region.hijunName.isEmpty())
        return HijunAdoption::Holding::NoTable;
    try {
        return m_hijunDB ? HijunAdoption::HoldingOf(*m_hijunDB, region) : HijunAdoption::Holding::Gone;
    } catch (const std::exception&) {
        return HijunAdoption::Holding::Gone; // a table that cannot be read is not there for the region
    }
}

bool ClsYouinAll::IsHijunGap(const QString& szJyokenName, const QString& szKomokuName) const
{
    // With fewer than two entries there is nothing to compare, so no gap is reported whatever
    // entry 1 holds.
    const YouinRow* r = m_tree && TreeCnt() >= 2 ? row(1, szJyokenName, szKomokuName) : nullptr;
    return r && isHijunGapRow(*r);
}

// A row is a gap when it is flagged for the region kind, entry 1 has a rank in it, and no item can
// be loaded. The range test comes first because the region kind indexes HijunFlg. The lookup comes
// last because it may read the database and may throw, which callers have to allow for.
bool ClsYouinAll::isHijunGapRow(const YouinRow& r) const
{
    if (m_chiikiKbn < 1 || m_chiikiKbn > 8 || !r.HijunFlg[m_chiikiKbn] || r.RankValue.isEmpty())
        return false;
    return cachedHijun(r.JyokenName, r.KomokuName, true) == nullptr;
}

bool ClsYouinAll::IsHijunGapOf(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const
{
    return IsHijunGap(szJyokenName, szKomokuName) && comparedOn(lnTBLIndex, szJyokenName, szKomokuName);
}

// Entry 1 counts as compared on any row. Another entry counts only when it has the row and a rank
// in it.
bool ClsYouinAll::comparedOn(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const
{
    const YouinRow* r = lnTBLIndex == 1 ? nullptr : row(lnTBLIndex, szJyokenName, szKomokuName);
    return lnTBLIndex == 1 || (r && !r->RankValue.isEmpty());
}

QList<ClsYouinAll::HijunGap> ClsYouinAll::HijunGaps() const { return hijunGapsOf(QString()); }

// An empty condition name takes in the rows of all conditions. Like isHijunGapRow, it lets a read
// error pass to the caller.
QList<ClsYouinAll::HijunGap> ClsYouinAll::hijunGapsOf(const QString& szJyokenName) const
{
    // Read off entry 1's rows in order, each key at its first row, which is the row IsHijunGap finds.
    QList<HijunGap> gaps;
    const QVector<YouinRow>* list = m_tree && TreeCnt() >= 2 ? rows(*tbl(1)) : nullptr;
    for (qsizetype i = 0; list && i < list->size(); ++i) {
        const YouinRow& r = (*list)[i];
        // firstRow counts from 1 and i from 0. A key at rows 3 and 8 has firstRow 3 in both
        // places, so i = 2 passes and i = 7 is left out, and the gap is listed once.
        if (m_template.firstRow[m_youinKbn - 1][i] == i + 1
            && (szJyokenName.isEmpty() || r.JyokenName == szJyokenName) && isHijunGapRow(r))
            gaps.append({r.JyokenName, r.KomokuName});
    }
    return gaps;
}

// The tests go from the widest cause to the narrowest: no adopted table, then an adopted table
// that is not there, then a table without the item. The last text is the fallthrough, so call this
// only when a gap is known to exist.
QString ClsYouinAll::HijunGapReason() const
{
    const QString name = HijunName();
    if (name.isEmpty())
        return HijunRegionName() + QStringLiteral("に採用された比準表がありません");
    if (HijunHolding() == HijunAdoption::Holding::Gone)
        return QStringLiteral("比準表「") + name + QStringLiteral("」がありません");
    return QStringLiteral("比準表「") + name + QStringLiteral("」に") + HijunRegionName() + QStringLiteral("の項目がありません");
}

bool ClsYouinAll::HasHijunGapIn(const QString& szJyokenName, qint32 lnTBLIndex) const
{
    // A table that cannot be read is named by the page that reads it, as for a difference.
    try {
        const QList<HijunGap> gaps = hijunGapsOf(szJyokenName);
        return std::any_of(gaps.begin(), gaps.end(), [&](const HijunGap& gap) {
            // Index 0 asks about the set as a whole, so one gap is enough. Any other index also
            // needs that entry to be compared on the gap's row.
            return lnTBLIndex == 0 || comparedOn(lnTBLIndex, gap.JyokenName, gap.KomokuName);
        });
    } catch (const std::exception&) {
        return false;
    }
}

// The names choose the level: with an item name it is that item, with only a condition name the
// condition's difference, and with neither the overall difference. An empty result means no gap.
QString ClsYouinAll::HijunGapLineOf(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const
{
    try {
        QString name = QStringLiteral("総合格差率");
        bool gap = false;
        if (!szKomokuName.isEmpty()) {
            name = HijunGap{szJyokenName, szKomokuName}.Name();
            gap = IsHijunGapOf(lnTBLIndex, szJyokenName, szKomokuName);
        } else {
            if (!szJyokenName.isEmpty())
                name = szJyokenName + QStringLiteral("の格差率");
            // A total is reported as soon as one item under it is a gap. An empty condition name
            // makes this search all conditions, which suits the overall difference.
            gap = HasHijunGapIn(szJyokenName, lnTBLIndex);
        }
        return gap ? HijunGapReason() + QStringLiteral("：") + MduValmora::YouinKindName(m_youinKbn) + QLatin1Char(' ') + name
                   : QString();
    } catch (const std::exception&) {
        return QString(); // the table that cannot be read is named with the set's lines
    }
}

// True when a figure is absent for a reason other than a table gap, so the two messages never
// appear for the same place. It returns false when the row or the settings do not exist.
bool ClsYouinAll::HasNoFigureOf(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const
{
    if (!HijunGapLineOf(lnTBLIndex, szJyokenName, szKomokuName).isEmpty())
        return false;
    if (!szKomokuName.isEmpty()) {
        const YouinRow* r = row(lnTBLIndex, szJyokenName, szKomokuName);
        return r && !StoredNumber::Holds(r->ShuseiKakusa);
    }
    const ClsHijunSettei* s = setteiAt(lnTBLIndex);
    return s && !StoredNumber::Holds(szJyokenName.isEmpty() ? s->TotalShuseiKakusa() : s->ShuseiKakusa(szJyokenName));
}

// Gives one line for each gap and, with totals, one more for the totals they affect. Gaps in
// conditions A, A and B give three item lines and one line naming A and B once. A failed read does
// not leave this method: it becomes a line with the error's description.
QStringList ClsYouinAll::HijunGapLines(bool totals) const
{
    QStringList lines;
    try {
        const QString kind = MduValmora::YouinKindName(m_youinKbn);
        const QList<HijunGap> gaps = HijunGaps();
        QStringList names;
        for (const HijunGap& gap : gaps)
            names << gap.Name();
        if (totals && !gaps.isEmpty()) {
            QStringList conditions;
            for (const HijunGap& gap : gaps)
                conditions << gap.JyokenName;
            conditions.removeDuplicates();
            names << conditions.join(QStringLiteral("、")) + QStringLiteral("の格差率及び総合格差率");
        }
        for (const QString& name : names)
            lines << HijunGapReason() + QStringLiteral("：") + kind + QLatin1Char(' ') + name;
    } catch (const std::exception& error) {
        lines << HijunUnreadableLine(HijunRegionName(), m_youinKbn, error);
    }
    return lines;
}

QString ClsYouinAll::HijunUnreadableLine(const QString& regionName, qint32 youinKbn, const std::exception& error)
{
    return regionName + QStringLiteral("の比準表を読めません：") + MduValmora::YouinKindName(youinKbn) + QStringLiteral("（")
           + MduMain::ErrorOf(error).description() + QStringLiteral("）");
}

// The record is cleared first because readHijunOfRows fills the same one again and again, and
// values from an earlier row must not stay in the key.
void ClsYouinAll::hijunKey(ClsTHijunMain& key, const QString& szJyokenName, const QString& szKomokuName) const
{
    key.Clear();
    HijunAdoption::ItemKey(HijunRegion(), szJyokenName, szKomokuName).IntoRecord(key);
}

// Returns the position counted from 1, or 0 when the key is not cached. Callers subtract 1 before
// indexing.
qint32 ClsYouinAll::SeekHijun(const ClsTHijunMain& obTFmt) const
{
    const HijunItemKey key = HijunItemKey::FromRecord(obTFmt);
    for (size_t i = 0; i < m_hijunCache.size(); ++i) {
        if (m_hijunCache[i].key == key)
            return qint32(i + 1);
    }
    return 0;
}

// Looks in the cache, then among the items read together in m_hijunRead, then reads a single item
// from the database. With bLoad false only the cache is asked. The cache keeps ownership; the
// returned pointer addresses the item itself, so it stays good when the cache grows.
ClsHijun* ClsYouinAll::cachedHijun(const QString& szJyokenName, const QString& szKomokuName, bool bLoad) const
{
    ClsTHijunMain key;
    hijunKey(key, szJyokenName, szKomokuName);
    if (const qint32 i = SeekHijun(key))
        return m_hijunCache[i - 1].item.get();
    if (!bLoad)
        return nullptr;
    std::unique_ptr<ClsHijun> item;
    if (const auto read = m_hijunRead.find({szJyokenName, szKomokuName}); read != m_hijunRead.end()) {
        item = std::move(read->second); // taken once: a later ask reads again, as it would have
        m_hijunRead.erase(read);
    } else {
        item = std::make_unique<ClsHijun>();
        item->DBObj(m_hijunDB);
        // A failed load drops the object, so the null test below covers both sources.
        if (!item->LoadData(key))
            item.reset();
    }
    if (!item)
        return nullptr; // not kept: the next pass tries again
    // The key is listed before the moved item, and a braced list is evaluated left to right, so
    // keyOf still sees the item.
    m_hijunCache.push_back({keyOf(*item), std::move(item)});
    return m_hijunCache.back().item.get();
}

// Gathers the names that CalcHijunKakusa will ask for, so that LoadItems can fetch them in one go.
// Rows not flagged for the region kind, repeated names and items already cached are left out.
void ClsYouinAll::readHijunOfRows()
{
    const QVector<YouinRow>* list = rows(*m_tbls.front());
    if (!m_tree || !list || m_chiikiKbn < 1 || m_chiikiKbn > 8)
        return;
    QList<ClsHijun::Names> names;
    ClsTHijunMain key;
    for (const YouinRow& row : *list) {
        const ClsHijun::Names name{row.JyokenName, row.KomokuName};
        if (!row.HijunFlg[m_chiikiKbn] || names.contains(name))
            continue;
        hijunKey(key, name.first, name.second);
        if (!SeekHijun(key))
            names << name;
    }
    // The loop leaves the last row's names in the key. Filling it again with empty names gives
    // LoadItems the region part alone, with the items coming from the list.
    hijunKey(key, QString(), QString());
    m_hijunRead = ClsHijun::LoadItems(m_hijunDB, key, names);
}

// Refreshes a cached item in place, so pointers to it stay valid, and ignores a key that is not
// cached. Differences already stored in rows do not change until they are calculated again.
void ClsYouinAll::HijunReload(ClsTHijunMain& obTFmt)
{
    if (const qint32 i = SeekHijun(obTFmt))
        m_hijunCache[i - 1].item->LoadData(obTFmt); // its key matched: the key stays
}

// Compares entry 1's rank with the target's rank in one row and stores the calculated difference.
// An index, row or region kind out of range, or a row not flagged for the region kind, ends the
// call with nothing changed.
void ClsYouinAll::CalcHijunKakusa(qint32 lnTBLIndex, qint32 lnRow, Totals totals)
{
    YouinTbl* source = tbl(lnTBLIndex);
    QVector<YouinRow>* list = source ? rows(*source) : nullptr;
    if (!m_tree || !list || lnRow < 1 || lnRow > list->size() || m_chiikiKbn < 1 || m_chiikiKbn > 8)
        return;
    if (!(*list)[lnRow - 1].HijunFlg[m_chiikiKbn])
        return;
    const QString jyoken = (*list)[lnRow - 1].JyokenName;
    const QString komoku = (*list)[lnRow - 1].KomokuName;
    // A key may stand in several rows. The ranks are read from the row asked for, but the result
    // goes to the key's first row, where lookups by name find it.
    const qint32 first = m_template.firstRow[m_youinKbn - 1][lnRow - 1];
    ClsHijun* item = cachedHijun(jyoken, komoku, true);
    // A change in entry 1 affects all the others: with four entries, index 1 runs t over 2, 3 and
    // 4, while index 3 runs it over 3 alone.
    const qint32 from = lnTBLIndex == 1 ? 2 : lnTBLIndex;
    const qint32 to = lnTBLIndex == 1 ? TreeCnt() : lnTBLIndex;
    for (qint32 t = from; t <= to; ++t) {
        YouinTbl& target = *tbl(t);
        // Without an item the calculated difference becomes 0, so a result from an earlier table
        // does not linger.
        double value = 0;
        if (item) {
            const QString a = (*rows(*m_tbls.front()))[lnRow - 1].RankValue;
            const QString b = (*rows(target))[lnRow - 1].RankValue;
            // For calculation kind 3 the two ranks change places and the area settings are used.
            // Swapping the arguments would look up the opposite direction of the comparison.
            value = m_santeiKbn == 3 ? target.ChiikiHijunSettei.GetKakusa(item->GetKakusa(b, a))
                                     : target.KobetsuHijunSettei.GetKakusa(item->GetKakusa(a, b));
        }
        setKakusa(t, first, value, true);
        // Totals::Later skips this for a caller that sets many rows, which must then run the
        // totals itself, as LoadData does through calcAllJyoken.
        if (totals == Totals::Now)
            CalcJyokenKakusa(t, QString(), first);
    }
}

// Stores by name and brings the totals up to date at once. An entry or name that does not exist is
// ignored.
void ClsYouinAll::storeKakusa(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                              double dData, bool bCalc)
{
    const qint32 n = tbl(lnTBLIndex) ? FindRow(szJyokenName, szKomokuName) : 0;
    if (n == 0)
        return;
    setKakusa(lnTBLIndex, n, dData, bCalc);
    CalcJyokenKakusa(lnTBLIndex, QString(), n);
}

// Rounds by the digit and rounding settings of the row's condition, then writes either the
// calculated or the adjusted difference. It checks neither index and leaves the totals stale, so
// callers validate first and recalculate afterwards.
void ClsYouinAll::setKakusa(qint32 lnTBLIndex, qint32 lnRow, double dData, bool bCalc)
{
    YouinTbl& t = *tbl(lnTBLIndex);
    YouinRow& r = (*rows(t))[lnRow - 1];
    const ClsHijunSettei& s = *settei(t);
    const qint32 n = s.JyokenIndex(r.JyokenName);
    const double value = rounded(dData, s.KetaFromIndex(n), s.CalcTypeFromIndex(n));
    (bCalc ? r.CalcKakusa : r.ShuseiKakusa) = value;
}

// Recomputes one condition's two totals, then what depends on the overall total. The condition
// comes from the name or, if that is empty, from the row; lnRow is not read when a name is given,
// so 0 will do.
void ClsYouinAll::CalcJyokenKakusa(qint32 lnTBLIndex, const QString& szJyokenName, qint32 lnRow)
{
    YouinTbl& t = *tbl(lnTBLIndex);
    const QVector<YouinRow>& list = *rows(t);
    const QString jyoken = szJyokenName.isEmpty() ? list[lnRow - 1].JyokenName : szJyokenName;
    ClsHijunSettei& s = *settei(t);
    const qint32 n = s.JyokenIndex(jyoken);
    const qint32 keta = s.KetaFromIndex(n);
    const qint32 calcType = s.CalcTypeFromIndex(n);
    // The rows of the condition, by its number in the row list (0: no row has it).
    const qint32 no = qint32(m_template.jyokenNames[m_youinKbn - 1].indexOf(jyoken)) + 1;
    const QVector<qint32>& rowJyoken = m_template.jyokenNo[m_youinKbn - 1];
    // Outside region kinds 1 to 8 no row counts, and the test also keeps HijunFlg from being
    // indexed out of range. The totals then come out as 0 in both methods below.
    const bool counted = m_chiikiKbn >= 1 && m_chiikiKbn <= 8;
    const auto counts = [&](qsizetype i) { return counted && rowJyoken[i] == no && list[i].HijunFlg[m_chiikiKbn]; };

    switch (s.WaSekiKbnFromIndex(n)) {
    // Additive condition: differences of 5 and -3 give 2, and rounding happens once on the sum.
    case 1: {
        double c = 0, d = 0;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (counts(i)) {
                c += list[i].CalcKakusa;
                d += list[i].ShuseiKakusa;
            }
        }
        s.CalcKakusaFromIndex(n, rounded(c, keta, calcType));
        s.ShuseiKakusaFromIndex(n, rounded(d, keta, calcType));
        break;
    }
    // Multiplicative condition, carried on a base of 100: differences of 5 and -3 give 100 × 105 /
    // 100 = 105, then 105 × 97 / 100 = 101.85, which is a total of 1.85 before rounding. A
    // difference of 0 is skipped, as its factor would be 1.
    case 2: {
        double c = 100, d = 100;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (!counts(i))
                continue;
            if (list[i].CalcKakusa != 0)
                c = c * (100 + list[i].CalcKakusa) / 100;
            if (list[i].ShuseiKakusa != 0)
                d = d * (100 + list[i].ShuseiKakusa) / 100;
        }
        // The base matters for negative totals. With a product of 97.85 and digits cut toward zero
        // to a whole number, rounding first gives 97 - 100 = -3, while subtracting first turns
        // -2.15 into -2.
        if (s.CalcKijunFromIndex(n) == 1) { // round the value based on 100
            s.CalcKakusaFromIndex(n, rounded(c, keta, calcType, 100));
            s.ShuseiKakusaFromIndex(n, rounded(d, keta, calcType, 100));
        } else {
            s.CalcKakusaFromIndex(n, rounded(c - 100, keta, calcType));
            s.ShuseiKakusaFromIndex(n, rounded(d - 100, keta, calcType));
        }
        break;
    }
    // With any other setting the condition's totals stay as they were.
    default:
        break;
    }

    // This must follow the switch, since the overall totals read here take in the condition totals
    // just stored. Entry 1 shows the appraised price itself, and each other entry gets a trial
    // price from that price and its own overall difference.
    if (m_youinKbn == 1 && m_santeiKbn == 1) {
        const double price = m_tbls.front()->DataObj->Cell(QStringLiteral("F_HYOKA_KAKAKU")).Number();
        t.ShuseiKakaku = lnTBLIndex == 1 ? price : MduValmora::TrialPrice(price, s.TotalShuseiKakusa());
        t.CalcKakaku = lnTBLIndex == 1 ? price : MduValmora::TrialPrice(price, s.TotalCalcKakusa());
    } else if (m_youinKbn == 2 && t.DataKbn != 1 && t.DataKbn != 6) {
        const QString column = QStringLiteral("F_CHIIKI_SHUSEI_KAKUSA");
        if (hasColumn(*t.DataObj, column))
            t.DataObj->COLDATA(column, s.TotalShuseiKakusa());
    }
}
