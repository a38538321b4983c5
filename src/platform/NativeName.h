#pragma once
// A file's name as the system holds it: bytes, UTF-8 as a rule, but not always (a name another
// system wrote in Shift_JIS). In a QString each byte that is not part of UTF-8 stands as one of
// U+DC80..U+DCFF, so the name goes back to the very same bytes; such a name is shown to a person
// with replacement characters.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace NativeName {

QString decode(const QByteArray& bytes);
QByteArray encode(const QString& name);
// The name, or any text holding names, as a person reads it: a name another system wrote in
// Shift_JIS as its text (as asText), also where UTF-8 text stands beside it, each other byte that is
// not UTF-8 as U+FFFD.
QString shown(const QString& name);
// A path as a settings file (CP932 text) holds it: each name whose bytes are not UTF-8 but CP932 text
// (a name another system wrote in Shift_JIS) as that text, so that the file holds those very bytes.
QString asText(const QString& path);
// The path such a text names: folder by folder the entry whose name is the text itself (UTF-8),
// else the one whose name is the text's CP932 bytes; from the first that neither names on, the text.
QString fromText(const QString& text);
// The name with `prefix` before it, in the name's own encoding (a name another system wrote in
// Shift_JIS stays Shift_JIS, the prefix too), its end cut by whole characters of that encoding so
// that it takes at most maxBytes; one character is always kept.
QString fitted(const QString& prefix, const QString& name, qsizetype maxBytes);

// Whether there is an entry at `path`, by its bytes; a link counts as itself, wherever it leads.
bool exists(const QString& path);
// The path of the existing entry at `path` with every link and "." or ".." resolved, by its bytes;
// empty when there is none.
QString realPath(const QString& path);
// The names of the entries in the folder, by their bytes ("." and ".." left out); none when it
// cannot be read.
QStringList namesIn(const QString& folder);

} // namespace NativeName
