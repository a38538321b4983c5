#pragma once
// Card folders after a crash. A save killed mid-commit leaves hot journals; a save over two
// files also leaves a super-journal, which the journals name by its absolute path and whose
// deletion is the commit point. A folder is recovered in place (every file rolled back or
// committed with its partner) before it is copied, backed up or opened, so that journals never
// travel with it.
#include "platform/database/Dao.h"

#include <QString>

namespace dao {

// Whether the file name is one of the engine's journals: "<db>-journal" or "<db>-mj…".
bool isJournalFile(const QString& fileName);

// Rolls back the hot journals of the folder's databases (with subFolders, of every folder under
// it), then removes the journals that recovery left. A folder copied while a two-file commit
// was unfinished holds a copy of the super-journal: its journals are pointed at that copy first,
// so the copy's files roll back together even when the original was recovered meanwhile. A
// super-journal that does not list every journal naming it (emptied by a crash, unreadable, too
// big) is made to, so that they roll back together.
// Files open in this process, or being written by another, are left as they are.
// What killed copies left in and beside the folders goes first (FolderStaging).
// The folder is worked on by its real path, as the journals name it. Raises the refusal of a
// FolderScan of the folder (or one under it) before anything is done.
void recoverFolder(const QString& folder, bool subFolders = false);

} // namespace dao
