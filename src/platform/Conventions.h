#pragma once
// What every screen and text of the program shares: the line end of its messages and text
// files, and the screen font (IPAGothic, monospaced, so texts padded by byte counts line up).
#include <QFont>
#include <QString>

namespace Conventions {

inline const QString CrLf = QStringLiteral("\r\n");

inline QFont ScreenFont(int pointSize, QFont::Weight weight = QFont::Normal)
{
    return QFont(QStringLiteral("IPAGothic"), pointSize, weight);
}

} // namespace Conventions
