#include "foundation/EscapeMarkers.h"

namespace EscapeMarkers {

namespace {
const QChar kRightQuote(0x201D);
const QChar kLeftQuote(0x201C);
const QChar kFullComma(0xFF0C);
const QChar kFullQuote(0xFF02);
}

QString Set(const QString& line, QChar separator)
{
    QString out;
    out.reserve(line.size() + 16);
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            const bool last = i + 1 == line.size();
            if (inQuotes && !last && line[i + 1] != separator)
                out += Quote;
            else {
                inQuotes = !inQuotes;
                out += c;
            }
        } else if (c == separator && inQuotes) {
            out += Separator;
        } else if (c == kRightQuote) {
            out += RightQuote;
        } else if (c == kLeftQuote) {
            out += LeftQuote;
        } else if (c == kFullComma) {
            out += FullComma;
        } else {
            out += c;
        }
    }
    return out;
}

QString Restore(const QString& item, QChar separator)
{
    QString out = item;
    out.replace(Quote, QStringLiteral("\""));
    out.replace(Separator, QString(separator));
    out.replace(RightQuote, QString(kRightQuote));
    out.replace(LeftQuote, QString(kLeftQuote));
    out.replace(FullComma, QString(kFullComma));
    return out;
}

namespace {

// Split in one pass, for lines that hold no marker text (every marker holds "@@@@@"), where it
// gives what setting, splitting and restoring the markers gives.
QStringList splitDirect(const QString& line, QChar separator)
{
    QStringList items;
    QString item;
    bool inQuotes = false;
    bool anything = false; // a character or a separator outside the quotes
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            if (inQuotes && i + 1 < line.size() && line[i + 1] != separator) {
                item += c;
                anything = true;
            } else {
                inQuotes = !inQuotes;
            }
        } else if (c == kFullQuote) {
            continue;
        } else if (c == separator && !inQuotes) {
            items.append(item);
            item.clear();
            anything = true;
        } else {
            item += c;
            anything = true;
        }
    }
    if (!anything)
        return {};
    items.append(item);
    return items;
}

} // namespace

QStringList Split(const QString& line, QChar separator)
{
    if (!line.contains(QLatin1String("@@@@@")))
        return splitDirect(line, separator);
    QString marked = Set(line, separator);
    // Quotes go, the full-width one too: the comparison ignores character width.
    marked.remove(QLatin1Char('"'));
    marked.remove(kFullQuote);
    if (marked.isEmpty())
        return {};
    QStringList items = marked.split(separator);
    for (QString& item : items)
        item = Restore(item, separator);
    return items;
}

} // namespace EscapeMarkers
