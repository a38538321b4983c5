#include "platform/FolderLock.h"

#include "platform/CardFile.h"
#include "platform/FileDescriptor.h"
#include "platform/NativeName.h"
#include "platform/database/FolderScan.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMutex>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

const QString FolderLock::FileName = QStringLiteral(".~lock.Valmora#");

const QString FolderLock::HeldElsewhereText =
    QStringLiteral("このﾌｫﾙﾀﾞ（またはその中のﾌｫﾙﾀﾞ）のﾃﾞｰﾀは他のｳｨﾝﾄﾞｳまたは他のｺﾝﾋﾟｭｰﾀで編集中のため、");

QString FolderLock::sharedLockText(const QString& folder)
{
    return QStringLiteral("このﾌｫﾙﾀﾞ（またはその中のﾌｫﾙﾀﾞ）のﾛｯｸﾌｧｲﾙ「%1」は他のﾌｫﾙﾀﾞのﾛｯｸﾌｧｲﾙと同じﾌｧｲﾙ（ﾊｰﾄﾞﾘﾝｸ）で、"
                          "編集中のﾌｫﾙﾀﾞがそのﾛｯｸを使用しているため、")
        .arg(NativeName::shown(folder + QLatin1Char('/') + FileName));
}

const QString FolderLock::NoDescriptorText =
    QStringLiteral("このﾌﾟﾛｸﾞﾗﾑが同時に開けるﾌｧｲﾙの数を超えた（ﾌｫﾙﾀﾞが多すぎる）ため、");

namespace {

QByteArray native(const QString& path)
{
    return NativeName::encode(path);
}

QString loginName()
{
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QByteArray serialise(const FolderLock::Owner& owner)
{
    return QStringLiteral("user=%1\nhost=%2\npid=%3\ntime=%4\n")
        .arg(owner.user, owner.host, QString::number(owner.pid), owner.time.toString(Qt::ISODate))
        .toUtf8();
}

// Only whole lines count: a file read while it is written may end in the middle of one.
std::optional<FolderLock::Owner> parse(const QByteArray& text)
{
    FolderLock::Owner owner;
    for (const QByteArray& line : text.left(text.lastIndexOf('\n') + 1).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq);
        const QString value = QString::fromUtf8(line.mid(eq + 1)).trimmed();
        if (key == "user")
            owner.user = value;
        else if (key == "host")
            owner.host = value;
        else if (key == "pid")
            owner.pid = value.toLongLong();
        else if (key == "time")
            owner.time = QDateTime::fromString(value, Qt::ISODate);
    }
    if (owner.host.isEmpty() || owner.pid <= 0)
        return std::nullopt;
    return owner;
}

QByteArray readAll(int fd)
{
    QByteArray text;
    char buffer[512];
    for (ssize_t n; text.size() < 4096 && (n = ::pread(fd, buffer, sizeof buffer, off_t(text.size()))) > 0;)
        text.append(buffer, n);
    return text;
}

bool sameFile(int fd, const QByteArray& path)
{
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino;
}

// A lock file is made first and named after: a file that names nobody yet may be one whose text
// is on its way. It is watched for this long after it last changed (its text, size or change time,
// each compared with itself: the time comes from the clock of the file's server, not this host's),
// and for no longer than kWatchMs in all.
constexpr qint64 kMakingMs = 2000;
constexpr qint64 kWatchMs = 3 * kMakingMs;

// What a watcher sees of the open file besides its text.
QByteArray stamp(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return {};
    return QByteArray::number(qint64(info.st_size)) + ' ' + QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qint64(info.st_mtim.tv_nsec));
}

// Who the open lock file names; while it names nobody and still has its name, it is watched.
std::optional<FolderLock::Owner> namedOwner(int fd, const QByteArray& path)
{
    const QDeadlineTimer limit(kWatchMs);
    QDeadlineTimer quiet(kMakingMs);
    QByteArray seen;
    for (;;) {
        const bool named = sameFile(fd, path);   // first: an unnamed file holds all it ever will
        const QByteArray text = readAll(fd);
        auto owner = parse(text);
        if (owner || !named)
            return owner;
        if (const QByteArray now = stamp(fd) + '\n' + text; now != seen) {
            seen = now;
            quiet.setRemainingTime(kMakingMs);
        }
        if (quiet.hasExpired() || limit.hasExpired())
            return owner;
        QThread::msleep(5);
    }
}

