#pragma once
// An LZH archive file and the three things done with it: listing, updating it from a folder
// and extracting it into a folder. Written archives hold -lh5- (or stored -lh0-) entries with
// level-2 headers and CP932 names; any archive liblhasa reads can be listed and extracted.
#include "platform/lzh/LzhEntry.h"

#include <QList>

// list and extractAll read the archive file through a map of it: a file cut by another process
// meanwhile stops this one, so they are given the caller's own copy (a restore's in its work folder).
class LzhArchive {
public:
    explicit LzhArchive(const QString& path) : m_path(path) {}

    // The entries in archive order; false when the archive cannot be read or is damaged.
    bool list(QList<LzhEntry>* entries);

    // Adds the files lying in folder, hidden ones included, to the archive: a file that is not
    // in it or is newer than its entry goes in, every other entry stays. With subFolders the
    // files of all sub-folders go in as well, under their relative paths, and each sub-folder
    // as a folder entry. Links, the database engine's journals and entries that are no regular
    // file are passed over (the folder is recovered first: see dao::recoverFolder), and a folder
    // refused by its scan (dao::FolderScan) fails the update; the databases of a folder go in as
    // one committed state of them all (dao::FolderSnapshot). The archive is created when missing
    // and replaced only when the whole update succeeded; the archive itself is never added, nor a folder's lock file (FolderLock).
    bool update(const QString& folder, bool subFolders);

    // Writes every entry into folder under its relative path, creating sub-folders and
    // replacing files of the same name, with the entry's modification time. Stops at the first
    // entry that is damaged (nothing of it is written) or whose path would leave the folder.
    bool extractAll(const QString& folder);

    QString errorString() const { return m_error; }
    // Whether the last update failed because a database stayed locked by a save longer than a
    // save waits.
    bool isBusy() const { return m_busy; }

private:
    bool fail(const QString& message);

    QString m_path;
    QString m_error;
    bool m_busy = false;
};
