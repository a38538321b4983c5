// The folders this process may only read.
#include "platform/database/Dao.h"

#include <QFileInfo>
#include <QSet>

namespace dao {

namespace {
QSet<QString>& readOnlyFolders()
{
    static QSet<QString> folders;
    return folders;
}

QString folderKey(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}
}

void Database::setFolderReadOnly(const QString& folder, bool readOnly)
{
    if (readOnly)
        readOnlyFolders().insert(folderKey(folder));
    else
        readOnlyFolders().remove(folderKey(folder));
}

bool Database::isFolderReadOnly(const QString& folder)
{
    return !readOnlyFolders().isEmpty() && readOnlyFolders().contains(folderKey(folder));
}

} // namespace dao
