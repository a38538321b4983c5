/*
 * Writes the embedded code lists to a file, committing nothing when they are empty or a write
 * falls short.
 */
#include "foundation/MduStartUp.h"

#include "foundation/MduCode.h"
#include "platform/SavedFile.h"

namespace MduStartUp {

bool WriteDefaultCodeIni(const QString& path)
{
    const QByteArray bytes = MduCode::DefaultCodeIni();
    SavedFile file(path);
    return !bytes.isEmpty() && file.open() && file.file().write(bytes) == bytes.size() && file.commit();
}

} // namespace MduStartUp
