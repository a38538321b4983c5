/*
 * Puts a size-limited tmpfs on the temporary folder and keeps it there until the object is
 * destroyed. The constructor first tries a forked child, unless the caller asks for the disk in
 * place, and falls back to a mount in this process. Two pipes tie parent and child together: one
 * reports that the mount stands, the other keeps the child alive. A filled m_root means success,
 * and m_child tells the destructor which of the two ways to undo.
 */
#include "SmallDisk.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Between fork and _exit the child calls the kernel only: the parent may run other threads.
bool writeAll(const char* path, const QByteArray& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A short write counts as failure, because the kernel takes an id map as one whole write.
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

} // namespace

SmallDisk::SmallDisk(qint64 bytes, Reach reach)
{
    if (!m_dir.isValid())
        return;
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (reach == Reach::AnyUser && mountInChild(options))
        return;
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) == 0)
        m_root = m_dir.path();
}

SmallDisk::~SmallDisk()
{
    // The pipe end must close before the wait: the child leaves only when its read ends, so the
    // other order would block forever. Both branches run before m_dir is destroyed and removes the
    // folder.
    if (m_child > 0) {
        ::close(m_hold);
        ::waitpid(m_child, nullptr, 0);
    } else if (mounted()) {
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
}

bool SmallDisk::mountInChild(const QByteArray& options)
{
    // The strings are built before the fork because allocating in the child could hang on a lock
    // another thread held. The ids must also be read before unshare, after which they show as
    // unmapped. For user 1000 the map is "0 1000 1": id 0 inside stands for 1000 outside, for one
    // id.
    const QByteArray dir = QFile::encodeName(m_dir.path());
    const QByteArray uidMap = "0 " + QByteArray::number(::geteuid()) + " 1";
    const QByteArray gidMap = "0 " + QByteArray::number(::getegid()) + " 1";
    int ready[2], hold[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(hold, O_CLOEXEC) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(ready[0]);
        ::close(hold[1]);
        // The order matters: the new user namespace gives the right to mount in the new mount
        // namespace, and an unprivileged process may write gid_map only after setgroups is denied.
        const bool up = ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeAll("/proc/self/setgroups", "deny")
                        && writeAll("/proc/self/uid_map", uidMap) && writeAll("/proc/self/gid_map", gidMap)
                        && ::mount("tmpfs", dir.constData(), "tmpfs", 0, options.constData()) == 0;
        if (!up)
            ::_exit(1);
        char c = 1;
        // One byte tells the parent that the mount stands. The read then blocks until the parent's
        // end closes and gives 0; the child closed its own copy of that end, which would otherwise
        // keep the read waiting.
        if (::write(ready[1], &c, 1) == 1)
            while (::read(hold[0], &c, 1) < 0 && errno == EINTR) {
            }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    char c = 0;
    ssize_t got;
    while ((got = ::read(ready[0], &c, 1)) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);
    // A child that fails exits without writing, so the read gives 0 instead of 1. After a failed
    // fork there is no child to wait for.
    if (child < 0 || got != 1) {
        ::close(hold[1]);
        if (child > 0)
            ::waitpid(child, nullptr, 0);
        return false;
    }
    m_child = child;
    m_hold = hold[1];
    // With child 4321 and folder /tmp/a, the root becomes /proc/4321/root/tmp/a. It holds only
    // while that child lives.
    m_root = QStringLiteral("/proc/%1/root").arg(child) + m_dir.path();
    return true;
}
