#pragma once
// An operation's hold on the folder it replaces or deletes (a card, or a folder of cards): the lock
// of the folder and of every folder below it, taken as an editor takes a card's, from the
// operation's first step until the new folder is in place. A window or computer that opens one of
// them meanwhile finds it held and opens it read-only, naming this process; one that holds any of
// them already refuses the operation, and so does a database of the folder open in this process.
#include <QString>

#include <memory>
#include <vector>

class FolderLock;

class FolderHold {
public:
    explicit FolderHold(const QString& folder);   // takes the locks
    ~FolderHold();   // lets go
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;

    // Whether no one else holds the folder: every lock taken (but where no lock file can be made,
    // where no one can edit either) and no database of it open in this process.
    bool isHeld() const { return m_held; }
    // Why it is not: the start of the operation's refusal ("…ため、"), naming the cause.
    const QString& whyNotHeld() const { return m_why; }
    // The folder now lies at `folder` (moved to the trash): its lock files are let go there.
    void movedTo(const QString& folder);

private:
    QString m_folder;
    std::vector<std::unique_ptr<FolderLock>> m_locks;
    bool m_held = false;
    QString m_why;
};
