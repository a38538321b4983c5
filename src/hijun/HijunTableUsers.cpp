#include "hijun/HijunTableUsers.h"

#include "foundation/MduMain.h"
#include "hijun/HijunAdoption.h"
#include "hijun/HijunCodes.h"
#include "hijun/HijunRegionList.h"
#include "hijun/HijunTableList.h"
#include "platform/AppPaths.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/MduDBCom.h"
#include "records/TableRows.h"

#include <QHash>

#include <algorithm>

namespace HijunTableUsers {

namespace {

QString text(const RecordBase& rec, const char* column)
{
    return rec.Cell(QString::fromLatin1(column)).Text();
}

qint32 whole(const RecordBase& rec, const char* column)
{
    return rec.Cell(QString::fromLatin1(column)).Whole().value.value_or(-1);
}

// The neighbourhood terms a similar region takes over.
struct Neighbourhood {
    qint32 fugou = 0;
    qint32 kind = 0;
    QString use;
    QString symbol; // as a list shows it: blank for one that is no whole number
};

// Whether the group (its factor kind, condition and item not read) is the one of the key's factor
// kind, table, region kind, use, side and symbol.
bool isGroup(HijunItemKey group, const HijunItemKey& key)
{
    group.kbn = key.kbn;
    group.jyokenName.clear();
    group.komokuName.clear();
    return group == key;
}

// Whether the groups are every group of the adopted table (its factor kind, name, region kind and
// use): the table is gone with them.
bool wholeTable(dao::Database& hijun, const QList<HijunItemKey>& groups, const HijunItemKey& adopted)
{
    const QStringList sideAndSymbol{QStringLiteral("F_JR_KBN"), QStringLiteral("F_JYOKYO_FUGOU"), QStringLiteral("F_RUIJI_FUGOU")};
    const QList<QList<StoredCell>> tied = HijunTableList::Distinct(
        hijun, sideAndSymbol, {adopted.kbn, adopted.hijunName, adopted.chiikiKbn, adopted.youtoName, {}, {}, {}});
    return !tied.isEmpty() && std::all_of(tied.cbegin(), tied.cend(), [&](const QList<StoredCell>& t) {
        HijunItemKey key = adopted;
        key.jrKbn = t[0].Key().value.value_or(-1);
        key.jyokyoFugou = t[1].Whole().value.value_or(-1);
        key.ruijiFugou = t[2].Text();
        return std::any_of(groups.cbegin(), groups.cend(), [&](const HijunItemKey& g) { return isGroup(g, key); });
    });
}

// Whether the region of the side and symbol, of the neighbourhood's kind and use, loses its table
// for either factor kind with the groups: they hold its items, or they are the whole table it adopts
// (one it names without items of its own).
bool adoptedByAny(dao::Database& hijun, const QList<HijunItemKey>& groups, qint32 side, const QString& fugou,
                  const Neighbourhood& n, const RecordBase& region)
{
    for (const qint32 kbn : {HijunCodes::Kobetsu, HijunCodes::Chiiki}) {
        const HijunItemKey adopted =
            HijunAdoption::Adopted(&hijun, HijunAdoption::RegionKey(kbn, side, fugou, n.kind, n.use, QString()), region);
        if (adopted.hijunName.isEmpty())
            continue;
        if (std::any_of(groups.cbegin(), groups.cend(), [&](const HijunItemKey& g) { return isGroup(g, adopted); })
            || wholeTable(hijun, groups, adopted))
            return true;
    }
    return false;
}

// Appends the regions of the card database that adopt one of the groups.
void collect(dao::Database& card, dao::Database& hijun, const QList<HijunItemKey>& groups, QStringList& users)
{
    QHash<qint32, Neighbourhood> neighbourhoods;
    ClsTTRJyokyo jyokyo;
    forEachRow(card, jyokyo, {}, {QStringLiteral("F_FUGOU")}, [&] {
        const Neighbourhood n{whole(jyokyo, "F_FUGOU"), jyokyo.Cell(QStringLiteral("F_CHIIKI_KBN")).Key().value.value_or(-1),
                              text(jyokyo, "F_YOUTO_NAME"), HijunRegionList::Symbol(jyokyo.Cell(QStringLiteral("F_FUGOU")))};
        neighbourhoods.insert(whole(jyokyo, "F_CODE"), n);
        if (adoptedByAny(hijun, groups, HijunCodes::Jyokyo, QString::number(n.fugou), n, jyokyo))
            users << QStringLiteral("近隣地域%1").arg(n.symbol);
    });
    ClsTTRRuiji ruiji;
    forEachRow(card, ruiji, {}, {QStringLiteral("F_JYOKYO_CODE"), QStringLiteral("F_GYO")}, [&] {
        const auto n = neighbourhoods.constFind(whole(ruiji, "F_JYOKYO_CODE"));
        if (n == neighbourhoods.cend())
            return;
        const QString fugou = text(ruiji, "F_FUGOU");
        if (adoptedByAny(hijun, groups, HijunCodes::Ruiji, fugou, *n, ruiji))
            users << QStringLiteral("類似地域%1（近隣地域%2）").arg(fugou, n->symbol);
    });
}

} // namespace

QStringList Of(const QString& folder, const QList<HijunItemKey>& groups)
{
    QStringList users;
    const QString file = AppPaths::findFile(folder, QStringLiteral("Terrion.MDB"));
    const QString tables = AppPaths::findFile(folder, QStringLiteral("Hijun.MDB"));
    if (groups.isEmpty() || !MduMain::IsFile(file) || !MduMain::IsFile(tables))
        return users;
    dao::DatabasePtr db;
    dao::DatabasePtr hijun;
    try {
        if (MduDBCom::OpenDB(db, file, false, false, false) && MduDBCom::OpenDB(hijun, tables, false, false, false))
            collect(*db, *hijun, groups, users);
    } catch (const std::exception&) {
        // a card that cannot be read names the regions read so far
    }
    MduDBCom::CloseDB(hijun, false);
    MduDBCom::CloseDB(db, false);
    return users;
}

} // namespace HijunTableUsers
