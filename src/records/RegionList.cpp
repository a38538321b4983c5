#include "records/RegionList.h"

#include "foundation/MduMain.h"

QList<RegionListEntry> ReadRegionList(dao::Database& db, bool neighbourhoods, bool byStandardLand)
{
    const QString sql = neighbourhoods
                            ? QStringLiteral("SELECT \"F_CODE\", \"F_FUGOU\", \"F_HYOJUN_FUGOU\", \"F_CHIIKI_KBN\", \"F_YOUTO_NAME\""
                                             " FROM \"T_JYOKYO\" ORDER BY \"F_FUGOU\"")
                            : QStringLiteral("SELECT R.\"F_CODE\" AS \"F_CODE\", R.\"F_FUGOU\" AS \"F_FUGOU\","
                                             " R.\"F_HYOJUN_FUGOU\" AS \"F_HYOJUN_FUGOU\", J.\"F_CHIIKI_KBN\" AS \"F_CHIIKI_KBN\","
                                             " J.\"F_YOUTO_NAME\" AS \"F_YOUTO_NAME\""
                                             " FROM \"T_RUIJI\" AS R LEFT JOIN \"T_JYOKYO\" AS J ON R.\"F_JYOKYO_CODE\" = J.\"F_CODE\""
                                             " ORDER BY R.")
                                  + (byStandardLand ? QStringLiteral("\"F_HYOJUN_FUGOU\"") : QStringLiteral("\"F_FUGOU\""))
                                  + QStringLiteral(", R.\"F_GYO\"");
    dao::RecordsetPtr rs = db.openSnapshot(sql);
    const auto text = [&rs](const char* name) { return MduMain::NullToStr(rs->field(QString::fromLatin1(name))).toString(); };
    const auto number = [&rs](const char* name) { return MduMain::NullToZero(rs->field(QString::fromLatin1(name))).toLong(); };
    QList<RegionListEntry> entries;
    for (; !rs->eof(); rs->moveNext())
        entries.append({number("F_CODE"), text("F_FUGOU"), text("F_HYOJUN_FUGOU"), number("F_CHIIKI_KBN"), text("F_YOUTO_NAME")});
    return entries;
}
