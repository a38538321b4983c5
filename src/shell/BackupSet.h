#pragma once
// What the backup and the restore share: the work folder, the names of a set's files, the
// "オープンエラー" box that lets the user retry a failed file step, and the file-system calls
// that decide whether a set fits and lands whole.
#include "platform/VbError.h"

#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace BackupSet {

// The program sub-folder "RestBack", created when missing and emptied of files (not of folders).
// False when it cannot be created.
bool prepareWorkFolder();
QString workFolder();

// The set name + "." + three-digit piece number.
QString pieceName(const QString& setName, int piece);
// The names of a set's own files: its list and its pieces.
QRegularExpression setFileNames(const QString& setName);
// The lines of a list file after its four that name each piece by its digest ("Piece.000 = <SHA-256>"),
// and the digests such a list names by piece name (none in a list of the form without them).
QByteArray digestLines(const QString& setName, const QMap<QString, QByteArray>& digests);
QMap<QString, QByteArray> listedDigests(const QString& listPath, const QString& setName);
// Whether a hidden folder of the set is one this program made: its mark, and nothing in it but
// the set's files and the list file `listName` (or what a killed run left of the mark).
bool holdsOwnSetFiles(const QString& folder, const QString& setName, const QString& listName);

// The path without trailing separators.
QString withoutSep(const QString& path);

// Runs the step until it succeeds (true) or the user cancels the error box it raised (false).
// The box shows the error and, when given, the archiver's report.
using Step = std::function<std::optional<VbError>()>;
bool runStep(const Step& step, const QString& archiverText = QString());

// Runs a file step until it succeeds or the user cancels; a failure is "Path/File access error".
bool fileStep(const std::function<bool()>& step);

// The names of the regular files lying in the folder of a set, as its scan classified them: links,
// FIFOs, devices and folders are passed over, never opened.
QStringList filesIn(const QString& folder);

// A step copying one file over the target: "File not found" without the source, else
// "Path/File access error" when the copy fails.
bool copyStep(const QString& source, const QString& target);

// The free-space query, the file moves and the volume roots of backup and restore. A test installs
// its own (FileSystem::Override) to report a full disk, to fail a move, to count the steps or to take
// a folder for a removable disk.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Bytes free to the user on the volume holding path; -1 when it cannot be measured.
    virtual qint64 freeSpace(const QString& path);
    // Moves a file or folder (a file across volumes as a copy, then the removal; a folder fails there
    // with EXDEV); false leaves the source as it was.
    virtual bool move(const QString& from, const QString& to);
    // Renames a file or folder over what lies at `to`, on the same volume, in one step.
    virtual bool replace(const QString& from, const QString& to);
    // Whether the folder is the root of its volume (a removable disk, which another may replace), or
    // of the system.
    virtual bool isVolumeRoot(const QString& folder);

    static FileSystem& current();

    // Installs a file system for its lifetime; the one installed before comes back afterwards.
    class Override {
    public:
        explicit Override(FileSystem& fileSystem);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        FileSystem* m_previous;
    };
};

} // namespace BackupSet
