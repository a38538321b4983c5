#include "shell/SingleInstance.h"

#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/FileDescriptor.h"
#include "platform/MessageService.h"
#include "platform/NativeName.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QByteArray socketName(const QString& programFolder)
{
    const QString canonical = NativeName::realPath(programFolder);   // by its bytes: it may lie in a Shift_JIS folder
    const QByteArray folder = NativeName::encode(canonical.isEmpty() ? QFileInfo(programFolder).absoluteFilePath() : canonical);
    return AppPaths::programName().toUtf8() + '-' + QByteArray::number(::getuid()) + '-'
           + QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16);
}

// The user of the process at the other end of a connected socket; -1 when unknown.
qint64 peerUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 ? qint64(credentials.uid) : -1;
}

// A new socket and the abstract address of the name (a leading NUL, no file behind it).
int openSocket(const QByteArray& name, sockaddr_un& address, socklen_t& length)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

} // namespace

SingleInstance::SingleInstance(QObject* parent) : SingleInstance(AppPaths::programFolder(), parent) {}

SingleInstance::SingleInstance(const QString& programFolder, QObject* parent)
    : QObject(parent), m_name(socketName(programFolder))
{
}

SingleInstance::~SingleInstance()
{
    if (m_listener >= 0)
        ::close(m_listener);
}

bool SingleInstance::Claim()
{
    // The first start may still be on its way to listening, or busy for a moment.
    const QDeadlineTimer deadline(5000);
    do {
        switch (listen()) {
        case Listening::Yes:
        case Listening::NoSocket: // nothing to check with: start unchecked
            return true;
        case Listening::NameTaken:
            break;
        }
        switch (askFirst(deadline)) {
        case Holder::Ours:
            return false;
        case Holder::Stranger: // the name is taken by another user's process: start without it
            return true;
        case Holder::None:
        case Holder::Silent:
            break;
        }
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    // A start runs on the folder but takes no call: a second one beside it would share the data.
    MessageService::show(AppPaths::programName()
                             + QStringLiteral(" は既に起動していますが、応答しません。") + Conventions::CrLf
                             + QStringLiteral("起動中のﾌﾟﾛｸﾞﾗﾑが応答するまで待つか、終了してから、もう一度起動してください。"),
                         AppPaths::programName(), MessageIcon::Warning);
    return false;
}

SingleInstance::Listening SingleInstance::listen()
{
    sockaddr_un address;
    socklen_t length;
    const int fd = openSocket(m_name, address, length);
    if (fd < 0)
        return Listening::NoSocket;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, 8) != 0) {
        const bool taken = errno == EADDRINUSE;
        ::close(fd);
        return taken ? Listening::NameTaken : Listening::NoSocket;
    }
    m_listener = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptAll);
    return Listening::Yes;
}

SingleInstance::Holder SingleInstance::askFirst(const QDeadlineTimer& deadline) const
{
    sockaddr_un address;
    socklen_t length;
    const FileDescriptor fd(openSocket(m_name, address, length));
    if (fd.get() < 0)
        return Holder::None;
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0)
        return errno == EAGAIN ? Holder::Silent : Holder::None;   // EAGAIN: its queue of calls is full
    if (peerUser(fd.get()) != qint64(::getuid()))
        return Holder::Stranger;
    // The first takes the call and closes it: the end of the stream is its answer.
    pollfd answer{fd.get(), POLLIN, 0};
    const int ready = ::poll(&answer, 1, int(deadline.remainingTime()));
    return ready > 0 ? Holder::Ours : Holder::Silent;
}

void SingleInstance::acceptAll()
{
    // The connection is the whole request; only the same user's starts are heard.
    for (int fd; (fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        const bool ours = peerUser(fd) == qint64(::getuid());
        ::close(fd);
        if (ours)
            emit activationRequested();
    }
}
