#include "youin/YouinItemCatalogue.h"

#include "platform/VbError.h"

#include <QFile>
#include <QStringList>
#include <array>

QString YouinLayoutRow::cellText(int column) const
{
    switch (column) {
    case 1:
    case 2:
        return QStringLiteral("1");
    case 3:
        return jyokenName;
    case 4:
        return komokuName;
    case 5:
        return caption;
    case 6:
        return label;
    default:
        return QString();
    }
}

// Data files, UTF-8, tab-separated, one header line, per factor kind (prefix "kobetsu" or "chiiki"):
// - <prefix>-items.tsv: condition, item, label, unit, kinds, label for kinds, unit for kinds. The
//   region kinds listed in "kinds" (comma-separated) take the last two values instead of label
//   and unit.
// - <prefix>-layout<kind>.tsv: condition, item, grid label, catalogue ("yes" or empty), uses,
//   not for uses. A row with uses is shown only for those use names, a row with "not for uses"
//   for every use name but those (comma-separated, compared exactly).
// - kobetsu-to-chiiki.tsv: kind, area condition, area item, individual condition, individual item.
// - <prefix>-captions.tsv: kind, use, condition, pieces (comma-separated, empty pieces allowed).
//   A row with a kind (and a use) overrides the row without; no pieces: no caption.
namespace {

constexpr int kRegionKinds = 8;

struct ListItem {
    YouinItem item;
    QList<int> kinds;   // region kinds that take the values below
    QString kindHojyo;
    QString kindUnit;
};

struct LayoutLine {
    QString jyoken;
    QString komoku;
    QString label;
    bool catalogue = false;
    QStringList uses;
    QStringList notUses;

    bool admits(const QString& youtoName) const
    {
        return (uses.isEmpty() || uses.contains(youtoName)) && !notUses.contains(youtoName);
    }
};

struct CaptionLine {
    int kind = 0; // 0: every kind
    QString use;  // empty: every use
    QString jyoken;
    QStringList pieces;
};

struct FactorKind {
    std::array<QVector<YouinItem>, kRegionKinds + 1> items; // [0]: no particular kind
    std::array<QVector<LayoutLine>, kRegionKinds> layouts;
    QVector<CaptionLine> captions;
};

[[noreturn]] void malformed(const QString& file, const QString& what)
{
    throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("factor item data %1: %2").arg(file, what));
}

QStringList splitList(const QString& field)
{
    return field.isEmpty() ? QStringList() : field.split(QLatin1Char(','));
}

int readKind(const QString& name, const QString& field)
{
    bool ok = false;
    const int kind = field.toInt(&ok);
    if (!ok || kind < 1 || kind > kRegionKinds)
        malformed(name, QStringLiteral("no region kind %1").arg(field));
    return kind;
}

QVector<ListItem> readItems(const QString& prefix)
{
    const QString name = prefix + QStringLiteral("-items.tsv");
    QVector<ListItem> items;
    for (const QStringList& f : YouinItemCatalogue::dataTable(
             name, {"condition", "item", "label", "unit", "kinds", "label for kinds", "unit for kinds"})) {
        ListItem line{{f[0], f[1], f[2], f[3]}, {}, f[5], f[6]};
        for (const QString& kind : splitList(f[4]))
            line.kinds << readKind(name, kind);
        items << line;
    }
    return items;
}

QVector<LayoutLine> readLayout(const QString& prefix, int kind)
{
    const QString name = QStringLiteral("%1-layout%2.tsv").arg(prefix).arg(kind);
    QVector<LayoutLine> layout;
    for (const QStringList& f :
         YouinItemCatalogue::dataTable(name, {"condition", "item", "label", "catalogue", "uses", "not for uses"})) {
        if (!f[3].isEmpty() && f[3] != QLatin1String("yes"))
            malformed(name, QStringLiteral("catalogue mark %1").arg(f[3]));
        layout << LayoutLine{f[0], f[1], f[2], !f[3].isEmpty(), splitList(f[4]), splitList(f[5])};
    }
    return layout;
}

QVector<CaptionLine> readCaptions(const QString& prefix)
{
    const QString name = prefix + QStringLiteral("-captions.tsv");
    QVector<CaptionLine> captions;
    for (const QStringList& f : YouinItemCatalogue::dataTable(name, {"kind", "use", "condition", "pieces"}))
        captions << CaptionLine{f[0].isEmpty() ? 0 : readKind(name, f[0]), f[1], f[2], splitList(f[3])};
    return captions;
}

