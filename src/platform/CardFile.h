#pragma once
// Opening a file of a card folder, which is outside input: never through a link, never waiting (an
// ordinary open of a FIFO in a file's place waits for a writer), and only a regular file, as fstat
// tells after the open, so that an entry swapped in between a look and the open cannot block. A
// file opened for writing also has no other name: a hard link would carry the write into another
// folder.
#include <QFile>
#include <QString>

#include <sys/types.h>

namespace CardFile {

// ::open with O_NOFOLLOW, O_NONBLOCK and O_CLOEXEC added; -1 with errno set when it fails: ELOOP for
// a link, ENXIO for an entry that is no regular file, EMLINK for a file with other names that was
// to be written.
int open(const QString& path, int flags, mode_t mode = 0644);
// The same into a QFile (ReadOnly, WriteOnly or ReadWrite; no truncation).
bool open(QFile& file, const QString& path, QIODevice::OpenMode mode);

// The refusal of a file the user named that the open refused for what it is (a link, or no regular
// file), after a failed open with errno `error`; empty for another failure.
QString refusal(const QString& path, int error);

// The check after an open: `fd` when it is a regular file (with no other name when `flags` write),
// else -1 with errno set as above, `fd` closed.
int checked(int fd, int flags);

} // namespace CardFile
