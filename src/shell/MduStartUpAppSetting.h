#pragma once
// The user's settings store of the program (organisation "Tesvar", application the program's
// name): values kept per user outside the program folder.
#include <QString>

namespace MduStartUp {

// The stored text of section and key; the default when there is none.
QString GetAppSetting(const QString& section, const QString& key, const QString& defaultValue = QString());
void SaveAppSetting(const QString& section, const QString& key, const QString& value);

} // namespace MduStartUp
