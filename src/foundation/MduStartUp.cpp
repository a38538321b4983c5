#include "foundation/MduStartUp.h"

#include "foundation/MduCode.h"

#include <QSaveFile>

namespace MduStartUp {

bool WriteDefaultCodeIni(const QString& path)
{
    const QByteArray bytes = MduCode::DefaultCodeIni();
    QSaveFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace MduStartUp
