/*
 * Looks up a fixed cell setting by condition, item, region kind and factor kind in a table parsed
 * once from the embedded data file. The first Find that passes its range check makes lines() read
 * the file: readApplies turns the third field into a grid of flags, readSetting turns the last two
 * into a YouinCellSetting, and the line is filed under each of its items. Find then returns the
 * first filed line whose flag is set. A field that fails its check raises VbError out of Find, so
 * a bad line is not silently skipped.
 */
#include "youin/grid/YouinCellSettings.h"

#include "platform/VbError.h"
#include "youin/YouinItemCatalogue.h"

#include <QHash>

// youin/cell-settings.tsv, UTF-8, tab-separated, one header line: condition, items (separated by
// ";"), applies to, setting, values. "applies to" is empty for every region kind and factor
// kind, else comma-separated tokens: "k" region kind k, "k:f" region kind k with factor kind f,
// "!k" every region kind but k. Settings and their values: "number" max/min/places, "text" and
// "edit" the length, "list" the entries separated by ",", "zoning" nothing.
namespace {

constexpr int kRegionKinds = 8;

struct Line {
    // Both kinds count from 1 and index directly; row 0 and column 0 stay false.
    bool applies[kRegionKinds + 1][3] = {}; // [region kind][factor kind]
    YouinCellSetting setting;
};

[[noreturn]] void malformed(const QString& what)
{
    throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("factor cell settings: %1").arg(what));
}

int number(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        malformed(QStringLiteral("no number %1").arg(text));
    return value;
}

int kindOf(const QString& text)
{
    const int kind = number(text);
    if (kind < 1 || kind > kRegionKinds)
        malformed(QStringLiteral("no region kind %1").arg(text));
    return kind;
}

void readApplies(Line& line, const QString& field)
{
    // Flags are only ever added, so tokens combine: "1:1,1:2" ends the same as "1". Factor kind 0
    // stands for both.
    const auto set = [&line](int kind, int youinKbn) {
        for (int f = 1; f <= 2; ++f)
            line.applies[kind][f] = line.applies[kind][f] || youinKbn == 0 || youinKbn == f;
    };
    if (field.isEmpty()) {
        for (int k = 1; k <= kRegionKinds; ++k)
            set(k, 0);
        return;
    }
    for (const QString& token : field.split(QLatin1Char(','))) {
        if (token.startsWith(QLatin1Char('!'))) {
            // The rest of the token must be a bare kind: "!5" sets the seven others for both
            // factor kinds, while "!5:1" fails in number().
            const int but = kindOf(token.mid(1));
            for (int k = 1; k <= kRegionKinds; ++k) {
                if (k != but)
                    set(k, 0);
            }
            continue;
        }
        const QStringList parts = token.split(QLatin1Char(':'));
        const int youinKbn = parts.size() == 2 ? number(parts[1]) : 0;
        if (parts.size() > 2 || youinKbn < 0 || youinKbn > 2)
            malformed(QStringLiteral("applies to %1").arg(token));
        set(kindOf(parts[0]), youinKbn);
    }
}

YouinCellSetting readSetting(const QString& kind, const QString& values)
{
    YouinCellSetting s;
    if (kind == QLatin1String("number")) {
        const QStringList f = values.split(QLatin1Char('/'));
        if (f.size() != 3)
            malformed(QStringLiteral("number setting %1").arg(values));
        s.kind = YouinCellSetting::Kind::Number;
        // The limits stay text because the number cell takes them as text; an empty one means the
        // cell's default limit.
        s.max = f[0];
        s.min = f[1];
        s.places = qint16(number(f[2]));
    } else if (kind == QLatin1String("text") || kind == QLatin1String("edit")) {
        s.kind = kind == QLatin1String("text") ? YouinCellSetting::Kind::Text : YouinCellSetting::Kind::Edit;
        s.length = qint16(number(values));
    } else if (kind == QLatin1String("list")) {
        s.kind = YouinCellSetting::Kind::List;
        s.entries = values.split(QLatin1Char(','));
    } else if (kind == QLatin1String("zoning")) {
        s.kind = YouinCellSetting::Kind::Zoning;
    } else {
        malformed(QStringLiteral("setting %1").arg(kind));
    }
    return s;
}

// Lines by condition and item, in file order.
const QHash<QString, QVector<Line>>& lines()
{
    // If the reading throws, the static stays uninitialised and the next call reads the file
    // again.
    static const QHash<QString, QVector<Line>> byKey = [] {
        QHash<QString, QVector<Line>> table;
        for (const QStringList& f : YouinItemCatalogue::dataTable(
                 QStringLiteral("cell-settings.tsv"), {"condition", "items", "applies to", "setting", "values"})) {
            Line line;
            readApplies(line, f[2]);
            line.setting = readSetting(f[3], f[4]);
            // The separator keeps "ab" + "c" apart from "a" + "bc". Appending keeps file order, on
            // which Find relies.
            for (const QString& item : f[1].split(QLatin1Char(';')))
                table[f[0] + QChar(0x1f) + item] << line;
        }
        return table;
    }();
    return byKey;
}

} // namespace

const YouinCellSetting* YouinCellSettings::Find(int chiikiKbn, int youinKbn, const QString& szJyokenName,
                                                const QString& szKomokuName)
{
    // Also keeps the indexes into applies within bounds.
    if (chiikiKbn < 1 || chiikiKbn > kRegionKinds || youinKbn < 1 || youinKbn > 2)
        return nullptr;
    const auto found = lines().constFind(szJyokenName + QChar(0x1f) + szKomokuName);
    if (found == lines().constEnd())
        return nullptr;
    // The first match wins, so of two lines that overlap for an item the earlier one in the file
    // decides. The pointer stays usable because the table is not changed once built.
    for (const Line& line : *found) {
        if (line.applies[chiikiKbn][youinKbn])
            return &line.setting;
    }
    return nullptr;
}
