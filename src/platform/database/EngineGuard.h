#pragma once
// The engine's file system as this program lets it work on card folders, which are outside
// input: a journal names its super-journal by path, and the engine reads and deletes the file
// named there once it rolled the journal back, so a journal of a folder from elsewhere could
// name any file.
//  - The engine deletes only the journals of a database open in this process: "<db>-journal",
//    "<db>-wal" and "<db>-mj…" (the engine's name for a super-journal), <db> being the path the
//    engine opened the database by; any other delete it asks for leaves the file as it is.
//  - A rollback reads and deletes only a super-journal of the engine's name in the folder of the
//    database whose journal names it, no larger than a list of journals can be; any other it
//    reads as empty (before reading a byte of it) and leaves where it is.
//  - The engine opens no entry that is not a regular file (a FIFO, socket, device or folder; for
//    a journal, a link too), checked before and, without waiting, after the open, so nothing it
//    opens blocks; it writes no file through a link, nor one with another name (a hard link).
#include <sqlite3.h>

namespace dao::detail {

// The largest super-journal there can be: the paths of the most files one transaction writes.
sqlite3_int64 superJournalMax();

// Makes the guarded file system the engine's default; called before a connection opens.
void guardEngineFiles();

} // namespace dao::detail
