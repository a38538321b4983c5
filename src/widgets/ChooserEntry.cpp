/*
 * Builds an entry from lstat, then for a link replaces that status with its target's.
 */
#include "widgets/ChooserEntry.h"

#include "platform/NativeName.h"

#include <sys/stat.h>

std::optional<ChooserEntry> ChooserEntry::at(const QString& path)
{
    const QByteArray bytes = NativeName::encode(path);
    struct stat status {};
    if (::lstat(bytes.constData(), &status) != 0)
        return std::nullopt;
    ChooserEntry entry;
    entry.link = S_ISLNK(status.st_mode);
    if (entry.link) {
        struct stat target {};
        // A dangling link fails here and keeps its own status, so it is still returned, as Other
        // with link set.
        if (::stat(bytes.constData(), &target) == 0)
            status = target;
    }
    entry.type = S_ISDIR(status.st_mode) ? Type::Folder : S_ISREG(status.st_mode) ? Type::File : Type::Other;
    entry.size = status.st_size;
    entry.modified = status.st_mtime;
    return entry;
}
