#include "platform/DesktopTrash.h"

#include "platform/AppPaths.h"
#include "platform/FileDescriptor.h"
#include "platform/FolderStaging.h"
#include "platform/NativeName.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DesktopTrash {

namespace {

dev_t deviceOf(const QByteArray& path)
{
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 ? status.st_dev : dev_t(-1);
}

// The folder the path lies in.
QByteArray above(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray dataHome()
{
    return NativeName::encode(AppPaths::userDataFolder());
}

// The trash that takes an entry of the real folder `parent`, its "files" and "info" made; with the
// folder its entries' paths are relative to (empty: they are absolute). Empty when there is none.
QByteArray trashFor(const QByteArray& parent, QByteArray* relativeTo)
{
    const dev_t device = deviceOf(parent);
    QByteArray home = dataHome();   // the disk it lies on, or will once it is made
    while (home != "/" && deviceOf(home) == dev_t(-1))
        home = above(home);
    QByteArray trash;
    if (deviceOf(home) == device) {
        trash = dataHome() + "/Trash";
        if (!FolderStaging::makeFolders(NativeName::decode(trash)))
            return {};
    } else {   // the top of the entry's disk: the last folder above it on that disk
        QByteArray top = parent;
        while (top != "/" && deviceOf(above(top)) == device)
            top = above(top);
        *relativeTo = top;
        trash = (top == "/" ? QByteArray() : top) + "/.Trash-" + QByteArray::number(::getuid());
        struct stat status {};
        if ((::mkdir(trash.constData(), 0700) != 0 && errno != EEXIST) || ::lstat(trash.constData(), &status) != 0
            || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
            return {};
    }
    for (const char* part : {"/files", "/info"}) {
        if (::mkdir((trash + part).constData(), 0700) != 0 && errno != EEXIST)
            return {};
    }
    return trash;
}

// The name under which an entry lies in the trash: its own, or numbered when that is taken, cut by
// whole characters so that the name of its information file (".trashinfo" added) fits in a name's
// bytes. The information file keeps the whole name for the way back.
QByteArray trashName(const QString& name, int n)
{
    static constexpr qsizetype kInfoSuffix = sizeof(".trashinfo") - 1;
    const QByteArray number = n == 1 ? QByteArray() : '.' + QByteArray::number(n);
    return NativeName::encode(NativeName::fitted(QString(), name, NAME_MAX - kInfoSuffix - number.size())) + number;
}

} // namespace

QString moveInto(const QString& path)
{
    const QFileInfo given(QDir::cleanPath(path));
    const QByteArray parent = NativeName::encode(NativeName::realPath(given.path()));
    QByteArray relativeTo;
    const QByteArray trash = parent.isEmpty() ? QByteArray() : trashFor(parent, &relativeTo);
    if (trash.isEmpty())
        return {};
    const QByteArray name = NativeName::encode(given.fileName()), from = parent + '/' + name;
    QByteArray listed = from;
    if (!relativeTo.isEmpty() && relativeTo != "/")
        listed = from.mid(relativeTo.size() + 1);
    const QByteArray info = "[Trash Info]\nPath=" + listed.toPercentEncoding("/") + "\nDeletionDate="
                            + QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1() + '\n';
    // The first free name: its information file taken first, as every trash user does.
    for (int n = 1; n < 1000; ++n) {
        const QByteArray taken = trashName(given.fileName(), n);
        const QByteArray infoPath = trash + "/info/" + taken + ".trashinfo";
        const FileDescriptor fd(::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.get() < 0 && errno == EEXIST)
            continue;
        if (fd.get() < 0)
            break;
        const QByteArray to = trash + "/files/" + taken;
        if (::write(fd.get(), info.constData(), size_t(info.size())) == info.size()
            && ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return NativeName::decode(to);
        ::unlink(infoPath.constData());
        break;
    }
    return {};
}

} // namespace DesktopTrash
