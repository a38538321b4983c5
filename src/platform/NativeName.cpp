#include "platform/NativeName.h"

#include "platform/Cp932.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <dirent.h>
#include <sys/stat.h>

namespace NativeName {

namespace {

constexpr char16_t kEscape = 0xDC00;   // + the byte, for the bytes 0x80..0xFF

bool isEscaped(char16_t c)
{
    return c >= kEscape + 0x80 && c <= kEscape + 0xFF;
}

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `at`, and its code point; 0 when there is none.
int sequenceAt(const QByteArray& bytes, qsizetype at, char32_t* point)
{
    const auto byte = [&](qsizetype i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0; };
    const unsigned char lead = byte(at);
    const int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
    if (length == 0)
        return 0;
    char32_t value = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i) {
        if (!isContinuation(byte(at + i)))
            return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // Neither an overlong form, nor a surrogate, nor past the last code point.
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return 0;
    *point = value;
    return length;
}

bool holdsEscape(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return isEscaped(c.unicode()); });
}

// The CP932 text whose bytes the name stands for, when it is that exactly.
std::optional<QString> cp932Text(QStringView name)
{
    const QByteArray bytes = encode(name.toString());
    const QString text = Cp932::decode(bytes);
    if (text.contains(QChar::ReplacementCharacter) || Cp932::encode(text) != bytes)
        return std::nullopt;
    return text;
}

// A piece of a text between slashes as a person reads it: each run of bytes and ASCII between the
// characters that are UTF-8 as its Shift_JIS text, so that a name inside a longer text reads as
// well as alone; else the whole piece as Shift_JIS text (its bytes may form UTF-8 by chance).
std::optional<QString> shiftJisReading(const QString& part)
{
    QString text;
    qsizetype from = 0;
    for (qsizetype at = 0; at <= part.size(); ++at) {
        if (at < part.size() && (part[at].unicode() < 0x80 || isEscaped(part[at].unicode())))
            continue;
        const QStringView run = QStringView(part).mid(from, at - from);
        if (!holdsEscape(run))
            text += run;
        else if (const std::optional<QString> reading = cp932Text(run))
            text += *reading;
        else
            return cp932Text(part);
        if (at + 1 < part.size() && part[at].isHighSurrogate() && part[at + 1].isLowSurrogate())
            text += part[at++];   // a pair stands for one character, whatever its low half
        if (at < part.size())
            text += part[at];
        from = at + 1;
    }
    return text;
}

} // namespace

QString decode(const QByteArray& bytes)
{
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t point = 0;
        if (const int length = sequenceAt(bytes, at, &point)) {
            name += QString::fromUcs4(&point, 1);
            at += length;
        } else {
            name += QChar(char16_t(kEscape + static_cast<unsigned char>(bytes[at++])));
        }
    }
    return name;
}

QByteArray encode(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype from = 0;   // the start of the run of ordinary characters
    for (qsizetype at = 0; at <= name.size(); ++at) {
        if (at + 1 < name.size() && name[at].isHighSurrogate() && name[at + 1].isLowSurrogate()) {
            ++at;   // a pair stands for one character, whatever its low half
            continue;
        }
        if (at < name.size() && !isEscaped(name[at].unicode()))
            continue;
        bytes += QStringView(name).mid(from, at - from).toUtf8();
        if (at < name.size())
            bytes += char(name[at].unicode() - kEscape);
        from = at + 1;
    }
    return bytes;
}

QString shown(const QString& name)
{
    QStringList parts = name.split(u'/');
    for (QString& part : parts) {
        if (!holdsEscape(part))
            continue;
        if (const std::optional<QString> text = shiftJisReading(part)) {
            part = *text;
            continue;
        }
        for (qsizetype at = 0; at < part.size(); ++at) {
            if (at + 1 < part.size() && part[at].isHighSurrogate() && part[at + 1].isLowSurrogate())
                ++at;   // a pair stands for one character, whatever its low half
            else if (isEscaped(part[at].unicode()))
                part[at] = QChar::ReplacementCharacter;
        }
    }
    return parts.join(u'/');
}

QString asText(const QString& path)
{
    QStringList parts = path.split(u'/');
    for (QString& part : parts) {
        if (!holdsEscape(part))
            continue;   // UTF-8 already
        if (const std::optional<QString> text = cp932Text(part))
            part = *text;
    }
    return parts.join(u'/');
}

QString fromText(const QString& text)
{
    const auto exists = [](const QByteArray& path) {
        struct stat status {};
        return ::lstat(path.constData(), &status) == 0;
    };
    const QStringList parts = text.split(u'/');
    QByteArray path = encode(parts.constFirst());
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray asIs = path + '/' + encode(parts[i]), cp932 = path + '/' + Cp932::encode(parts[i]);
        if (exists(asIs) || !exists(cp932))
            path = asIs;
        else
            path = cp932;
    }
    return decode(path);
}

QString fitted(const QString& prefix, const QString& name, qsizetype maxBytes)
{
    const std::optional<QString> cp932 = holdsEscape(name) ? cp932Text(name) : std::nullopt;
    QString text = cp932.value_or(name);
    const auto bytes = [&] { return cp932 ? Cp932::encode(prefix + text) : encode(prefix + text); };
    for (QByteArray now = bytes(); now.size() > maxBytes; now = bytes()) {
        // A pair stands for one character; each byte that is not UTF-8 for itself.
        const qsizetype last = text.size() > 1 && text.back().isLowSurrogate() && text[text.size() - 2].isHighSurrogate() ? 2 : 1;
        if (text.size() <= last)
            break;
        text.chop(last);
    }
    return decode(bytes());
}

bool exists(const QString& path)
{
    struct stat status {};
    return ::lstat(encode(path).constData(), &status) == 0;
}

QString realPath(const QString& path)
{
    char* const real = ::realpath(encode(path).constData(), nullptr);
    const QString resolved = real ? decode(real) : QString();
    std::free(real);
    return resolved;
}

QStringList namesIn(const QString& folder)
{
    QStringList names;
    DIR* const entries = ::opendir(encode(folder).constData());
    for (const dirent* entry; entries && (entry = ::readdir(entries));) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names << decode(entry->d_name);
    }
    if (entries)
        ::closedir(entries);
    return names;
}

} // namespace NativeName
