#pragma once
// Escape markers: characters that must not split a line are replaced by nine-character
// markers before the split and put back afterwards. Shared by every reader of separated text.
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QList>
#include <QStringList>
#include <QStringView>

#include <span>
#include <vector>

namespace EscapeMarkers {

inline const QString Quote = QStringLiteral("()@@@@@()");         // a quote inside a quoted item
inline const QString Separator = QStringLiteral("??@@@@@??");     // the separator inside a quoted item
inline const QString RightQuote = QStringLiteral("$$@@@@@$$");    // ” anywhere
inline const QString LeftQuote = QStringLiteral("##@@@@@##");     // “ anywhere
inline const QString FullComma = QStringLiteral("!!@@@@@!!");     // ， anywhere

// Replaces the protected characters of a line by their markers.
QString Set(const QString& line, QChar separator = QLatin1Char(','));
// Puts the protected characters of one item back.
QString Restore(const QString& item, QChar separator = QLatin1Char(','));
// Markers set, quotes removed, split at the separator, markers restored; an empty line gives no items.
QStringList Split(const QString& line, QChar separator = QLatin1Char(','));
// The same done step by step as said; Split takes one pass where the line holds no marker text.
QStringList SplitMarked(const QString& line, QChar separator);
// The same items of a line in CP932, decoded on the way, as views into `buffer`, which holds
// them one after the other, each followed by a zero character: for readers that convert each
// item further, no string of its own for each item. A text may share `buffer`'s storage for an
// item; the next split then takes new storage.
void Split(QByteArrayView line, QChar separator, QString& buffer, QList<QStringView>& items);
// The same items found in the line left in CP932, for a reader that decodes each only when it
// is read (DecodeItems): item k from starts[k] up to the byte before starts[k + 1], the one that
// ends it (the last item's lies past the line). The separator is a single-byte character. False,
// and nothing to rely on, where only a split by decoding tells them: five "@" in a row once
// quotes go, a line that may hold no item.
bool SplitUndecoded(QByteArrayView line, char separator, std::vector<qint32>& starts);
// The items of `bytes` so found decoded into `out` one after another, each followed by a zero,
// as Split gives them: item k's start in `out` written to outStarts[k], and a last start past the
// last zero. `out` has room for bytes.size() + 1 characters; gives the characters written.
qsizetype DecodeItems(QByteArrayView bytes, std::span<const qint32> starts, char16_t* out, qint32* outStarts);
qsizetype DecodeItems(QByteArrayView bytes, std::span<const quint16> starts, char16_t* out, quint16* outStarts);

} // namespace EscapeMarkers
