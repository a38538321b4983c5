#pragma once
// Start-up steps of the foundation.
#include <QString>

namespace MduStartUp {

// Writes the default code lists (MduCode::DefaultCodeIni) to the path, replacing the file
// atomically; false when it cannot. Start-up calls it when the program folder has no Code.ini.
bool WriteDefaultCodeIni(const QString& path);

} // namespace MduStartUp
