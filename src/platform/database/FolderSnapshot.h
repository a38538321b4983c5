#pragma once
// The databases of a card folder as they leave it, by copy or backup, while another window or
// computer may be saving them. A card is its files together: a save may write two of them in one
// transaction. So every database of the folder is read under its read lock, all the locks taken
// before the first file is read, which gives one committed state of the whole card; and the files
// are copied to local temporary files, so that the locks are let go before the slow part (a
// network folder, a removable disk, the packer) begins and no save waits for it. A copy of the
// card on the temporary folder's disk takes those files as they are, by a rename.
#include "platform/FolderStaging.h"

#include <QHash>
#include <QString>

#include <functional>

namespace dao {

class FolderScan;

class FolderSnapshot {
public:
    // Copies the databases lying in the scanned folder (not those of its sub-folders), those of the
    // names `wanted` takes when it is given.
    explicit FolderSnapshot(const FolderScan& scan, const std::function<bool(const QString& name)>& wanted = {});

    // False when a database could not be read, stayed locked longer than a save waits, or its copy
    // could not be written; errorString() names it.
    bool isValid() const { return m_error.isEmpty(); }
    const QString& errorString() const { return m_error; }
    // Whether it failed because a save held a database longer than a save waits.
    bool isBusy() const { return m_busy; }
    // The start of the refusals of a copy or backup that failed so.
    static const QString BusyText;
    // Why it failed, as the start of a refusal ("…ため、"): a save held a database, or the temporary
    // folder has no room for the copies; empty for another failure.
    QString whyFailed() const;

    // Removes the temporary folders of snapshots whose process was killed (before each snapshot):
    // by their exact name and mark, as a copy's siblings are.
    static void removeLeftovers();

    // The file to read for the folder's file `path`: the copy of a database, the file itself for
    // any other (and for a damaged database, which travels as it lies).
    QString readPath(const QString& path) const;
    // Puts the folder's file `path` at the new name `to` (a file the copy holds): the copy of a
    // database moved there, when it can be, else copied; any other file copied, with its
    // permissions. 0, or the errno of the failure.
    int moveTo(const QString& path, const QString& to);

private:
    // The error, empty when none.
    QString copyDatabases(const FolderScan& scan, const std::function<bool(const QString&)>& wanted);

    // The copies, in a marked folder of the temporary folder held while this process lives: a
    // sibling of a folder that is never made.
    FolderStaging m_copies;
    QHash<QString, QString> m_copyOf;   // the folder's file name → its copy
    QString m_error;
    bool m_busy = false;
    bool m_full = false;
};

} // namespace dao
