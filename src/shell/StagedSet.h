#pragma once
// A backup set's files (list and pieces) written into a folder whole: staged in a hidden folder
// inside it that this program marks, made ready in one step (a rename, once every piece of the set is
// on its disk) with the names it holds, then put in place over the set the folder held before, whose
// other pieces go. A set a killed run left ready goes in with the next backup there; a restore reads
// it where it lies (readPath) and changes nothing in the folder. A folder of those names is taken as
// ours only with the mark and the set's own names in it; anything else lying there is named and left
// alone. One backup at a time writes into a folder: it holds the set's lock file there.
//
// A folder at the root of its volume (a removable disk) may be another disk after the question for
// the next one: the disk is let go before the question (suspend) and taken back after it (resume).
// Which disk of the run the drive holds is told by the bytes of the last piece the run wrote there
// (the list file names every piece by its digest); a disk of the run other than the last one is
// refused by its number. A disk after the first gets its pieces in place as it is let go and at the
// end, keeping aside the file the set it replaces reads (KeptPieces); the first disk, which holds
// the list, is asked for again once every piece is written and its files go in last (commitDisk). A
// cancel or a kill leaves the first disk its old set, which reads whole from the kept pieces.
#include "shell/KeptPieces.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class StagedSet {
public:
    StagedSet(const QString& folder, const QString& setName);
    ~StagedSet();   // removes what was staged on the disk in place, unless it went live
    StagedSet(const StagedSet&) = delete;
    StagedSet& operator=(const StagedSet&) = delete;

    // Takes the folder's lock, puts a set left ready there in place, then makes the staging folder
    // (one a killed run left is removed first); false when it cannot be made.
    bool open();
    // Where a file of the set is written before it goes live.
    QString path(const QString& name) const;
    // The digests of every piece of the set, known before the first is written.
    void piecesAre(const QMap<QString, QByteArray>& digests) { m_digests = digests; }
    // The piece `name` has been written onto the disk in place.
    void written(const QString& name) { m_disk.lastPiece = name; }
    // Makes the staged files ready and puts them in place; false when they could not be (the folder
    // keeps the set it held, or, once the files are ready, they go in with the next try or run).
    bool commit();

    // Before the question for another disk: lets the folder go on a volume's root, where the next
    // disk may be another. After the question for disk `disk`, resume() takes the folder back, or
    // stages anew when another disk is there.
    bool suspend();
    bool resume(int disk);
    // The disks taken out whose files wait to go in: the first one, when it was taken out.
    QList<int> disksAway() const;
    // Whether the folder holds disk n's pieces now.
    bool holdsDisk(int n) const;
    // The disk of this run the folder holds now (0: none); the disk written last, or one before it.
    int heldDisk() const;
    int currentDisk() const { return m_disk.number; }
    // That the disk in `folder` is disk `held` of this run.
    static QString heldText(const QString& folder, int held);
    // Puts the pieces of disk n, which the folder holds, in place.
    bool commitDisk(int n);

    // The refusal of the last step that failed, when it says why: what lies where the set is staged,
    // or that another backup writes into the folder; empty for another cause.
    const QString& refusal() const { return m_why; }

    // The path a restore reads the set's file `name` from: the file the list names by `digests`,
    // in the ready folder a killed backup left in `folder`, in place or kept aside; empty when the
    // folder holds no such piece. For a list without digests: the ready folder's, when it holds the
    // name (or holds a whole set, of which a piece it does not list is none), else the kept one when
    // listed, else the file in place.
    static QString readPath(const QString& folder, const QString& setName, const QString& name,
                            const QMap<QString, QByteArray>& digests = {});

private:
    struct Disk {
        int number = 0;
        QString lastPiece;   // the piece written last onto it, by which it is told
        bool placed = false;
    };

    bool lock();
    void unlock();
    bool stage();
    bool makeReady();
    bool placeReady();
    void release();
    bool holds(const Disk& disk) const;
    void readLive();
    bool placeDisk();
    bool keptStep(KeptPieces::Outcome outcome);   // true when done; names a kept folder not ours

    QString m_folder;
    QString m_setName;
    QString m_staging;
    int m_fd = -1;     // the staging folder, held while it is written
    int m_lock = -1;   // the set's lock file in the folder
    bool m_staged = false;   // the staging folder in place is ours
    bool m_ready = false;
    bool m_suspended = false;
    Disk m_disk{1};          // the disk whose pieces are staged
    QList<Disk> m_away;      // the first disk, once taken out
    QList<Disk> m_done;      // the later disks taken out, their pieces in place
    QMap<QString, QByteArray> m_digests;              // the run's pieces
    std::optional<QMap<QString, QByteArray>> m_live;  // the pieces the first disk's set named, when it held one
    QString m_why;
};
