#pragma once
// Backup of a folder into a set: an LZH archive cut into pieces, one per disk, and a list file
// on the first disk.
#include <QString>
#include <QtGlobal>

namespace MduMain {

// Archives the source folder (with bSubDir its sub-folders too) and copies the pieces of
// pieceMB × 1,000,000 bytes (0: one piece) with the list file to the destination, asking for
// each further disk. True when every piece has been copied.
bool MakeBackup(const QString& source, const QString& destination, const QString& setName, double pieceMB,
                bool bSubDir);

// Cuts the archive into folder/<name up to its first ".">.000, .001 … of pieceBytes each, the
// last holding the rest. 0 done, -1 archive missing, -2 folder missing, -3 piece size 0 (or
// less), -4 archive shorter than a piece (nothing written).
int SplitFile(const QString& archive, const QString& folder, qint64 pieceBytes);

// Bytes free to the user on the volume holding path; -1 when it cannot be measured.
qint64 DiskFreeSpace(const QString& path);

} // namespace MduMain
