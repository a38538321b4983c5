/*
 * Answers which comparison table a region uses and what that table holds for it. A region's key is
 * built first, then completed with a table name: the one its record stores, or else the first
 * named table that has items for the region. The lookups differ only in how narrowly they filter
 * the stored items, either by factor kind, region kind and use, or by side and symbol as well.
 * Comparing the two results tells a table that exists but lacks the region's items from one that
 * is gone. Nothing is kept between calls, so each answer reflects the database as it is read.
 */
#include "hijun/HijunAdoption.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "hijun/HijunCodes.h"
#include "hijun/HijunTableList.h"
#include "records/RecordBase.h"

#include <algorithm>

namespace HijunAdoption {

namespace {

// The items of the region's factor kind, region kind and use, of any side.
HijunTableList::Filter kindFilter(const HijunItemKey& region)
{
    // Side, symbol and table name stay unset in the filter, which is what lets items of any side
    // through.
    HijunTableList::Filter filter;
    filter.kbn = region.kbn;
    filter.chiikiKbn = region.chiikiKbn;
    filter.youtoName = region.youtoName;
    return filter;
}

// The items of the region itself: its side and symbol too.
HijunTableList::Filter regionFilter(const HijunItemKey& region)
{
    HijunTableList::Filter filter = kindFilter(region);
    filter.jrKbn = region.jrKbn;
    filter.jyokyoFugou = region.jyokyoFugou;
    filter.ruijiFugou = region.ruijiFugou;
    return filter;
}

} // namespace

// Only the symbol that belongs to the side is filled, so keys of the same region compare equal
// whatever else was passed. For side Jyokyo, "3" gives jyokyoFugou 3 and an empty ruijiFugou; for
// Ruiji, "a" gives 0 and "a"; with no tie both stay blank. A Jyokyo symbol that is not a whole
// number becomes 0.
HijunItemKey RegionKey(qint32 kbn, qint32 jrKbn, const QString& fugou, qint32 chiikiKbn, const QString& youtoName,
                       const QString& hijunName)
{
    HijunItemKey key;
    key.kbn = kbn;
    key.jrKbn = jrKbn;
    key.jyokyoFugou = jrKbn == HijunCodes::Jyokyo ? fugou.toInt() : 0;
    key.ruijiFugou = jrKbn == HijunCodes::Ruiji ? fugou : QString();
    key.chiikiKbn = chiikiKbn;
    key.youtoName = youtoName;
    key.hijunName = hijunName;
    return key;
}

HijunItemKey ItemKey(const HijunItemKey& region, const QString& jyokenName, const QString& komokuName)
{
    HijunItemKey key = region;
    key.jyokenName = jyokenName;
    key.komokuName = komokuName;
    return key;
}

QString RegionName(const HijunItemKey& region)
{
    return MduValmora::RegionSideName(region.jrKbn)
           + (region.jrKbn == HijunCodes::Ruiji ? region.ruijiFugou : QString::number(region.jyokyoFugou));
}

// The fallback runs one way: an area factor without its own name takes the individual one, but an
// individual factor without a name stays empty even if an area name is stored.
QString StoredName(qint32 kbn, const QString& hyojunHijunName, const QString& chiikiHijunName)
{
    if (kbn == HijunCodes::Chiiki && !chiikiHijunName.isEmpty())
        return chiikiHijunName;
    return hyojunHijunName;
}

namespace {

// A column's text ("" for Null or a column the record lacks).
QString columnText(const RecordBase& record, const QString& column)
{
    // Column indexes count from 1. The range is tested before Cell is called, so a record type
    // without the column yields an empty text.
    const qint32 index = record.ColIndex(column);
    return index >= 1 && index <= record.ItemCount() ? record.Cell(column).Text() : QString();
}

} // namespace

QString StoredName(qint32 kbn, const RecordBase& record)
{
    return StoredName(kbn, columnText(record, QStringLiteral("F_HYOJUN_HIJUN_NAME")),
                      columnText(record, QStringLiteral("F_CHIIKI_HIJUN_NAME")));
}

QString AdoptedName(dao::Database* hijun, const HijunItemKey& region, const RecordBase& record)
{
    return AdoptedName(hijun, region, columnText(record, QStringLiteral("F_HYOJUN_HIJUN_NAME")),
                       columnText(record, QStringLiteral("F_CHIIKI_HIJUN_NAME")));
}

// The stored name wins even if no such table exists any more; HoldingOf then reports it as Gone.
// The database is read only when the stored name is empty, so a null hijun is accepted.
QString AdoptedName(dao::Database* hijun, const HijunItemKey& region, const QString& hyojunHijunName,
                    const QString& chiikiHijunName)
{
    const QString stored = StoredName(region.kbn, hyojunHijunName, chiikiHijunName);
    if (!stored.isEmpty() || !hijun)
        return stored;
    try {
        return DefaultName(*hijun, region);
    } catch (const std::exception&) {
        // The stored name is empty at this point, so a failed read looks to the caller like a
        // region that has no table.
        return stored; // no table to take: the region's rows show it
    }
}

// The region is taken by value, so the caller's key keeps its own table name.
HijunItemKey Adopted(dao::Database* hijun, HijunItemKey region, const RecordBase& record)
{
    region.hijunName = AdoptedName(hijun, region, record);
    return region;
}

// Checks run from the name outwards: an empty name is answered without reading the database, an
// unlisted one is Gone, and the held flag set by Tables decides the rest.
Holding HoldingOf(dao::Database& hijun, const HijunItemKey& region)
{
    if (region.hijunName.isEmpty())
        return Holding::NoTable;
    const QList<Table> tables = Tables(hijun, region);
    const auto table = std::find_if(tables.cbegin(), tables.cend(), [&](const Table& t) { return t.name == region.hijunName; });
    if (table == tables.cend())
        return Holding::Gone;
    return table->held ? Holding::Held : Holding::NoItems;
}

QString Caption(const QString& name, Holding holding)
{
    switch (holding) {
    case Holding::NoItems: return name + QStringLiteral("（この地域の項目なし）");
    case Holding::Gone: return name + QStringLiteral("（比準表がありません）");
    case Holding::NoTable:
    case Holding::Held: break;
    }
    return name;
}

// Two queries are merged: first the tables with items for the region, then the remaining ones of
// the same kind and use. If B holds items and the wider query gives A, B and C, the result is B
// (held), A, C.
QList<Table> Tables(dao::Database& hijun, const HijunItemKey& region)
{
    const QStringList held = HijunTableList::Names(hijun, regionFilter(region));
    QList<Table> tables;
    for (const QString& name : held)
        tables.append({name, true});
    for (const QString& name : HijunTableList::Names(hijun, kindFilter(region))) {
        // The wider query returns the held tables again, so they are left out here to list each
        // table once.
        if (!held.contains(name))
            tables.append({name, false});
    }
    return tables;
}

QString DefaultName(dao::Database& hijun, const HijunItemKey& region)
{
    const QStringList held = HijunTableList::Names(hijun, regionFilter(region));
    // Items stored under an empty table name are passed over, since an empty result means that no
    // table was found.
    const auto named = std::find_if(held.cbegin(), held.cend(), [](const QString& name) { return !name.isEmpty(); });
    return named == held.cend() ? QString() : *named;
}

QSet<std::pair<QString, QString>> HeldItems(dao::Database& hijun, const HijunItemKey& region)
{
    HijunTableList::Filter filter = regionFilter(region);
    filter.hijunName = region.hijunName;
    QSet<std::pair<QString, QString>> items;
    // Each row's cells come in the order of the columns asked for, so row[0] is the condition and
    // row[1] the item.
    for (const QList<StoredCell>& row :
         HijunTableList::Distinct(hijun, {QStringLiteral("F_JYOKEN_NAME"), QStringLiteral("F_KOMOKU_NAME")}, filter))
        items.insert({row[0].Text(), row[1].Text()});
    return items;
}

} // namespace HijunAdoption
