#include "records/RegionList.h"

#include "foundation/MduValmora.h"
#include "records/RegionKind.h"
#include "records/StoredRows.h"

namespace {

QString unreadNote(const StoredCell& cell, const QString& why)
{
    return cell.Unshown(cell.Column().caption, why);
}

// A figure shown as its whole number; blank, named, when it holds none.
QString figureText(const StoredCell& cell, QStringList& unread)
{
    if (cell.IsNull())
        return QString();
    const StoredValue::Reading<qint32> n = cell.Whole();
    if (n.read())
        return QString::number(*n.value);
    unread << unreadNote(cell, n.blank);
    return QString();
}

QString shownText(const StoredCell& cell, QStringList& unread)
{
    return cell.Column().kind == ColumnKind::Text ? cell.Text() : figureText(cell, unread);
}

} // namespace

QString RegionListEntry::kindName() const
{
    return chiikiKbn ? MduValmora::RegionKindName(*chiikiKbn) : QString();
}

QString RegionListEntry::itemKey() const
{
    return code ? QStringLiteral("K") + QString::number(*code) : QString();
}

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
    const dao::RecordsetPtr rs = db.openSnapshot(sql);
    const StoredRows rows(*rs, neighbourhoods ? QStringList{QStringLiteral("T_JYOKYO")}
                                              : QStringList{QStringLiteral("T_RUIJI"), QStringLiteral("T_JYOKYO")});
    QList<RegionListEntry> entries;
    for (; !rs->eof(); rs->moveNext()) {
        RegionListEntry entry;
        const StoredCell code = rows.Cell(QStringLiteral("F_CODE"));
        const StoredValue::Reading<qint32> read = code.Whole();
        entry.code = read.value;
        if (!read.read())
            entry.unread << unreadNote(code, read.blank);
        entry.fugou = shownText(rows.Cell(QStringLiteral("F_FUGOU")), entry.unread);
        entry.hyojunFugou = shownText(rows.Cell(QStringLiteral("F_HYOJUN_FUGOU")), entry.unread);
        const StoredCell stored = rows.Cell(QStringLiteral("F_CHIIKI_KBN"));
        entry.chiikiKbn = stored.Key().value;
        if (const RegionKind kind(stored); !kind.unknown.isEmpty())
            entry.unread << QStringLiteral("%1（%2）").arg(RegionKind::Caption(), kind.unknown);
        entry.youtoName = rows.Cell(QStringLiteral("F_YOUTO_NAME")).Text();
        entries.append(entry);
    }
    return entries;
}

QString RegionListNote(const QList<RegionListEntry>& entries, const QString& label)
{
    QStringList lines;
    for (const RegionListEntry& entry : entries)
        for (const QString& value : entry.unread)
            lines << QStringLiteral("%1 %2：%3").arg(label, entry.fugou, value);
    return UnshownNote(lines);
}
