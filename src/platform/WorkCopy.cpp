/*
 * Copies a file block by block and compares the source's state before and after, so that a copy
 * mixed from two states is thrown away. Both states are read through the open descriptor: a new
 * file renamed over the path meanwhile does not disturb the copy of the old one.
 */
#include "platform/WorkCopy.h"

#include "platform/CardFile.h"
#include "platform/FileDescriptor.h"
#include "platform/NativeName.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool sameState(const struct stat& a, const struct stat& b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
           && a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

} // namespace

namespace WorkCopy {

Result copy(const QString& source, const QString& target)
{
    const FileDescriptor in(CardFile::open(source, O_RDONLY));
    struct stat before {};
    if (in.get() < 0 || ::fstat(in.get(), &before) != 0)
        return Result::Unreadable;
    const QByteArray targetBytes = NativeName::encode(target);
    // An existing target is emptied first; the mode 0600 applies only when the file is created
    // here.
    const FileDescriptor out(CardFile::open(target, O_WRONLY | O_CREAT | O_TRUNC, 0600));
    if (out.get() < 0)
        return Result::Unreadable;
    std::vector<char> buffer(1 << 20);
    qint64 copied = 0;
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Result::Unreadable;
        if (n == 0)
            break;
        for (ssize_t done = 0; done < n;) {
            // A write may take less than it was given: of 1000 bytes it takes 600, and the next
            // round writes 400 from offset 600.
            const ssize_t w = ::write(out.get(), buffer.data() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                return Result::Unreadable;
            done += w;
        }
        copied += n;
    }
    struct stat after {};
    if (::fstat(in.get(), &after) != 0)
        return Result::Unreadable;
    // The byte count is checked beside the state: 800 bytes read from a file that began with 1000
    // cannot be the whole of it.
    if (copied != before.st_size || !sameState(before, after)) {
        ::unlink(targetBytes.constData());
        return Result::Changed;
    }
    return Result::Copied;
}

QString changedMessage(const QString& path)
{
    return QStringLiteral("ファイル %1 は読み込んでいる間に変更されました。何も取り込んでいません。").arg(NativeName::asText(path))
           + QStringLiteral("\r\nファイルが書き終わってから、もう一度指定してください。");
}

} // namespace WorkCopy
