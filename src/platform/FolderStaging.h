#pragma once
// A folder's new state built whole beside it, in a hidden sibling folder, and put in its place in
// one step: a rename when the folder is new, an exchange of the two folders when it exists (the old
// one, then lying where the sibling was, is removed after). A kill at any moment leaves the old
// folder or the new one, and at most a sibling, which the next operation on the folder removes
// (removeSiblings, and the scans of the folder's operations). The sibling is held (flock) while it is built, so a copy at work in another
// window is never taken for a leftover.
#include <QString>
#include <QStringList>

class FolderStaging {
public:
    // Makes the sibling of `target` (whose parent must exist); see isValid.
    explicit FolderStaging(const QString& target);
    ~FolderStaging();   // removes the sibling, unless it went live
    FolderStaging(const FolderStaging&) = delete;
    FolderStaging& operator=(const FolderStaging&) = delete;

    bool isValid() const { return m_fd >= 0; }
    // The folder to build the new state in.
    const QString& path() const { return m_path; }
    // Copies the file `from` whole, with its permissions, to the new file `to`, on disk when done.
    static bool copyFile(const QString& from, const QString& to);

    // Puts the sibling in the target's place (with every folder in it flushed first); the old
    // folder's files go, but for the entries named in `kept` lying directly in it, which are moved
    // into the new one (a lock file stays with the window holding it). False when it could not: the
    // target stays as it was.
    bool commit(const QStringList& kept = {});

    // Whether an entry of that name is what a killed copy left: a sibling or a staged file.
    static bool isLeftover(const QString& name) { return name.startsWith(LeftoverPrefix); }
    static const QString LeftoverPrefix;
    // Removes the siblings of the folder that killed copies left, but not one a copy still builds.
    static void removeSiblings(const QString& folder);

    // A work folder held by this process: the descriptor holding it (flock), -1 when it cannot be.
    static int hold(const QString& folder);
    // Removes the entry, a folder only when no process holds it.
    static void removeUnheld(const QString& path);

private:
    QString m_target;
    QString m_path;
    int m_fd = -1;   // the sibling, held while it is built
    bool m_live = false;
};
