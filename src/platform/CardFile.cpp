/*
 * Opens a path with restricting flags and then judges the descriptor itself in checked, not the
 * path. The QFile form builds on the descriptor form, and refusal turns the errno of a failed open
 * into a message for the user.
 */
#include "platform/CardFile.h"

#include "platform/NativeName.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CardFile {

int checked(int fd, int flags)
{
    if (fd < 0)
        return -1;
    struct stat status {};
    int refusal = 0;
    if (::fstat(fd, &status) != 0)
        refusal = errno;
    else if (!S_ISREG(status.st_mode))
        refusal = ENXIO;
    else if ((flags & (O_WRONLY | O_RDWR)) && status.st_nlink > 1)
        refusal = EMLINK;
    if (refusal == 0)
        return fd;
    ::close(fd);
    // Set after the close, which may change errno itself.
    errno = refusal;
    return -1;
}

int open(const QString& path, int flags, mode_t mode)
{
    return checked(::open(NativeName::encode(path).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode),
                   flags);
}

bool open(QFile& file, const QString& path, QIODevice::OpenMode mode)
{
    const int access = mode & QIODevice::WriteOnly ? (mode & QIODevice::ReadOnly ? O_RDWR : O_WRONLY) : O_RDONLY;
    const int fd = open(path, access);
    if (fd < 0)
        return false;
    // On success the QFile owns the descriptor and closes it; on failure it is still open and is
    // closed here.
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

QString refusal(const QString& path, int error)
{
    // EMLINK gets no text: checked sets it only for writing, and the message speaks of reading.
    if (error != ELOOP && error != ENXIO)
        return {};
    return QStringLiteral("「") + NativeName::shown(QFileInfo(path).fileName())
           + QStringLiteral("」は通常のﾌｧｲﾙではない（ﾘﾝｸ、FIFO などの）ため、読み込めません。");
}

} // namespace CardFile
