#pragma once
// Copying and deleting whole folders with the flags of the classic shell file operation.
#include <QString>

#include <cstdint>

namespace MduFileOperation {

// Flags the callers pass (copying a card folder: 529, deleting one: 64).
enum Flag : std::int32_t {
    FofMultiDestFiles = 0x1,   // the target names the copy itself, not the folder to copy into
    FofNoConfirmation = 0x10,  // no question before deleting
    FofAllowUndo = 0x40,       // delete into the desktop trash
    FofNoConfirmMkdir = 0x200, // create folders without asking (the copy never asks)
    FofNoErrorUi = 0x400,      // no box reporting a failure
};

// Results: 0 on success.
enum Result : std::int32_t {
    ShOk = 0,
    ShNotFound = 2,     // no such folder
    ShFailed = 5,       // a file or folder could not be copied, moved or removed
    ShInUse = 32,       // another window or computer holds the folder (or one below it)
    ShBusy = 33,        // a save held a database of the source longer than a save waits
    ShBadTarget = 122,  // the target is the source or lies inside it
    ShCancelled = 1223, // the user said no, or stopped the copy
};

// Copies the folder with everything in it to the target (with FofMultiDestFiles the target path
// becomes the copy, otherwise the copy goes into the target folder under the source's name). A
// target that exists already receives the files, existing files being replaced: those of each
// folder only once all of them are copied whole beside them, so that a failure leaves them as
// they were; a target another window or computer holds, or this process (its lock or a database of it open
// here), is refused (ShInUse), and one it replaces is held from the copy's first step until the copy
// is in place (FolderHold). Both folders are worked on by their real paths. The databases of
// each folder travel as one committed state of them all (dao::FolderSnapshot). A progress
// window shows when the copy takes long; stopping it, like any failure, removes the copy again
// when the copy created it. Failures other than a cancel are reported in a box unless
// FofNoErrorUi is given.
std::int32_t ShCopyFolder(const QString& source, const QString& target, std::int32_t flags);

// Copies into `into`, a folder being built to go live in one step (FolderStaging), the entries of
// `source` that it does not hold yet, as a copy over a folder keeps the target's own: links as links,
// each folder's databases as last committed, journals, locks, odd entries and leftovers left behind.
// The files lying directly in `source` stay out unless `withFiles`. ShOk, ShBusy or ShFailed (with
// `why` given, the start of the refusal that says why, when known); a folder its scan refuses throws
// that refusal (dao::DaoError) before anything is copied.
std::int32_t CopyEntriesInto(const QString& source, const QString& into, bool withFiles, QString* why = nullptr);

// Deletes the folder, unless a window or computer (this process too) holds it or one below it (ShInUse); a
// link to a folder is removed itself. With FofAllowUndo into the desktop trash (the trash of the user's data
// folder, or of the drive that holds the folder); where no trash can be had, nothing is deleted
// and the result is ShFailed. Without FofAllowUndo the folder is removed for good. Without
// FofNoConfirmation the user is asked first. Failures are reported as by the copy.
std::int32_t ShDeleteFolder(const QString& path, std::int32_t flags);

} // namespace MduFileOperation
