#pragma once
// Restore of a backup set: its pieces are gathered from one or more disks, joined into the
// archive and extracted; the destination changes only once the whole set has extracted, and
// then wholly or not at all.
#include <QString>

namespace MduMain {

// Restores the set whose first disk lies in source into destination, asking for each further
// disk. On success the destination's own files are replaced by the set's files (what else its
// sub-folders hold stays) and it holds the archive setName + ".lzh"; the restored folder goes live
// in one step, so a kill leaves the old folder or the restored one (FolderStaging). False, with the destination
// as it was, when the set cannot be read whole, its files (as their headers declare them) do
// not fit on the volume of the work folder or of the destination, or they cannot all be put
// in place. A destination that a window or computer holds, this process included (its lock, or a
// database of it open here), or a folder below it, is refused as it stands; otherwise the restore
// holds their locks from its first step until the restored folder is in place (FolderHold).
bool RestoreBackup(const QString& source, const QString& destination, const QString& setName);

// Joins <folder of firstPiece>/<name up to its first ".">.000, .001 … up to the first missing
// number into target. 0 done, -1 the target ends with a separator, -2 no first piece.
int JoinFiles(const QString& target, const QString& firstPiece);

} // namespace MduMain
