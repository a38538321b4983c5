/*
 * Converts text between UTF-16 and CP932 by table lookup, measures and cuts it by its CP932
 * length, and widens half-width characters. The tables are loaded once from the program's
 * resources on first use and shared by all conversions. Encoding, byteLength and the text form of
 * leftBytes take their codes from codeAt, so they agree on the width of each character, while
 * decoding goes through Decoder.
 */
#include "platform/Cp932.h"

#include <QResource>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

namespace Cp932 {

const Tables& tables()
{
    static const std::unique_ptr<const Tables> t = [] {
        const QResource table(QStringLiteral(":/cp932/Cp932.table"));
        // The resource is copied byte for byte into the struct, so its size must match exactly and
        // it must be stored uncompressed: data() would otherwise give the compressed bytes.
        // Without the tables the program ends here.
        if (!table.isValid() || table.size() != qint64(sizeof(Tables)) || table.compressionAlgorithm() != QResource::NoCompression)
            qFatal("The CP932 table is missing from the program.");
        auto loaded = std::make_unique<Tables>();
        std::memcpy(loaded.get(), table.data(), sizeof(Tables));
        return loaded;
    }();
    return *t;
}

namespace {

// The CP932 code of the character at text[i] ("?" for none) and the UTF-16 units it takes:
// a surrogate pair, like a lone surrogate, is one character CP932 cannot hold.
std::uint16_t codeAt(const Tables& t, QStringView text, qsizetype i, qsizetype& units)
{
    const char16_t c = text[i].unicode();
    units = 1;
    if (QChar::isSurrogate(c)) {
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            units = 2;
        return '?';
    }
    return t.code[c] == kNoCode ? std::uint16_t('?') : t.code[c];
}

// Half-width katakana U+FF61-FF9F and their full-width forms, in code order.
constexpr char16_t kFullKana[] = u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテト"
                                 u"ナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
// The table is indexed by the distance from U+FF61, so it needs exactly 63 characters; the
// subtracted one is the terminator.
static_assert(std::size(kFullKana) - 1 == 0xFF9F - 0xFF61 + 1);

constexpr char16_t kVoicedMark = 0xFF9E;
constexpr char16_t kSemiVoicedMark = 0xFF9F;

// The full-width kana of a half-width kana followed by a voiced or semi-voiced mark, or 0
// when the pair has no joined form.
char16_t joinedKana(char16_t kana, char16_t mark)
{
    // The caller must pass a kana within U+FF61-FF9F, as the index is not checked here.
    const char16_t full = kFullKana[kana - 0xFF61];
    const bool kaToTo = kana >= u'ｶ' && kana <= u'ﾄ';
    const bool haToHo = kana >= u'ﾊ' && kana <= u'ﾎ';
    if (mark == kVoicedMark) {
        if (kana == u'ｳ')
            return u'ヴ';
        // In Unicode the voiced form follows its plain kana directly: カ is U+30AB and ガ U+30AC.
        // The semi-voiced form is two further: ハ is U+30CF and パ U+30D1.
        if (kaToTo || haToHo)
            return char16_t(full + 1);
    } else if (mark == kSemiVoicedMark && haToHo) {
        return char16_t(full + 2);
    }
    return 0;
}

} // namespace

char* encodeInto(QStringView text, char* out, qsizetype maxBytes)
{
    const Tables& t = tables();
    const char* const end = out + std::min(2 * text.size(), maxBytes);
    qsizetype units = 0;
    for (qsizetype i = 0; i < text.size(); i += units) {
        const std::uint16_t code = codeAt(t, text, i, units);
        // A double-byte character needs both bytes free. With maxBytes 3, "あい" gives two bytes and
        // stops, leaving the third unused.
        if (code > 0xFF) {
            if (end - out < 2)
                break;
            *out++ = char(code >> 8);
        } else if (out == end) {
            break;
        }
        *out++ = char(code);
    }
    return out;
}

QByteArray encode(const QString& text)
{
    if (text.isEmpty())
        return {};
    // Two bytes per UTF-16 unit is the most the text can need; the excess is cut off after
    // encoding.
    QByteArray out(2 * text.size(), Qt::Uninitialized);
    out.truncate(encodeInto(text, out.data(), out.size()) - out.constData());
    return out;
}

void decodeInto(QByteArrayView bytes, QString& out)
{
    // Each character takes at least one byte and gives one unit, so the byte count is room enough;
    // the text is cut to its real length at the end.
    out.resize(bytes.size());
    char16_t* const first = reinterpret_cast<char16_t*>(out.data());
    char16_t* dst = first;
    for (Decoder chars(bytes); !chars.atEnd();)
        *dst++ = chars.next();
    out.resize(dst - first);
}

QString decode(QByteArrayView bytes)
{
    QString out;
    if (!bytes.isEmpty())
        decodeInto(bytes, out);
    return out;
}

int byteLength(const QString& text)
{
    const Tables& t = tables();
    int bytes = 0;
    qsizetype units = 0;
    for (qsizetype i = 0; i < text.size(); i += units)
        bytes += codeAt(t, text, i, units) > 0xFF ? 2 : 1;
    return bytes;
}

QByteArray leftBytes(const QByteArray& bytes, int maxBytes)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype width = isLeadByte(bytes[i]) ? 2 : 1;
        // A lone lead byte at the end also counts as two, so it is dropped when maxBytes equals
        // the size. With a larger limit i may pass the end, where left gives all the bytes.
        if (i + width > maxBytes)
            break;
        i += width;
    }
    return bytes.left(i);
}

QString leftBytes(const QString& text, int maxBytes)
{
    const Tables& t = tables();
    qsizetype i = 0;
    int used = 0;
    qsizetype units = 0;
    for (; i < text.size(); i += units) {
        // For "aあ" and maxBytes 2 the count goes from 1 to 3 and the loop stops with i still at 1,
        // so "a" remains.
        used += codeAt(t, text, i, units) > 0xFF ? 2 : 1;
        if (used > maxBytes)
            break;
    }
    return text.left(i);
}

QString toFullWidth(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u' ') {
            out += QChar(0x3000);
        } else if (c >= 0x21 && c <= 0x7E) {
            // The full-width signs keep the ASCII order, so one offset serves them all: A goes
            // from 0x41 to 0xFF21.
            out += QChar(char16_t(c + 0xFEE0));
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            // ｶ followed by ﾞ becomes the single ガ, and the extra step of i skips the mark. A mark
            // that joins nothing is converted on its own as ゛ or ゜.
            const char16_t joined = i + 1 < text.size() ? joinedKana(c, text[i + 1].unicode()) : 0;
            if (joined) {
                out += QChar(joined);
                ++i;
            } else {
                out += QChar(kFullKana[c - 0xFF61]);
            }
        } else {
            out += QChar(c);
        }
    }
    return out;
}

} // namespace Cp932
