#pragma once
// The desktop's trash (the freedesktop.org layout: "files" and "info" beside each other), reached by
// the bytes of the names, so that a folder named by another system in Shift_JIS goes there too.
#include <QString>

namespace DesktopTrash {

// Moves the entry (a link itself, not what it reaches) into the user's trash: the one in the data
// folder when the entry lies on its disk, else the one at the top of the entry's own disk. The path
// it now has; empty when it could not be moved, and then it stays as it was.
QString moveInto(const QString& path);

} // namespace DesktopTrash
