// The folders this process may only read.
#include "platform/database/Dao.h"

#include "platform/NativeName.h"
#include "platform/database/DaoDatabase.h"
#include "platform/database/DaoRegistry.h"

#include <QFileInfo>
#include <QHash>

namespace dao {

namespace {
// Each folder with the reason given for it.
QHash<QString, QString>& readOnlyFolders()
{
    // Created on first use and shared by the whole process.
    static QHash<QString, QString> folders;
    return folders;
}

QString folderKey(const QString& folder)
{
    // Marks and lookups must both use this key, so that two spellings of one folder meet. The
    // absolute path stands in when realPath() answers an empty string.
    const QString canonical = NativeName::realPath(folder);
    return canonical.isEmpty() ? QFileInfo(folder).absoluteFilePath() : canonical;
}

// Whether a transaction is open on a file of the folder (or joined to one there): it would commit
// after the mark.
bool transactionOpenIn(const QString& key)
{
    for (const DatabasePtr& db : detail::Registry::instance().live()) {
        const auto shared = db->impl().connectionToShare();
        if (!shared || shared->levels.isEmpty())
            continue;
        // A connection joined to another's transaction counts for the host's folder too, as the
        // guest's file may lie elsewhere.
        if (folderKey(QFileInfo(shared->connection.path()).absolutePath()) == key
            || (shared->guest && folderKey(QFileInfo(shared->guest->connection.path()).absolutePath()) == key))
            return true;
    }
    return false;
}
}

// The mark holds for this folder itself, not for folders below it, since lookups compare whole
// keys. Marking a folder again replaces its reason.
void Database::setFolderReadOnly(const QString& folder, bool readOnly, const QString& reason)
{
    // Checked before the mark is changed, so a refusal leaves everything as it was. Lifting a mark
    // needs no such check.
    if (readOnly && transactionOpenIn(folderKey(folder)))
        throw error(DaoError::Locked, folder);
    if (readOnly)
        readOnlyFolders().insert(folderKey(folder), reason);
    else
        readOnlyFolders().remove(folderKey(folder));
    // Connections already open must be told as well, and after the change, so that followFolders()
    // sees the new marks.
    for (const DatabasePtr& db : detail::Registry::instance().live()) {
        if (const auto shared = db->impl().connectionToShare())
            shared->followFolders();
    }
}

bool Database::isFolderReadOnly(const QString& folder)
{
    // The test for an empty table comes first to spare resolving the path when no folder is
    // marked.
    return !readOnlyFolders().isEmpty() && readOnlyFolders().contains(folderKey(folder));
}

QString Database::readOnlyReason(const QString& folder)
{
    return readOnlyFolders().isEmpty() ? QString() : readOnlyFolders().value(folderKey(folder));
}

DaoError readOnlyRefusal(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!Database::isFolderReadOnly(folder))
        return error(DaoError::ReadOnly);
    const QString reason = Database::readOnlyReason(folder);
    // A folder marked without a reason keeps the code FolderReadOnly but borrows the description
    // of ReadOnly.
    return DaoError(DaoError::FolderReadOnly, reason.isEmpty() ? error(DaoError::ReadOnly).description() : reason);
}

} // namespace dao
