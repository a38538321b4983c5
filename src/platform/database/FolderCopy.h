#pragma once
// The files of a card folder as they leave it, by copy or backup. Another window or computer may
// be saving a database of the folder meanwhile: a database is read through the engine, under
// its read lock, so that the copy holds one committed state of it and never a save in part.
#include <QString>

namespace dao {

// Whether the file begins as the engine's databases do.
bool isDatabaseFile(const QString& path);

// Copies a file of a folder to `to`, which must not be there yet: a database as it was last
// committed (a save under way is not seen; one that begins waits for the copy), a damaged one
// and any other file as they lie. False when it cannot be read, stays locked longer than a save
// takes, or cannot be written.
bool copyFolderFile(const QString& from, const QString& to);

} // namespace dao
