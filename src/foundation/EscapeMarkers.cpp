#include "foundation/EscapeMarkers.h"

#include "platform/Cp932.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// What SplitUndecoded looks for in up to sixteen bytes of a line, one bit a byte.
struct ByteMasks {
    unsigned separators = 0;
    unsigned quotes = 0;
    unsigned ats = 0;    // "@"
    unsigned high = 0;   // from 0x80 on: part of a character of more than ASCII
    unsigned passed = 0; // bytes a run of "@" may go on over once quotes go: a quote, or a byte of ＂
};

ByteMasks byteMasks(const unsigned char* p, qsizetype count, unsigned char separator)
{
    ByteMasks m;
#if defined(__SSE2__)
    if (count == 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto is = [&v](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
        const __m128i quotes = is('"');
        m.separators = unsigned(_mm_movemask_epi8(is(char(separator))));
        m.quotes = unsigned(_mm_movemask_epi8(quotes));
        m.ats = unsigned(_mm_movemask_epi8(is('@')));
        m.high = unsigned(_mm_movemask_epi8(v));
        m.passed = unsigned(_mm_movemask_epi8(
            _mm_or_si128(_mm_or_si128(quotes, is('\x57')), _mm_or_si128(_mm_or_si128(is('\xEE'), is('\xFC')), is('\xFA')))));
        return m;
    }
#endif
    for (qsizetype j = 0; j < count; ++j) {
        const unsigned char b = p[j];
        const unsigned bit = 1u << j;
        m.separators |= b == separator ? bit : 0;
        m.quotes |= b == '"' ? bit : 0;
        m.ats |= b == '@' ? bit : 0;
        m.high |= b >= 0x80 ? bit : 0;
        m.passed |= b == '"' || b == 0x57 || b == 0xEE || b == 0xFC || b == 0xFA ? bit : 0;
    }
    return m;
}

} // namespace

bool SplitUndecoded(QByteArrayView line, char separator, std::vector<qint32>& starts)
{
    // Bytes sixteen at a time. A quote or the separator is always a character of its own, and
    // only a separator from 0x40 on can close a double-byte character: only then are the
    // characters of a part with such bytes told apart. "@" is counted by its byte, which may
    // close a character: a run so counted may be no run, never the other way.
    starts.clear();
    const auto* const p = reinterpret_cast<const unsigned char*>(line.data());
    const qsizetype n = line.size();
    const auto sep = static_cast<unsigned char>(separator);
    const bool separatorCloses = Cp932::isTrailByte(sep);
    const auto below = [](int bit) { return (1u << bit) - 1; };
    bool inQuotes = false;
    qsizetype closing = 0; // bytes at a part's start that close a character begun before it
    int atRun = 0;         // "@" in a row so far, quotes and ＂ passed over
    starts.push_back(0);
    for (qsizetype i = 0; i < n; i += 16) {
        const qsizetype count = std::min<qsizetype>(16, n - i);
        ByteMasks m = byteMasks(p + i, count, sep);
        if (separatorCloses && (m.high || closing)) {
            unsigned closes = closing ? 1u : 0u;
            qsizetype j = closing;
            while (j < count) {
                if (Cp932::isLeadByte(char(p[i + j])) && i + j + 1 < n && Cp932::isTrailByte(p[i + j + 1])) {
                    closes |= 1u << (j + 1);
                    j += 2;
                } else {
                    ++j;
                }
            }
            closing = j - count;
            m.separators &= ~closes;
        }
        if (m.ats || atRun) {
            // each "@" goes on the run unless a byte other than "@" or one passed over comes first
            const unsigned stops = ~(m.ats | m.passed) & below(int(count));
            int after = 0; // the bit after the last "@" so far
            for (unsigned ats = m.ats; ats; ats &= ats - 1) {
                const int at = std::countr_zero(ats);
                if (stops & below(at) & ~below(after))
                    atRun = 0;
                if (++atRun == kMarkerAts)
                    return false;
                after = at + 1;
            }
            if (stops & ~below(after))
                atRun = 0;
        }
        if (m.quotes) {
            // Were every quote to open or close, the bytes inside quotes would be those after an
            // odd count of them; so it is unless a quote that would close is followed by neither
            // the separator nor the end: one that stays.
            unsigned inside = m.quotes; // after each byte
            inside ^= inside << 1;
            inside ^= inside << 2;
            inside ^= inside << 4;
            inside ^= inside << 8;
            inside = ((inQuotes ? ~0u : 0u) ^ inside) & below(int(count));
            const bool lastClosed = i + count == n || p[i + count] == sep;
            const unsigned closedBy = m.separators >> 1 | (lastClosed ? 1u << (count - 1) : 0u);
            if (m.quotes & ~inside & ~closedBy) {
                for (unsigned marks = m.separators | m.quotes; marks; marks &= marks - 1) {
                    const qsizetype at = i + std::countr_zero(marks);
                    if (p[at] == '"') {
                        // A quote inside quotes stays unless the separator or the end follows.
                        if (!inQuotes || at + 1 == n || p[at + 1] == sep)
                            inQuotes = !inQuotes;
                    } else if (!inQuotes) {
                        starts.push_back(qint32(at + 1));
                    }
                }
                continue;
            }
            m.separators &= ~inside;
            inQuotes = inside >> (count - 1) & 1;
        } else if (inQuotes) {
            continue;
        }
        for (unsigned seps = m.separators; seps; seps &= seps - 1)
            starts.push_back(qint32(i + std::countr_zero(seps) + 1));
    }
    // A line of nothing but quotes and ＂ may have no items: left to decoding.
    if (starts.size() == 1 && std::all_of(p, p + n, [](unsigned char b) { return b == '"' || b == 0x57 || b >= 0x80; }))
        return false;
    starts.push_back(qint32(n + 1));
    return true;
}

