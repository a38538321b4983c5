// The folders this process may only read.
#include "platform/database/Dao.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace dao {

namespace {
// Each folder with the reason given for it.
QHash<QString, QString>& readOnlyFolders()
{
    static QHash<QString, QString> folders;
    return folders;
}

QString folderKey(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}
}

void Database::setFolderReadOnly(const QString& folder, bool readOnly, const QString& reason)
{
    if (readOnly)
        readOnlyFolders().insert(folderKey(folder), reason);
    else
        readOnlyFolders().remove(folderKey(folder));
}

bool Database::isFolderReadOnly(const QString& folder)
{
    return !readOnlyFolders().isEmpty() && readOnlyFolders().contains(folderKey(folder));
}

QString Database::readOnlyReason(const QString& folder)
{
    return readOnlyFolders().isEmpty() ? QString() : readOnlyFolders().value(folderKey(folder));
}

bool Database::isReadOnlyRefusal(int number, const QString& description)
{
    return number == DaoError::ReadOnly && !description.isEmpty()
        && std::find(readOnlyFolders().cbegin(), readOnlyFolders().cend(), description) != readOnlyFolders().cend();
}

DaoError readOnlyRefusal(const QString& path)
{
    const QString reason = Database::readOnlyReason(QFileInfo(path).absolutePath());
    return reason.isEmpty() ? error(DaoError::ReadOnly) : DaoError(DaoError::ReadOnly, reason);
}

} // namespace dao
