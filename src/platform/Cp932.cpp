#include "platform/Cp932.h"

#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <iterator>
#include <stdexcept>
#include <string>

namespace Cp932 {

namespace {

constexpr const char* kUtf16 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kReplacementChar = 0xFFFD;

// One iconv descriptor per thread and direction, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t reset()
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return m_cd;
    }

private:
    iconv_t m_cd;
};

Converter& encoder()
{
    thread_local Converter c("CP932", kUtf16);
    return c;
}

Converter& decoder()
{
    thread_local Converter c(kUtf16, "CP932");
    return c;
}

// Runs the whole input through the converter. Where the input holds a sequence the target
// cannot take, `replacement` is written and skip(position, bytes left) input bytes are passed.
template <typename Skip>
QByteArray convert(Converter& converter, const char* data, size_t size, QByteArrayView replacement, Skip skip)
{
    if (size == 0)
        return {};
    QByteArray out(qsizetype(size * 2 + 16), Qt::Uninitialized);
    iconv_t cd = converter.reset();
    char* in = const_cast<char*>(data);
    size_t inLeft = size;
    size_t done = 0;
    while (inLeft > 0) {
        char* dst = out.data() + done;
        size_t outLeft = size_t(out.size()) - done;
        const size_t result = iconv(cd, &in, &inLeft, &dst, &outLeft);
        const int error = errno;
        done = size_t(dst - out.data());
        if (result != size_t(-1))
            break;
        if (error == E2BIG || outLeft < size_t(replacement.size())) {
            out.resize(out.size() * 2);
            if (error == E2BIG)
                continue;
        }
        std::memcpy(out.data() + done, replacement.data(), size_t(replacement.size()));
        done += size_t(replacement.size());
        const size_t n = std::min(skip(in, inLeft), inLeft);
        in += n;
        inLeft -= n;
    }
    out.truncate(qsizetype(done));
    return out;
}

bool isTrailByte(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Half-width katakana U+FF61-FF9F and their full-width forms, in code order.
constexpr char16_t kFullKana[] = u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテト"
                                 u"ナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
static_assert(std::size(kFullKana) - 1 == 0xFF9F - 0xFF61 + 1);

constexpr char16_t kVoicedMark = 0xFF9E;
constexpr char16_t kSemiVoicedMark = 0xFF9F;

// The full-width kana of a half-width kana followed by a voiced or semi-voiced mark, or 0
// when the pair has no joined form.
char16_t joinedKana(char16_t kana, char16_t mark)
{
    const char16_t full = kFullKana[kana - 0xFF61];
    const bool kaToTo = kana >= u'ｶ' && kana <= u'ﾄ';
    const bool haToHo = kana >= u'ﾊ' && kana <= u'ﾎ';
    if (mark == kVoicedMark) {
        if (kana == u'ｳ')
            return u'ヴ';
        if (kaToTo || haToHo)
            return char16_t(full + 1);
    } else if (mark == kSemiVoicedMark && haToHo) {
        return char16_t(full + 2);
    }
    return 0;
}

} // namespace

QByteArray encode(const QString& text)
{
    const auto* data = reinterpret_cast<const char*>(text.utf16());
    const auto skip = [](const char* at, size_t left) -> size_t {
        char16_t first, second;
        std::memcpy(&first, at, 2);
        if (left >= 4 && QChar::isHighSurrogate(first)) {
            std::memcpy(&second, at + 2, 2);
            if (QChar::isLowSurrogate(second))
                return 4;
        }
        return 2;
    };
    return convert(encoder(), data, size_t(text.size()) * 2, "?", skip);
}

QString decode(const QByteArray& bytes)
{
    char replacement[2];
    std::memcpy(replacement, &kReplacementChar, 2);
    const auto skip = [](const char* at, size_t left) -> size_t {
        return left >= 2 && isLeadByte(at[0]) && isTrailByte(at[1]) ? 2 : 1;
    };
    const QByteArray utf16 =
        convert(decoder(), bytes.constData(), size_t(bytes.size()), QByteArrayView(replacement, 2), skip);
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

int byteLength(const QString& text)
{
    return int(encode(text).size());
}

bool isLeadByte(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

QByteArray leftBytes(const QByteArray& bytes, int maxBytes)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype width = isLeadByte(bytes[i]) ? 2 : 1;
        if (i + width > maxBytes)
            break;
        i += width;
    }
    return bytes.left(i);
}

QString leftBytes(const QString& text, int maxBytes)
{
    qsizetype i = 0;
    int used = 0;
    while (i < text.size()) {
        const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const char16_t c = text[i].unicode();
        const int width = c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : byteLength(text.mid(i, units));
        if (used + width > maxBytes)
            break;
        used += width;
        i += units;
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
            out += QChar(char16_t(c + 0xFEE0));
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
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
