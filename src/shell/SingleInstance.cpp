#include "shell/SingleInstance.h"

#include "platform/AppPaths.h"
#include "platform/CardFile.h"
#include "platform/Conventions.h"
#include "platform/FileDescriptor.h"
#include "platform/MessageService.h"
#include "platform/NativeName.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A folder that only this user can enter and write: its own, of no other mode.
bool isPrivateFolder(const QByteArray& folder)
{
    struct stat status {};
    return !folder.isEmpty() && ::lstat(folder.constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::getuid() && (status.st_mode & 077) == 0;
}

// The user's runtime folder; empty when there is none of its own. Without $XDG_RUNTIME_DIR, one in
// /tmp whatever $TMPDIR says, so that every start of the user meets there.
QByteArray runtimeFolder()
{
    if (const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"); isPrivateFolder(runtime))
        return runtime;
    const QByteArray own = "/tmp/" + AppPaths::programName().toUtf8() + '-' + QByteArray::number(::getuid());
    ::mkdir(own.constData(), 0700);
    return isPrivateFolder(own) ? own : QByteArray();
}

// The socket's name for the program folder.
QByteArray stem(const QString& programFolder)
{
    const QString canonical = NativeName::realPath(programFolder);   // by its bytes: it may lie in a Shift_JIS folder
    const QByteArray folder = NativeName::encode(canonical.isEmpty() ? QFileInfo(programFolder).absoluteFilePath() : canonical);
    return AppPaths::programName().toUtf8() + '-' + QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16);
}

constexpr int kOtherUsers = -1;   // the lock file is another user's

// Why the lock file could not be taken or tested, after errno `error` (or kOtherUsers).
QString whyNoLock(int error, const QString& lockFile)
{
    const QString file = QStringLiteral("確認に使うﾌｧｲﾙ「") + QDir::toNativeSeparators(lockFile) + QStringLiteral("」");
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("このﾌｫﾙﾀﾞに書き込む権限がありません。");
    case EROFS:
        return QStringLiteral("このﾌｫﾙﾀﾞは読み取り専用です。");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ﾃﾞｨｽｸに空きがありません。");
    case ELOOP:
    case EMLINK:
        return file + QStringLiteral("がﾘﾝｸになっています。");
    case ENXIO:
    case EISDIR:
        return file + QStringLiteral("の名前で、ﾌｧｲﾙではないもの（ﾌｫﾙﾀﾞなど）があります。");
    case kOtherUsers:
        return file + QStringLiteral("は別のﾕｰｻﾞｰのものです。");
    case ENOLCK:
    case EOPNOTSUPP:
    case EINVAL:
        return QStringLiteral("このﾌｫﾙﾀﾞのﾌｧｲﾙｼｽﾃﾑはﾌｧｲﾙのﾛｯｸに対応していません。");
    default:
        return QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral("（エラー番号 %1）").arg(error);
    }
}

// A new socket and the address of the path; -1 when the path is too long for one.
int openSocket(const QByteArray& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

} // namespace

SingleInstance::SingleInstance(QObject* parent) : SingleInstance(AppPaths::programFolder(), parent) {}

SingleInstance::SingleInstance(const QString& programFolder, QObject* parent)
    : QObject(parent), m_programFolder(programFolder)
{
}

SingleInstance::~SingleInstance()
{
    // Removed while held: a start that opened the file meanwhile finds it gone once it takes it.
    if (m_listener >= 0) {
        ::unlink(m_socketPath.constData());
        ::close(m_listener);
    }
    if (m_lock >= 0) {
        ::unlink(m_lockPath.constData());
        ::close(m_lock);
    }
}

