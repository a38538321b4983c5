#pragma once
// Card folders after a crash. A save killed mid-commit leaves hot journals; a save over two
// files also leaves a super-journal, which the journals name by its absolute path and whose
// deletion is the commit point. A folder is recovered in place (every file rolled back or
// committed with its partner) before it is copied, backed up or opened, so that journals never
// travel with it.
#include <QFileInfo>
#include <QString>

namespace dao {

// Whether the file name is one of the engine's journals: "<db>-journal" or "<db>-mj…".
bool isJournalFile(const QString& fileName);

// Whether an entry of a folder goes with its copy or backup: every one but the journals and the
// folder's lock, which belong to the folder where they were written.
bool travelsWithFolder(const QFileInfo& entry);

// Lets the engine delete only files named as its journals (and write-ahead logs) are. A journal names its super-journal
// by path, and the engine deletes the file named there once it rolled the journal back: the
// journal of a card folder from elsewhere could name any file. Called before a connection opens.
void guardEngineDeletes();

// Rolls back the hot journals of the folder's databases (with subFolders, of every folder under
// it), then removes the journals that recovery left. A folder copied while a two-file commit
// was unfinished holds a copy of the super-journal: its journals are pointed at that copy first,
// so the copy's files roll back together even when the original was recovered meanwhile.
// Files open in this process, or being written by another, are left as they are.
void recoverFolder(const QString& folder, bool subFolders = false);

} // namespace dao
