#include "hijun/KomokuCatalogue.h"

#include "foundation/MduValmora.h"
#include "platform/VbError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

bool KomokuItem::isEnabled(int rank, int column) const
{
    if (enable.isEmpty() || rank < 1 || rank > ranks.size() || column < 1 || column > columns.size())
        return false;
    return enable[(rank - 1) * columns.size() + column - 1];
}

// Data file of one region kind: {"ChiikiKbn": n, "individual": [lines], "area": [lines]}, one line
// per item in group order. A line holds "jyoken", "komoku", "ranks", "titles" (texts as stored),
// "columns" (one object per title: "type", "length", "places", "min", "max", "list"), and when
// they apply "uses" (the use numbers that get the line; all when absent), "off" or "on" (the only
// enabled cells) as [rank, column] pairs, "derive": false, "keta" (else 2), "calc" (else 1).
namespace {

constexpr int kRegionKinds = 8;

[[noreturn]] void malformed(int kind, const QString& what)
{
    throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("comparison-table catalogue of region kind %1: %2")
                                                    .arg(kind)
                                                    .arg(what));
}

// The parts of a comma-separated list; none when the list is empty or only spaces.
QStringList splitList(const QString& list)
{
    const bool blank = std::all_of(list.cbegin(), list.cend(), [](QChar c) { return c == QLatin1Char(' '); });
    return blank ? QStringList() : list.split(QLatin1Char(','));
}

KomokuColumn readColumn(const QJsonObject& json)
{
    KomokuColumn col;
    col.dataType = json.value(QLatin1String("type")).toString();
    col.dataLength = qint16(json.value(QLatin1String("length")).toInt());
    col.places = qint16(json.value(QLatin1String("places")).toInt());
    col.max = json.value(QLatin1String("max")).toString();
    col.min = json.value(QLatin1String("min")).toString();
    QStringList entries;
    for (const QJsonValue& entry : json.value(QLatin1String("list")).toArray())
        entries << entry.toString();
    col.combo = entries.join(QLatin1Char('\t'));
    return col;
}

// Sets the listed (rank, column) cells, counted from 1, to `value`.
void setCells(int kind, KomokuItem& item, const QJsonArray& cells, bool value)
{
    for (const QJsonValue& cell : cells) {
        const int rank = cell[0].toInt();
        const int column = cell[1].toInt();
        if (rank < 1 || rank > item.ranks.size() || column < 1 || column > item.columns.size())
            malformed(kind, QStringLiteral("%1: no cell %2,%3").arg(item.komokuName).arg(rank).arg(column));
        item.enable[(rank - 1) * item.columns.size() + column - 1] = value;
    }
}

KomokuItem readItem(int kind, const QJsonObject& json)
{
    KomokuItem item;
    item.jyokenName = json.value(QLatin1String("jyoken")).toString();
    item.komokuName = json.value(QLatin1String("komoku")).toString();
    item.rankString = json.value(QLatin1String("ranks")).toString();
    item.ranks = splitList(item.rankString);
    item.jyokenTitleString = json.value(QLatin1String("titles")).toString();
    item.jyokenTitles = splitList(item.jyokenTitleString);

    for (const QJsonValue& col : json.value(QLatin1String("columns")).toArray())
        item.columns << readColumn(col.toObject());
    if (item.columns.size() != item.jyokenTitles.size())
        malformed(kind, QStringLiteral("%1: %2 titles, %3 columns")
                            .arg(item.komokuName)
                            .arg(item.jyokenTitles.size())
                            .arg(item.columns.size()));

    // Every cell takes a value, unless the item lists the cells that are off or the only ones on.
    if (!item.ranks.isEmpty() && !item.columns.isEmpty()) {
        const QJsonArray onOnly = json.value(QLatin1String("on")).toArray();
        item.enable.fill(onOnly.isEmpty(), item.ranks.size() * item.columns.size());
        setCells(kind, item, onOnly, true);
        setCells(kind, item, json.value(QLatin1String("off")).toArray(), false);
    }

    item.getRankEnable = json.value(QLatin1String("derive")).toBool(true);
    item.searchTop = true;
    const int uses = MduValmora::UsageCount(kind);
    item.keta6Kaitei.fill(qint16(json.value(QLatin1String("keta")).toInt(2)), uses);
    item.calcKbn6Kaitei.fill(qint16(json.value(QLatin1String("calc")).toInt(1)), uses);
    return item;
}

// Whether an item line of the data applies to the use; a line without "uses" applies to all.
bool appliesTo(const QJsonObject& json, int use)
{
    const QJsonValue uses = json.value(QLatin1String("uses"));
    return uses.isUndefined() || uses.toArray().contains(use);
}

QJsonObject readKind(int kind)
{
    QFile file(QStringLiteral(":/hijun/chiiki%1.json").arg(kind));
    if (!file.open(QIODevice::ReadOnly))
        throw VbError(VbError::FileNotFound, QStringLiteral("no comparison-table catalogue of region kind %1").arg(kind));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (!doc.isObject())
        malformed(kind, error.errorString());
    return doc.object();
}

QVector<KomokuGroup> build()
{
    QVector<KomokuGroup> groups;
    for (int kind = 1; kind <= kRegionKinds; ++kind) {
        const QJsonObject data = readKind(kind);
        const QJsonArray lists[] = {data.value(QLatin1String("individual")).toArray(),
                                    data.value(QLatin1String("area")).toArray()};
        for (int use = MduValmora::UsageFirst(kind); use <= MduValmora::UsageCount(kind); ++use) {
            for (int youin = 1; youin <= 2; ++youin) {
                KomokuGroup group;
                group.chiikiKbn = kind;
                group.youinKbn = youin;
                group.youtoName = MduValmora::UsageName(kind, use);
                for (const QJsonValue& line : lists[youin - 1]) {
                    if (appliesTo(line.toObject(), use))
                        group.items << readItem(kind, line.toObject());
                }
                groups << group;
            }
        }
    }
    return groups;
}

} // namespace

const QVector<KomokuGroup>& KomokuCatalogue::groups()
{
    static const QVector<KomokuGroup> catalogue = build();
    return catalogue;
}
