#pragma once
// A backup set's files (list and pieces) written into a folder whole: staged in a hidden folder
// inside it, then made ready in one step (a rename, after every file is on the disk) with the names
// it holds, then put in place over the set the folder held before, whose other pieces go. A set
// left ready by a killed run is put in place by the next backup or restore that works on the folder,
// before anything else (placeReady), so the folder holds the old set or the new one.
//
// A folder at the root of its volume (a removable disk) may be another disk after the question for
// the next one: what it holds is made ready before the question and taken back after it when the
// same disk is still there. Any other folder holds the whole set, which goes live at the end.
#include <QString>

#include <sys/types.h>

class StagedSet {
public:
    StagedSet(const QString& folder, const QString& setName);
    ~StagedSet();   // removes what was staged, unless it was made ready
    StagedSet(const StagedSet&) = delete;
    StagedSet& operator=(const StagedSet&) = delete;

    // Puts a set left ready in the folder in place, then makes the staging folder (one a killed run
    // left is removed first); false when it cannot be made.
    bool open();
    // Where a file of the set is written before it goes live.
    QString path(const QString& name) const;
    // Makes the staged files ready and puts them in place; false when they could not be (the folder
    // keeps the set it held, or, once the files are ready, they go in with the next try or run).
    bool commit();

    // Before the question for another disk: makes what is staged ready on a volume's root, where
    // the next disk may be another (true without a step elsewhere). Afterwards, resume() takes it
    // back into staging when the same disk holds it still; false when it does not (another disk:
    // staging starts anew there; the ready files go live with the next run on the first disk).
    bool suspend();
    bool resume();

    // Puts a set that a run made ready in `folder` in place; true when none was left or it went in.
    static bool placeReady(const QString& folder, const QString& setName);

private:
    bool makeReady();
    void release();

    QString m_folder;
    QString m_setName;
    QString m_staging;
    int m_fd = -1;   // the staging folder, held while it is written
    bool m_ready = false;
    bool m_suspended = false;
    dev_t m_device = 0;   // the ready folder while suspended
    ino_t m_inode = 0;
};
