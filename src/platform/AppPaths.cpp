/*
 * Works out the program, home, data and temporary folders from the running process and its
 * environment, and finds files in a folder without regard to case. Environment values are handled
 * as bytes and decoded by NativeName, and one that is not an absolute path is passed over for the
 * next source. The folders are worked out anew on each call; only the one given to
 * setProgramFolder is kept, in a static string.
 */
#include "platform/AppPaths.h"

#include "platform/NativeName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AppPaths {

namespace {

QString& overriddenFolder()
{
    static QString folder;
    return folder;
}

// The executable's folder as the system names it; Qt's own decodes it and loses a name that is not
// UTF-8.
QString executableFolder()
{
    QByteArray path(4096, '\0');
    // readlink adds no terminator and cuts a long path silently, so a length that fills the buffer
    // counts as a failure below.
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), size_t(path.size()));
    if (length <= 0 || length >= path.size())
        return QCoreApplication::applicationDirPath();
    path.truncate(length);
    // For an executable directly under the root, such as /app, the last slash is at 0; taking at
    // least one byte keeps the folder as /.
    return NativeName::decode(path.left(std::max<qsizetype>(path.lastIndexOf('/'), 1)));
}

} // namespace

QString programName()
{
    return QStringLiteral("Valmora_V7");
}

QString programFolder()
{
    const QString& folder = overriddenFolder();
    return folder.isEmpty() ? executableFolder() : folder;
}

void setProgramFolder(const QString& folder)
{
    overriddenFolder() = folder;
}

QString homeFolder()
{
    QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/')) {
        const passwd* const user = ::getpwuid(::getuid());
        home = user && user->pw_dir[0] == '/' ? QByteArray(user->pw_dir) : QByteArray("/");
    }
    while (home.size() > 1 && home.endsWith('/'))
        home.chop(1);
    return NativeName::decode(home);
}

QString userDataFolder()
{
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    if (data.startsWith('/'))
        return NativeName::decode(data);
    const QString home = homeFolder();
    // A home of / is dropped here, otherwise the path would start with two slashes.
    return (home == u"/" ? QString() : home) + QStringLiteral("/.local/share");
}

QString temporaryFolder()
{
    QByteArray folder = qgetenv("TMPDIR");
    if (!folder.startsWith('/'))
        return QStringLiteral("/tmp");
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return NativeName::decode(folder);
}

QString findFile(const QString& folder, const QString& name)
{
    // By the names' bytes: the folder may be named by another system in Shift_JIS.
    const QDir dir(folder);
    struct stat status {};
    // The exact spelling wins; the listing is searched only when that fails, and its first match
    // is taken.
    if (::stat(NativeName::encode(dir.filePath(name)).constData(), &status) == 0)
        return dir.filePath(name);
    for (const QString& entry : NativeName::namesIn(folder)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(name);
}

} // namespace AppPaths
