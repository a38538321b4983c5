#include "platform/AppPaths.h"

#include "platform/NativeName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace AppPaths {

namespace {

QString& overriddenFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString programName()
{
    return QStringLiteral("Valmora_V7");
}

QString programFolder()
{
    const QString& folder = overriddenFolder();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void setProgramFolder(const QString& folder)
{
    overriddenFolder() = folder;
}

QString findFile(const QString& folder, const QString& name)
{
    // By the names' bytes: the folder may be named by another system in Shift_JIS.
    const QDir dir(folder);
    struct stat status {};
    if (::stat(NativeName::encode(dir.filePath(name)).constData(), &status) == 0)
        return dir.filePath(name);
    for (const QString& entry : NativeName::namesIn(folder)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(name);
}

} // namespace AppPaths
