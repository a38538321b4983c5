#include "hijun/HijunTableUsers.h"

#include "foundation/MduMain.h"
#include "hijun/HijunCodes.h"
#include "platform/AppPaths.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/MduDBCom.h"
#include "records/TableRows.h"

#include <QHash>

namespace HijunTableUsers {

namespace {

QString text(const RecordBase& rec, const char* column)
{
    return MduMain::NullToStr(rec.COLDATA(QString::fromLatin1(column))).toString();
}

qint32 whole(const RecordBase& rec, const char* column)
{
    return MduMain::NullToZero(rec.COLDATA(QString::fromLatin1(column))).toLong();
}

// The neighbourhood terms a similar region takes over.
struct Neighbourhood {
    qint32 fugou = 0;
    qint32 kind = 0;
    QString use;
};

// A group adopted by a region of the side and symbol, of the neighbourhood's kind and use, under
// one of its two stored table names.
bool adopts(const HijunItemKey& g, qint32 side, qint32 jyokyoFugou, const QString& ruijiFugou, const Neighbourhood& n,
            const RecordBase& region)
{
    return g.jrKbn == side && g.jyokyoFugou == jyokyoFugou && g.ruijiFugou == ruijiFugou && g.chiikiKbn == n.kind
           && g.youtoName == n.use && !g.hijunName.isEmpty()
           && (g.hijunName == text(region, "F_HYOJUN_HIJUN_NAME") || g.hijunName == text(region, "F_CHIIKI_HIJUN_NAME"));
}

bool adoptedByAny(const QList<HijunItemKey>& groups, qint32 side, qint32 jyokyoFugou, const QString& ruijiFugou,
                  const Neighbourhood& n, const RecordBase& region)
{
    for (const HijunItemKey& g : groups)
        if (adopts(g, side, jyokyoFugou, ruijiFugou, n, region))
            return true;
    return false;
}

// Appends the regions of the card database that adopt one of the groups.
void collect(dao::Database& card, const QList<HijunItemKey>& groups, QStringList& users)
{
    QHash<qint32, Neighbourhood> neighbourhoods;
    ClsTTRJyokyo jyokyo;
    forEachRow(card, jyokyo, {}, {QStringLiteral("F_FUGOU")}, [&] {
        const Neighbourhood n{whole(jyokyo, "F_FUGOU"), whole(jyokyo, "F_CHIIKI_KBN"), text(jyokyo, "F_YOUTO_NAME")};
        neighbourhoods.insert(whole(jyokyo, "F_CODE"), n);
        if (adoptedByAny(groups, HijunCodes::Jyokyo, n.fugou, QString(), n, jyokyo))
            users << QStringLiteral("近隣地域%1").arg(n.fugou);
    });
    ClsTTRRuiji ruiji;
    forEachRow(card, ruiji, {}, {QStringLiteral("F_JYOKYO_CODE"), QStringLiteral("F_GYO")}, [&] {
        const auto n = neighbourhoods.constFind(whole(ruiji, "F_JYOKYO_CODE"));
        if (n == neighbourhoods.cend())
            return;
        const QString fugou = text(ruiji, "F_FUGOU");
        if (adoptedByAny(groups, HijunCodes::Ruiji, 0, fugou, *n, ruiji))
            users << QStringLiteral("類似地域%1（近隣地域%2）").arg(fugou).arg(n->fugou);
    });
}

} // namespace

QStringList Of(const QString& folder, const QList<HijunItemKey>& groups)
{
    QStringList users;
    const QString file = AppPaths::findFile(folder, QStringLiteral("Terrion.MDB"));
    if (groups.isEmpty() || !MduMain::IsFile(file))
        return users;
    dao::DatabasePtr db;
    try {
        if (MduDBCom::OpenDB(db, file, false, false, false))
            collect(*db, groups, users);
    } catch (const std::exception&) {
        // a card that cannot be read names the regions read so far
    }
    MduDBCom::CloseDB(db, false);
    return users;
}

bool Held(const QString& folder, const HijunItemKey& region)
{
    if (region.hijunName.isEmpty())
        return false;
    bool held = false;
    try {
        dao::DatabasePtr hijun;
        if (MduDBCom::OpenDB(hijun, MduMain::AddPathSep(folder) + QStringLiteral("Hijun.MDB"), false, false, false))
            held = countRows(*hijun, QStringLiteral("T_MAIN"),
                             {{QStringLiteral("F_KBN"), region.kbn},
                              {QStringLiteral("F_CHIIKI_KBN"), region.chiikiKbn},
                              {QStringLiteral("F_YOUTO_NAME"), region.youtoName},
                              {QStringLiteral("F_JR_KBN"), region.jrKbn},
                              {QStringLiteral("F_JYOKYO_FUGOU"), region.jyokyoFugou},
                              {QStringLiteral("F_RUIJI_FUGOU"), region.ruijiFugou},
                              {QStringLiteral("F_HIJUN_NAME"), region.hijunName}})
                   > 0;
        MduDBCom::CloseDB(hijun, false);
    } catch (const std::exception&) {
        held = false;
    }
    return held;
}

} // namespace HijunTableUsers