FactorKind readFactorKind(const QString& prefix)
{
    FactorKind data;
    const QVector<ListItem> items = readItems(prefix);
    for (int kind = 0; kind <= kRegionKinds; ++kind) {
        for (const ListItem& line : items) {
            YouinItem item = line.item;
            if (line.kinds.contains(kind)) {
                item.hojyoText = line.kindHojyo;
                item.unitText = line.kindUnit;
            }
            data.items[kind] << item;
        }
    }
    for (int kind = 1; kind <= kRegionKinds; ++kind)
        data.layouts[kind - 1] = readLayout(prefix, kind);
    data.captions = readCaptions(prefix);
    return data;
}

const FactorKind* factorKind(int youinKbn)
{
    static const std::array<FactorKind, 2> data = {readFactorKind(QStringLiteral("kobetsu")),
                                                   readFactorKind(QStringLiteral("chiiki"))};
    return youinKbn == 1 || youinKbn == 2 ? &data[youinKbn - 1] : nullptr;
}

// The caption pieces of a condition: the most particular line that fits kind and use.
QStringList captionPieces(const FactorKind& data, int kind, const QString& youtoName, const QString& jyoken)
{
    const CaptionLine* best = nullptr;
    int bestRank = -1;
    for (const CaptionLine& line : data.captions) {
        if (line.jyoken != jyoken || (line.kind != 0 && line.kind != kind) ||
            (!line.use.isEmpty() && line.use != youtoName))
            continue;
        const int rank = (line.kind != 0 ? 2 : 0) + (line.use.isEmpty() ? 0 : 1);
        if (rank > bestRank) {
            best = &line;
            bestRank = rank;
        }
    }
    return best ? best->pieces : QStringList();
}

} // namespace

QVector<QStringList> YouinItemCatalogue::dataTable(const QString& name, const QStringList& header)
{
    QFile file(QStringLiteral(":/youin/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw VbError(VbError::FileNotFound, QStringLiteral("no factor item data %1").arg(name));
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty() || lines.first().split(QLatin1Char('\t')) != header)
        malformed(name, QStringLiteral("unexpected header"));
    QVector<QStringList> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(QLatin1Char('\t'));
        if (fields.size() != header.size())
            malformed(name, QStringLiteral("line %1 has %2 fields").arg(i + 1).arg(fields.size()));
        rows << fields;
    }
    return rows;
}

const QVector<YouinItem>& YouinItemCatalogue::items(int youinKbn, int chiikiKbn)
{
    static const QVector<YouinItem> none;
    const FactorKind* data = factorKind(youinKbn);
    if (!data)
        return none;
    return data->items[chiikiKbn >= 1 && chiikiKbn <= kRegionKinds ? chiikiKbn : 0];
}

QVector<YouinLayoutRow> YouinItemCatalogue::layoutRows(int youinKbn, int chiikiKbn, const QString& youtoName)
{
    const FactorKind* data = factorKind(youinKbn);
    if (!data || chiikiKbn < 1 || chiikiKbn > kRegionKinds)
        return {};

    QVector<YouinLayoutRow> rows;
    for (const LayoutLine& line : data->layouts[chiikiKbn - 1]) {
        if (line.admits(youtoName))
            rows << YouinLayoutRow{line.jyoken, line.komoku, QString(), line.label, line.catalogue, false};
    }

    // Caption pieces down the first rows of each condition; a line under each condition but the last.
    for (qsizetype first = 0; first < rows.size();) {
        qsizetype end = first;
        while (end < rows.size() && rows[end].jyokenName == rows[first].jyokenName)
            ++end;
        const QStringList pieces = captionPieces(*data, chiikiKbn, youtoName, rows[first].jyokenName);
        for (qsizetype i = 0; i < pieces.size() && first + i < end; ++i)
            rows[first + i].caption = pieces[i];
        rows[end - 1].lineBelow = end < rows.size();
        first = end;
    }
    return rows;
}

const QVector<YouinCopyPair>& YouinItemCatalogue::copyPairs(int chiikiKbn)
{
    static const std::array<QVector<YouinCopyPair>, kRegionKinds + 1> pairs = [] {
        const QString name = QStringLiteral("kobetsu-to-chiiki.tsv");
        std::array<QVector<YouinCopyPair>, kRegionKinds + 1> byKind;
        for (const QStringList& f : dataTable(name, {"kind", "area condition", "area item", "individual condition",
                                                     "individual item"}))
            byKind[readKind(name, f[0])] << YouinCopyPair{f[1], f[2], f[3], f[4]};
        return byKind;
    }();
    return pairs[chiikiKbn >= 1 && chiikiKbn <= kRegionKinds ? chiikiKbn : 0];
}
