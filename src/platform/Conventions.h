#pragma once
// What every text of the program shares: the line end of its messages and text files.
#include <QString>

namespace Conventions {

inline const QString CrLf = QStringLiteral("\r\n");

} // namespace Conventions
