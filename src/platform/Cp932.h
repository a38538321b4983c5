#pragma once
// Text in the Japanese code page CP932 (Windows-31J): the encoding of every text file the
// system reads and writes. Characters CP932 cannot hold are written as "?"; bytes that are
// no CP932 character read as U+FFFD.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace Cp932 {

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

// True for a byte that opens a double-byte character.
bool isLeadByte(char byte);

// The full-width form of a text: ASCII signs, digits and letters to U+FF01-FF5E, the space to
// U+3000, half-width katakana to full-width katakana with voiced and semi-voiced marks joined
// onto the preceding kana. Everything else (case, circled digits, units) stays as it is.
QString toFullWidth(const QString& text);

} // namespace Cp932
