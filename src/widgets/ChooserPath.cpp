/*
 * Splits, joins and normalises path strings without asking the file system, except for the working
 * folder.
 */
#include "widgets/ChooserPath.h"

#include "platform/NativeName.h"

#include <QStringList>

#include <climits>
#include <unistd.h>

namespace ChooserPath {

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString parent(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // Both "/a" (slash at 0) and a text without a slash (-1) give "/".
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString lastName(const QString& path)
{
    // Without a slash, -1 + 1 takes the whole text.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString cleaned(const QString& path)
{
    QStringList names;
    for (const QString& name : path.split(u'/', Qt::SkipEmptyParts)) {
        if (name == u"..") {
            // A ".." at the root is dropped: "/a/../../b" becomes "/b". Links are not resolved.
            if (!names.isEmpty())
                names.removeLast();
        }
        else if (name != u".")
            names << name;
    }
    return u'/' + names.join(u'/');
}

QString absolute(const QString& path, const QString& from)
{
    return cleaned(path.startsWith(u'/') ? path : joined(from, path));
}

QString workingFolder()
{
    char folder[PATH_MAX];
    return ::getcwd(folder, sizeof folder) ? NativeName::decode(folder) : QStringLiteral("/");
}

} // namespace ChooserPath
