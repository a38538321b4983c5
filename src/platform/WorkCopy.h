#pragma once
// A copy of a file the user names, made to be read in its place: no save (nothing is flushed),
// and told apart when the file changed while it was copied (cut, grown or written over), so that
// what is read from the copy is the file in one state.
#include <QString>

namespace WorkCopy {

enum class Result {
    Copied,
    Unreadable, // the file could not be opened or read, or the copy not written; errno tells why
    Changed,    // the file changed while it was copied; the copy is removed
};

Result copy(const QString& source, const QString& target);

// The words of a file that changed while it was read.
QString changedMessage(const QString& path);

} // namespace WorkCopy
