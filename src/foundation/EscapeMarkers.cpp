#include "foundation/EscapeMarkers.h"

#include "platform/Cp932.h"

#include <algorithm>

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

// The characters of a text one at a time, as Cp932::Decoder gives those of bytes.
class TextChars {
public:
    explicit TextChars(QStringView text) : m_at(text.utf16()), m_end(m_at + text.size()) {}
    bool atEnd() const { return m_at == m_end; }
    bool nextIs(char16_t c) const { return m_at != m_end && *m_at == c; }
    char16_t next() { return *m_at++; }

private:
    const char16_t* m_at;
    const char16_t* m_end;
};

// `buffer` made to hold `size` characters, its storage reused unless a text still shares it.
void makeRoom(QString& buffer, qsizetype size)
{
    if (buffer.isDetached())
        buffer.resize(size);
    else
        buffer = QString(size, Qt::Uninitialized);
}

// Five "@" in a row, the core of every marker.
constexpr qsizetype kMarkerAts = 5;

// Split in one pass over at most `count` characters of a line: what setting, splitting and
// restoring the markers gives, as long as the line holds no marker text. False, the split left
// unfinished, at the first five "@" in a row (every marker holds them; "@" is never dropped, so
// five in a row in the line stay in a row in an item). Items never grow and each one's zero
// takes its separator's place, so `buffer` is sized once and the views point into it.
template <typename Chars>
bool splitDirect(Chars chars, qsizetype count, QChar separator, QString& buffer, QList<QStringView>& items)
{
    items.clear();
    makeRoom(buffer, count + 1);
    char16_t* const first = reinterpret_cast<char16_t*>(buffer.data());
    char16_t* out = first;
    const char16_t* item = out;
    const char16_t sep = separator.unicode();
    const char16_t fullQuote = kFullQuote.unicode();
    bool inQuotes = false;
    while (!chars.atEnd()) {
        const char16_t c = chars.next();
        if (c != u'"' && c != sep && c != fullQuote && c != u'@') {
            *out++ = c;
        } else if (c == u'@') {
            *out++ = c;
            if (out - item >= kMarkerAts && std::all_of(out - kMarkerAts, out, [](char16_t a) { return a == u'@'; }))
                return false;
        } else if (c == u'"') {
            // A quote inside quotes stays unless the separator or the end follows.
            if (inQuotes && !chars.atEnd() && !chars.nextIs(sep))
                *out++ = c;
            else
                inQuotes = !inQuotes;
        } else if (c == sep) {
            if (inQuotes) {
                *out++ = c;
            } else {
                items.append(QStringView(item, out));
                *out++ = 0;
                item = out;
            }
        }
        // the full-width quote is dropped
    }
    // A line of nothing but quotes has no items.
    if (out != first || !items.isEmpty())
        items.append(QStringView(item, out));
    *out = 0;
    return true;
}

} // namespace

QStringList SplitMarked(const QString& line, QChar separator)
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

QStringList Split(const QString& line, QChar separator)
{
    QString buffer;
    QList<QStringView> views;
    if (!splitDirect(TextChars(line), line.size(), separator, buffer, views))
        return SplitMarked(line, separator);
    QStringList items;
    items.reserve(views.size());
    for (const QStringView item : views)
        items.append(item.toString());
    return items;
}

void Split(QByteArrayView line, QChar separator, QString& buffer, QList<QStringView>& items)
{
    if (splitDirect(Cp932::Decoder(line), line.size(), separator, buffer, items))
        return;
    const QStringList list = SplitMarked(Cp932::decode(line), separator);
    buffer = list.join(QChar(0));
    buffer.append(QChar(0));
    items.clear();
    qsizetype at = 0;
    for (const QString& item : list) {
        items.append(QStringView(buffer).sliced(at, item.size()));
        at += item.size() + 1;
    }
}

} // namespace EscapeMarkers
