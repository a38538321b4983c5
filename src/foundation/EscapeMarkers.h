#pragma once
// Escape markers: characters that must not split a line are replaced by nine-character
// markers before the split and put back afterwards. Shared by every reader of separated text.
#include <QChar>
#include <QString>
#include <QStringList>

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

} // namespace EscapeMarkers
