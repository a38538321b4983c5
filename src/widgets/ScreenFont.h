#pragma once
// The screen font of every screen: IPAGothic, monospaced, so texts padded by byte counts line up.
#include <QFont>

namespace Conventions {

inline QFont ScreenFont(int pointSize, QFont::Weight weight = QFont::Normal)
{
    return QFont(QStringLiteral("IPAGothic"), pointSize, weight);
}

} // namespace Conventions
