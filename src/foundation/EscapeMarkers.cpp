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
// gives what setting, splitting and restoring the markers gives; false for a line with marker
// text. Items never grow, so `buffer` is sized once and the views point into it.
bool splitDirect(QStringView line, QChar separator, QString& buffer, QList<QStringView>& items)
{
    items.clear();
    buffer.resize(line.size());
    QChar* out = buffer.data();
    const QChar* item = out;
    bool inQuotes = false;
    bool anything = false; // a character or a separator outside the quotes
    int ats = 0;           // '@' in a row
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        ats = c == QLatin1Char('@') ? ats + 1 : 0;
        if (ats == 5)
            return false;
        if (c == QLatin1Char('"')) {
            if (inQuotes && i + 1 < line.size() && line[i + 1] != separator) {
                *out++ = c;
                anything = true;
            } else {
                inQuotes = !inQuotes;
            }
        } else if (c == kFullQuote) {
            continue;
        } else if (c == separator && !inQuotes) {
            items.append(QStringView(item, out));
            item = out;
            anything = true;
        } else {
            *out++ = c;
            anything = true;
        }
    }
    if (!anything)
        items.clear();
    else
        items.append(QStringView(item, out));
    return true;
}

QStringList splitMarked(const QString& line, QChar separator)
{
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

} // namespace

QStringList Split(const QString& line, QChar separator)
{
    QString buffer;
    QList<QStringView> views;
    if (!splitDirect(line, separator, buffer, views))
        return splitMarked(line, separator);
    QStringList items;
    items.reserve(views.size());
    for (const QStringView item : views)
        items.append(item.toString());
    return items;
}

void Split(QStringView line, QChar separator, QString& buffer, QList<QStringView>& items)
{
    if (splitDirect(line, separator, buffer, items))
        return;
    const QStringList list = splitMarked(line.toString(), separator);
    buffer = list.join(QString());
    items.clear();
    qsizetype at = 0;
    for (const QString& item : list) {
        items.append(QStringView(buffer).sliced(at, item.size()));
        at += item.size();
    }
}

} // namespace EscapeMarkers