namespace {

template <class Start>
qsizetype decodeItems(QByteArrayView bytes, std::span<const Start> starts, char16_t* out, Start* outStarts)
{
    // An item holds no separator but inside quotes, and only its quotes and ＂ go; every ASCII
    // byte is itself, so a run of ASCII bytes without a quote are their characters, items ending
    // among them or not.
    if (starts.empty())
        return 0;
    const Cp932::Tables& tables = Cp932::tables();
    const auto* const base = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const last = base + starts.back() - 1; // the last item's end
    char16_t* const first = out;
    size_t k = 0; // the item being decoded
    outStarts[0] = 0;
    const unsigned char* at = base + starts[0];
    const unsigned char* end = base + starts[1 % starts.size()] - 1;
    bool inQuotes = false;
    while (k + 1 < starts.size()) {
        if (at == end) {
            *out++ = 0;
            outStarts[++k] = Start(out - first);
            if (k + 1 < starts.size()) {
                at = base + starts[k];
                end = base + starts[k + 1] - 1;
                inQuotes = false;
            }
            continue;
        }
        if (*at >= 0x80) { // characters of more than ASCII, as many as follow
            Cp932::Decoder chars(tables, at, end - at);
            do {
                if (const char16_t c = chars.next(); c != kFullQuote.unicode())
                    *out++ = c;
            } while (!chars.atEnd() && *chars.position() >= 0x80);
            at = chars.position();
            continue;
        }
        if (*at == '"') {
            ++at;
            if (inQuotes && at != end) // a quote inside quotes stays unless the end follows
                *out++ = u'"';
            else
                inQuotes = !inQuotes;
            continue;
        }
#if defined(__SSE2__)
        if (last - at >= 16) {
            // the ASCII bytes up to the next quote or byte of more than ASCII, sixteen at once
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const unsigned specials = unsigned(_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, _mm_set1_epi8('"')))));
            const int plain = specials ? std::countr_zero(specials) : 16;
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
            for (; end < at + plain; end = base + starts[k + 1] - 1) { // items ending among them
                char16_t* const ending = out + (end - at);
                *ending = 0;
                outStarts[++k] = Start(ending + 1 - first);
                inQuotes = false;
            }
            out += plain;
            at += plain;
            continue;
        }
#endif
        *out++ = *at++;
    }
    return out - first;
}

} // namespace

qsizetype DecodeItems(QByteArrayView bytes, std::span<const qint32> starts, char16_t* out, qint32* outStarts)
{
    return decodeItems(bytes, starts, out, outStarts);
}

qsizetype DecodeItems(QByteArrayView bytes, std::span<const quint16> starts, char16_t* out, quint16* outStarts)
{
    return decodeItems(bytes, starts, out, outStarts);
}

} // namespace EscapeMarkers