bool SingleInstance::Claim()
{
    const QString folder = NativeName::realPath(m_programFolder);
    const QString lockFile = QDir(folder.isEmpty() ? m_programFolder : folder)
                                 .filePath(u'.' + AppPaths::programName() + u'-' + QString::number(::getuid()) + QStringLiteral(".lock"));
    m_lockPath = NativeName::encode(lockFile);
    if (const QByteArray runtime = runtimeFolder(); !runtime.isEmpty())
        m_socketPath = runtime + '/' + stem(m_programFolder) + ".sock";
    // The first start may still be on its way to listening, or busy for a moment.
    const QDeadlineTimer deadline(5000);
    bool named = false;   // the first named a socket
    do {
        switch (takeLock()) {
        case Lock::Taken:
            listen();
            return true;
        case Lock::None:
            MessageService::show(QStringLiteral("「") + QDir::toNativeSeparators(m_programFolder) + QStringLiteral("」の ")
                                     + AppPaths::programName()
                                     + QStringLiteral(" が既に起動しているかどうかを確かめられないため、起動できません。")
                                     + Conventions::CrLf + m_why,
                                 AppPaths::programName(), MessageIcon::Critical);
            return false;
        case Lock::Held:
            break;
        }
        const QByteArray socket = firstSocket();
        named = named || !socket.isEmpty();
        if (!socket.isEmpty() && askFirst(socket, deadline))
            return false;
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    // A start runs on the folder but takes no call: a second one beside it would share the data.
    MessageService::show(AppPaths::programName()
                             + (named ? QStringLiteral(" は既に起動していますが、応答しません。")
                                      : QStringLiteral(" は既に起動していますが、そのｳｨﾝﾄﾞｳを前に出せません。"))
                             + Conventions::CrLf
                             + QStringLiteral("起動中のﾌﾟﾛｸﾞﾗﾑが応答するまで待つか、終了してから、もう一度起動してください。"),
                         AppPaths::programName(), MessageIcon::Warning);
    return false;
}

SingleInstance::Lock SingleInstance::takeLock()
{
    const QString lockFile = NativeName::decode(m_lockPath);
    const int fd = CardFile::open(lockFile, O_RDWR | O_CREAT, 0600);
    if (fd < 0) {
        m_why = whyNoLock(errno, lockFile);
        return Lock::None;
    }
    struct stat taken {}, named {};
    if (::fstat(fd, &taken) != 0 || taken.st_uid != ::getuid()) {   // another user's file may be held by them
        m_why = whyNoLock(kOtherUsers, lockFile);
        ::close(fd);
        return Lock::None;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Lock::Held;
        m_why = whyNoLock(error, lockFile);
        return Lock::None;
    }
    if (::lstat(m_lockPath.constData(), &named) != 0 || taken.st_dev != named.st_dev || taken.st_ino != named.st_ino) {
        ::close(fd);   // a file its holder removed as it ended
        return Lock::Held;
    }
    // The lock names this start's socket, for the starts after it.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, m_socketPath.constData(), size_t(m_socketPath.size()), 0) != m_socketPath.size()) {
        m_why = whyNoLock(errno, lockFile);
        ::close(fd);
        return Lock::None;
    }
    m_lock = fd;
    return Lock::Taken;
}

QByteArray SingleInstance::firstSocket() const
{
    QFile lock;
    if (!CardFile::open(lock, NativeName::decode(m_lockPath), QIODevice::ReadOnly))
        return QByteArray();
    struct stat status {};
    // Only the user's own file names a socket to call.
    if (::fstat(lock.handle(), &status) != 0 || status.st_uid != ::getuid())
        return QByteArray();
    return lock.read(sizeof(sockaddr_un::sun_path));
}

void SingleInstance::listen()
{
    // The lock is ours: a socket file there is one a crashed start left.
    if (m_socketPath.isEmpty())
        return;
    ::unlink(m_socketPath.constData());
    sockaddr_un address;
    const int fd = openSocket(m_socketPath, address);
    if (fd < 0)
        return;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    m_listener = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptAll);
}

bool SingleInstance::askFirst(const QByteArray& socket, const QDeadlineTimer& deadline) const
{
    sockaddr_un address;
    const FileDescriptor fd(openSocket(socket, address));
    // Not yet listening, or its queue of calls is full (EAGAIN): asked again.
    if (fd.get() < 0 || ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    // The first takes the call and closes it: the end of the stream is its answer.
    pollfd answer{fd.get(), POLLIN, 0};
    return ::poll(&answer, 1, int(deadline.remainingTime())) > 0;
}

void SingleInstance::acceptAll()
{
    // The connection is the whole request.
    for (int fd; (fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        ::close(fd);
        emit activationRequested();
    }
}
