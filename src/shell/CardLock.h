#pragma once
// The card folder the browser has open, held for this window by the folder's lock file. While
// another window or computer holds that lock, no lock file can be made there, or a database of it
// has other names (hard links), the card opens read-only: the user is told why (who has it, or how
// to edit a copy), and the database layer refuses every write in the folder for this process,
// giving that reason. A lock left by
// a process of this computer that no longer runs is taken over without a word; one of another
// computer can be broken after a warning.
#include <QString>

#include <memory>

class FolderLock;

class CardLock {
public:
    CardLock();
    ~CardLock();   // lets go
    CardLock(const CardLock&) = delete;
    CardLock& operator=(const CardLock&) = delete;

    // Lets go of the folder open before and opens this one. Opening the folder that this window
    // holds again changes nothing; opening a read-only one again takes its lock if it has become
    // free, else it stays read-only without a word.
    void Open(const QString& folder);
    void Close();

    // Whether the open folder is read-only for this window.
    bool IsReadOnly() const { return !m_readOnly.isEmpty(); }

private:
    void openReadOnly(const QString& folder, const QString& reason);

    std::unique_ptr<FolderLock> m_lock;
    QString m_readOnly;
};
