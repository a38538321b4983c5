#pragma once
// A folder's new state built whole beside it, in a hidden sibling folder, and put in its place in
// one step: a rename when the folder is new, an exchange of the two folders when it exists (the old
// one, then lying where the sibling was, is removed after, while the program goes on). A kill at any moment leaves the old
// folder or the new one, and at most a sibling, which the next operation on the folder removes
// (removeSiblings, and the scans of the folder's operations). The sibling is held (flock) while it is
// built, so a copy at work in another window is never taken for a leftover. What the program made is
// told by its exact name and a mark file inside (isLeftover); an entry of the user's that looks like
// it stays. The folder is worked on by the real path of its parent, resolved once.
#include <QString>
#include <QStringList>

#include <sys/types.h>

class FolderStaging {
public:
    // Makes the sibling of `target` (whose parent must exist), with the mode a new folder gets (less
    // the umask) or `mode`; see isValid. The operation says whether it replaces the folder (which it
    // holds) or makes it new, as it found it at its start: a folder that appears, goes or changes
    // meanwhile makes the commit fail.
    FolderStaging(const QString& target, bool replaces, mode_t mode = 0777);
    ~FolderStaging();   // removes the sibling, unless it went live
    FolderStaging(const FolderStaging&) = delete;
    FolderStaging& operator=(const FolderStaging&) = delete;

    bool isValid() const { return m_fd >= 0; }
    // Why the sibling could not be made or the commit failed, as the start of a refusal ("…ため、"):
    // the folder cannot be written, its disk is full, it is a mount point, or another operation made
    // or changed the target meanwhile; empty when the cause is none of those.
    QString whyFailed() const;
    // The target by the real path of its parent.
    const QString& target() const { return m_target; }
    // The folder to build the new state in.
    const QString& path() const { return m_path; }
    // Copies the file `from` whole, with its permissions, to the new file `to`; it reaches the disk
    // with the commit (a large one begins its way there at once). 0, or the errno of the failure.
    static int copyFile(const QString& from, const QString& to);
    // Why writing into the target failed with the errno: it cannot be written, or its disk is full;
    // empty for another errno.
    static QString whyFailed(int error, const QString& target);

    // Puts the sibling in the target's place (everything in it on disk first); the old folder's
    // files go, but for the entries named in `kept` lying directly in it, which are moved into the
    // new one (a lock file stays with whoever holds it). True once the new folder is in place; false
    // when it could not be: the target stays as it was.
    bool commit(const QStringList& kept = {});

    // Whether the entry `name` of the folder is what a killed copy left, by its exact name and the
    // mark inside: a sibling (or one killed before it held its whole mark, which holds nothing else),
    // or the mark file itself (or its start) left in a folder that went live or was to go.
    static bool isLeftover(const QString& folder, const QString& name);
    // Marks a folder the program makes (see isOwnFolder).
    static bool mark(const QString& folder);
    // Whether a folder (no link) is one the program made: it holds the mark, or nothing but the start of it
    // (made, and stopped before it was marked).
    static bool isOwnFolder(const QString& folder);
    // Removes the mark at `path`, when that is one, so that an entry of the user's of the same name
    // can take its place in the sibling.
    static void clearMark(const QString& path);
    // Removes the folder (which the caller holds) in one step as others see it: it is renamed aside
    // to a sibling, marked and held, whose files then go after the call (as the old folder's after a
    // commit), before the next operation begins. False when it could not be renamed: it stays as it
    // was.
    static bool remove(const QString& folder);
    // Removes the siblings of the folder that killed copies left, but not one a copy still builds,
    // once the old folders of this process's operations are gone.
    static void removeSiblings(const QString& folder);
    // Waits until the old folders of this process's operations are gone.
    static void awaitRemovals();

    // Whether a folder lies at the path (through links), by its bytes.
    static bool isFolder(const QString& path);
    // Makes the folder and those above it that are missing, by their bytes.
    static bool makeFolders(const QString& folder);

    // A work folder held by this process: the descriptor holding it (flock), -1 when it cannot be.
    static int hold(const QString& folder);
    // Removes the entry, a folder only when no process holds it.
    static void removeUnheld(const QString& path);

private:
    // Puts whatever was written into the sibling on the disk: a few files each by itself (their
    // writing begun as they were copied), many in one flush of the file system; 0, or the errno.
    int reachDisk() const;

    QString m_target;
    QString m_path;
    int m_fd = -1;   // the sibling, held while it is built
    bool m_replaces = false;
    dev_t m_device = 0;   // the folder replaced
    ino_t m_inode = 0;
    bool m_live = false;
    bool m_replaced = false;   // the sibling holds the old folder, marked
    int m_error = 0;
};
