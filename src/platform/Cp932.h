#pragma once
// Text in the Japanese code page CP932 (Windows-31J): the encoding of every text file the
// system reads and writes. Characters CP932 cannot hold are written as "?"; bytes that are
// no CP932 character read as U+FFFD.
#include "platform/Cp932Tables.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace Cp932 {

// The tables the build wrote into the program.
const Tables& tables();

// True for a byte that opens a double-byte character.
inline bool isLeadByte(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// True for a byte that can close a double-byte character.
inline bool isTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Reads CP932 bytes one character at a time, giving what decode gives, for readers that act on
// each character as it comes.
class Decoder {
public:
    explicit Decoder(QByteArrayView bytes)
        : Decoder(tables(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())
    {
    }
    Decoder(const Tables& tables, const unsigned char* bytes, qsizetype size) : m_tables(tables), m_at(bytes), m_end(bytes + size) {}
    bool atEnd() const { return m_at == m_end; }
    // The byte the next character starts at.
    const unsigned char* position() const { return m_at; }
    // Whether the next character is c, a single-byte character.
    bool nextIs(char16_t c) const { return m_at != m_end && m_tables.single[*m_at] == c; }
    // The next character; U+FFFD for bytes that are none (a lead and trail byte go together).
    char16_t next()
    {
        const unsigned char b = *m_at++;
        char16_t c = m_tables.single[b];
        if (c == kNoChar && m_at != m_end) {
            c = m_tables.pair[b][*m_at];
            if (c != kNoChar || (isLeadByte(char(b)) && isTrailByte(*m_at)))
                ++m_at;
        }
        return c == kNoChar ? u'\uFFFD' : c;
    }

private:
    const Tables& m_tables;
    const unsigned char* m_at;
    const unsigned char* m_end;
};

QByteArray encode(const QString& text);
QString decode(QByteArrayView bytes);
// The same into `out`, whose storage is reused when it is not shared.
void decodeInto(QByteArrayView bytes, QString& out);
// Writes the CP932 form of the text to `out`, whole characters as long as they fit into
// maxBytes; `out` has room for min(maxBytes, 2 * text.size()) bytes. Gives the end of the bytes.
char* encodeInto(QStringView text, char* out, qsizetype maxBytes);

// Length of the text in CP932 bytes: 2 for a double-byte character, 1 otherwise.
int byteLength(const QString& text);

// The longest start of the bytes that holds at most maxBytes bytes and ends on a character
// boundary (a double-byte character at the edge is dropped whole).
QByteArray leftBytes(const QByteArray& bytes, int maxBytes);
// The same on a text: the longest start whose CP932 form fits into maxBytes bytes.
QString leftBytes(const QString& text, int maxBytes);

// The full-width form of a text: ASCII signs, digits and letters to U+FF01-FF5E, the space to
// U+3000, half-width katakana to full-width katakana with voiced and semi-voiced marks joined
// onto the preceding kana. Everything else (case, circled digits, units) stays as it is.
QString toFullWidth(const QString& text);

} // namespace Cp932
