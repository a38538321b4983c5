#include "shell/SingleInstance.h"

#include "platform/AppPaths.h"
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

// The names' stem for the program folder.
QByteArray stem(const QString& programFolder)
{
    const QString canonical = NativeName::realPath(programFolder);   // by its bytes: it may lie in a Shift_JIS folder
    const QByteArray folder = NativeName::encode(canonical.isEmpty() ? QFileInfo(programFolder).absoluteFilePath() : canonical);
    return AppPaths::programName().toUtf8() + '-' + QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16);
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
        ::unlink((m_path + ".sock").constData());
        ::close(m_listener);
    }
    if (m_lock >= 0) {
        ::unlink((m_path + ".lock").constData());
        ::close(m_lock);
    }
}

bool SingleInstance::Claim()
{
    const QByteArray folder = runtimeFolder();
    if (folder.isEmpty())
        return true;   // nothing to check with: start unchecked
    m_path = folder + '/' + stem(m_programFolder);
    // The first start may still be on its way to listening, or busy for a moment.
    const QDeadlineTimer deadline(5000);
    do {
        switch (takeLock()) {
        case Lock::Taken:
            listen();
            return true;
        case Lock::None:
            return true;
        case Lock::Held:
            break;
        }
        if (askFirst(deadline))
            return false;
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    // A start runs on the folder but takes no call: a second one beside it would share the data.
    MessageService::show(AppPaths::programName()
                             + QStringLiteral(" は既に起動していますが、応答しません。") + Conventions::CrLf
                             + QStringLiteral("起動中のﾌﾟﾛｸﾞﾗﾑが応答するまで待つか、終了してから、もう一度起動してください。"),
                         AppPaths::programName(), MessageIcon::Warning);
    return false;
}

SingleInstance::Lock SingleInstance::takeLock()
{
    const QByteArray path = m_path + ".lock";
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Lock::None;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? Lock::Held : Lock::None;
    }
    struct stat taken {}, named {};
    if (::fstat(fd, &taken) == 0 && ::stat(path.constData(), &named) == 0 && taken.st_dev == named.st_dev
        && taken.st_ino == named.st_ino) {
        m_lock = fd;
        return Lock::Taken;
    }
    ::close(fd);   // a file its holder removed as it ended
    return Lock::Held;
}

void SingleInstance::listen()
{
    // The lock is ours: a socket file there is one a crashed start left.
    const QByteArray path = m_path + ".sock";
    ::unlink(path.constData());
    sockaddr_un address;
    const int fd = openSocket(path, address);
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

bool SingleInstance::askFirst(const QDeadlineTimer& deadline) const
{
    sockaddr_un address;
    const FileDescriptor fd(openSocket(m_path + ".sock", address));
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