// A new lock file at `path` naming this process, held: made without a name, written and then linked
// in where the file system can, so that no one ever finds it empty (nor one a kill left half made);
// else made under its name and written then. The descriptor; -1 with errno EEXIST when a lock file
// is there, another errno when none can be made.
int madeLockFile(const QByteArray& folder, const QByteArray& path)
{
    const QByteArray text = serialise(FolderLock::self());
    const auto write = [&](int fd) {
        ::flock(fd, LOCK_EX | LOCK_NB);   // before the text, so a reader never sees it unheld
        return ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size());
    };
    if (const int unnamed = ::open(folder.constData(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0644); unnamed >= 0) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(unnamed);
        const bool written = write(unnamed);
        if (written && ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0)
            return unnamed;
        const int error = written ? errno : ENOSPC;
        ::close(unnamed);
        if (!written || error == EEXIST) {
            errno = error;
            return -1;
        }
    }
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 && !write(fd)) {
        ::unlink(path.constData());
        ::close(fd);
        errno = ENOSPC;
        return -1;
    }
    return fd;
}

bool sameEntry(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The locks this process holds: each known by its file, whatever names the file has.
struct HeldLocks {
    QMutex mutex;
    std::vector<std::pair<const FolderLock*, int>> locks;   // with the descriptor that holds it

    // The folder whose lock this process holds on the open file; nullopt when it holds none such.
    std::optional<QString> folderOf(int fd)
    {
        struct stat file {}, held {};
        if (::fstat(fd, &file) != 0)
            return std::nullopt;
        const QMutexLocker locker(&mutex);
        for (const auto& [lock, heldFd] : locks) {
            if (::fstat(heldFd, &held) == 0 && sameEntry(file, held))
                return lock->folder();
        }
        return std::nullopt;
    }
};

HeldLocks& heldLocks()
{
    static HeldLocks held;
    return held;
}

bool sameFolder(const QString& a, const QString& b)
{
    struct stat first {}, second {};
    return ::stat(native(a).constData(), &first) == 0 && ::stat(native(b).constData(), &second) == 0
        && sameEntry(first, second);
}

bool processRuns(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

void FolderLock::raiseOpenFileLimit()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

bool FolderLock::Owner::onThisHost() const
{
    return host == QSysInfo::machineHostName();
}

FolderLock::Owner FolderLock::self()
{
    const QDateTime now = QDateTime::currentDateTime();
    return {loginName(), QSysInfo::machineHostName(), qint64(::getpid()), now.toOffsetFromUtc(now.offsetFromUtc())};
}

FolderLock::FolderLock(const QString& folder) : m_folder(folder), m_path(folder + QLatin1Char('/') + FileName) {}

FolderLock::~FolderLock()
{
    unlock();
}

FolderLock::Result FolderLock::lock()
{
    m_judged.reset();
    if (isLocked())
        return Result::Taken;
    const QByteArray path = native(m_path);
    // A file gone meanwhile is tried again for a while; a left-over one removed is tried again,
    // and one that keeps coming back is someone's.
    const QDeadlineTimer deadline(kMakingMs);
    std::optional<Owner> owner;   // of the last file judged
    for (int removed = 0; removed < 3 && !deadline.hasExpired();) {
        const int fd = madeLockFile(native(m_folder), path);
        if (fd >= 0) {
            hold(fd);
            return Result::Taken;
        }
        if (errno == EMFILE || errno == ENFILE)
            return Result::NoDescriptor;
        if (errno != EEXIST)
            return Result::NotWritable;
        const Found found = judgeFound();
        if (found.owner || found.state == Found::Held)
            owner = found.owner;
        if (found.state == Found::Held)
            break;
        if (found.state == Found::Removed)
            ++removed;
    }
    m_judged = owner;
    return owner && owner->onThisHost() ? Result::HeldOnThisHost : Result::HeldElsewhere;
}

FolderLock::Result FolderLock::breakAndLock()
{
    if (!isLocked())
        ::unlink(native(m_path).constData());
    return lock();
}

void FolderLock::hold(int fd)
{
    HeldLocks& held = heldLocks();
    const QMutexLocker locker(&held.mutex);
    m_fd = fd;
    held.locks.emplace_back(this, fd);
}

void FolderLock::unlock()
{
    if (m_fd < 0)
        return;
    const QByteArray path = native(m_path);
    if (sameFile(m_fd, path))
        ::unlink(path.constData());
    HeldLocks& held = heldLocks();
    const QMutexLocker locker(&held.mutex);
    std::erase_if(held.locks, [this](const auto& lock) { return lock.first == this; });
    ::close(m_fd);
    m_fd = -1;
}

void FolderLock::movedTo(const QString& folder)
{
    m_folder = folder;
    m_path = folder + QLatin1Char('/') + FileName;
}

std::optional<FolderLock::Owner> FolderLock::holder() const
{
    const QByteArray path = native(m_path);
    const FileDescriptor fd(CardFile::open(m_path, O_RDONLY));
    if (fd.get() < 0)
        return std::nullopt;
    return namedOwner(fd.get(), path);
}

FolderLock::SharedLock FolderLock::sharedLock(const QString& folder)
{
    const FileDescriptor fd(CardFile::open(folder + QLatin1Char('/') + FileName, O_RDONLY));
    if (fd.get() < 0)
        return SharedLock::Free;
    if (const auto ours = heldLocks().folderOf(fd.get()))
        return sameFolder(*ours, folder) ? SharedLock::OursHere : SharedLock::Held;
    const auto owner = parse(readAll(fd.get()));
    if (owner && !owner->onThisHost())
        return SharedLock::Held;
    return ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK ? SharedLock::Held : SharedLock::Free;
}

FolderLock::Holder FolderLock::heldBy(const QString& folder, QString* why)
{
    const qint64 self = ::getpid();
    Holder held = Holder::Nobody;
    QString reason = HeldElsewhereText;
    dao::FolderScan::walk(folder, dao::FolderScan::Headers::Skip, [&](const dao::FolderScan& scan) {
        const auto& entries = scan.entries();
        const auto lock = std::find_if(entries.cbegin(), entries.cend(), [](const dao::FolderScan::Entry& entry) {
            return entry.kind == dao::FolderScan::Kind::Lock;
        });
        if (lock == entries.cend())
            return true;
        if (lock->shared) {
            const SharedLock shared = sharedLock(scan.folder());
            if (shared == SharedLock::OursHere)
                held = Holder::ThisProcess;
            if (shared != SharedLock::Held)
                return true;
            held = Holder::Others;
            reason = sharedLockText(scan.folder());
            return false;
        }
        FolderLock probe(scan.folder());
        if (probe.lock() == Result::Taken)
            return true;   // nobody's: the probe lets go again
        const auto& owner = probe.judged();
        held = !owner || !owner->onThisHost() || owner->pid != self ? Holder::Others : Holder::ThisProcess;
        return held != Holder::Others;
    });
    if (why && held == Holder::Others)
        *why = reason;
    return held;
}

QString FolderLock::whyOthersHold(const QString& folder)
{
    QString why;
    heldBy(folder, &why);
    return why;
}

FolderLock::Found FolderLock::judgeFound() const
{
    const QByteArray path = native(m_path);
    const FileDescriptor fd(CardFile::open(m_path, O_RDONLY));
    if (fd.get() < 0)   // a lock that is no file of its own is nobody's to remove
        return {errno == ENOENT ? Found::Gone : Found::Held, std::nullopt};
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || status.st_nlink > 1)   // nor one with other names
        return {Found::Held, std::nullopt};
    const auto owner = namedOwner(fd.get(), path);
    if (!owner && !sameFile(fd.get(), path))
        return {Found::Gone, std::nullopt};   // removed before it named anyone
    if (!owner || !owner->onThisHost())
        return {Found::Held, owner};
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return {Found::Held, owner};   // its process holds it
        if (processRuns(owner->pid))   // no advisory locks here: the process decides
            return {Found::Held, owner};
    }
    // Held now by this descriptor; removed only while it is still the file found.
    if (!sameFile(fd.get(), path) || ::unlink(path.constData()) != 0)
        return {Found::Gone, owner};
    return {Found::Removed, owner};
}
