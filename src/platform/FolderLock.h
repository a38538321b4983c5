#pragma once
// A lock file in a folder that one process at a time edits, as office programs leave one beside
// an open document: it names the user, the host, the process and the time it was taken, and goes
// when the folder is let go. The holder keeps an advisory lock (flock) on the file while it
// lives, so on the same host a lock file that no process holds is known to be left over by one
// that ended without letting go. A lock of another host cannot be judged from here. A lock file is
// made first and named after; one met in between is watched for its text, never judged by its
// time, which a file server's clock sets.
#include <QDateTime>
#include <QString>

#include <optional>

class FolderLock {
public:
    // The name of the lock file inside the folder.
    static const QString FileName;

    struct Owner {
        QString user;
        QString host;
        qint64 pid = 0;
        QDateTime time;
        bool onThisHost() const;
    };
    // This process, as a lock taken now names it.
    static Owner self();

    enum class Result {
        Taken,           // this object holds the lock
        HeldOnThisHost,  // a running process of this host holds it
        HeldElsewhere,   // a process of another host (or one the file does not name) holds it
        NotWritable,     // no lock file can be made in the folder
        NoDescriptor,    // this process may open no more files (EMFILE, ENFILE)
    };

    explicit FolderLock(const QString& folder);
    ~FolderLock();   // lets go
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock when the folder has no lock file, or one that a process of this host left
    // behind when it ended (that one is replaced).
    Result lock();
    // Removes the lock file whoever holds it, then takes the lock.
    Result breakAndLock();
    // The holder the last lock() or breakAndLock() judged, as the file named it then (the file may
    // have gone or changed since); nullopt when the file judged named nobody.
    const std::optional<Owner>& judged() const { return m_judged; }
    // Removes the lock file, unless another process has broken it and taken the lock since.
    void unlock();
    bool isLocked() const { return m_fd >= 0; }

    // Who holds the lock as the file says now; nullopt when there is no file or it names nobody
    // (one that names nobody yet is watched a while for its text).
    std::optional<Owner> holder() const;
    const QString& folder() const { return m_folder; }
    // The folder now lies at `folder` (moved with its lock file).
    void movedTo(const QString& folder);

    // Who holds the folder or one below it (another process before this one): before the folder is
    // deleted, renamed, copied over or restored into. Left-over locks found there are removed on
    // the way; a lock named so that is no file of its own is nobody's. For others, `why` gets the
    // start of the operation's refusal ("…ため、").
    enum class Holder { Nobody, ThisProcess, Others };
    static Holder heldBy(const QString& folder, QString* why = nullptr);
    // Why another window or computer holds the folder, as heldBy says; empty when none does.
    static QString whyOthersHold(const QString& folder);
    // A lock file with other names (a hard link, as `cp -al` makes) is held through any of them:
    // Held by another process (of this host, or named by another host, which cannot be judged from
    // here), or by this process through another folder's name; nobody can take it then, nor tell
    // which folder its holder edits. OursHere: this process holds it as this folder's lock, known
    // by the file, whatever other names it got. An operation that replaces or deletes the folder
    // keeps off unless it is Free.
    enum class SharedLock { Free, OursHere, Held };
    static SharedLock sharedLock(const QString& folder);
    // The start of the refusals of the operations on a folder another window or computer holds.
    static const QString HeldElsewhereText;
    // The start of a refusal for a folder whose lock file is held through another name: it names
    // the file.
    static QString sharedLockText(const QString& folder);
    // The start of a refusal when the process may open no more files.
    static const QString NoDescriptorText;

    // Raises this process's soft limit of open files to its hard limit: an operation on a folder
    // of many cards holds a lock file in each. At start.
    static void raiseOpenFileLimit();

private:
    // The lock file found in the folder: gone meanwhile, left behind by its process on this host
    // and removed now, or held by the owner it names (nullopt: a file that names nobody, once it
    // has had time to be written, or one that cannot be read).
    struct Found {
        enum State { Gone, Removed, Held } state = Gone;
        std::optional<Owner> owner;
    };
    Found judgeFound() const;

    // Takes the open lock file as this object's, known to this process by its file.
    void hold(int fd);

    QString m_folder;
    QString m_path;
    int m_fd = -1;
    std::optional<Owner> m_judged;
};
