#pragma once
// Escape markers: characters that must not split a line are replaced by nine-character
// markers before the split and put back afterwards. Shared by every reader of separated text.
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QList>
#include <QStringList>
#include <QStringView>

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

} // namespace EscapeMarkers
