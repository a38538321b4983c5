#include "shell/SingleInstance.h"

#include "platform/AppPaths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>

#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QByteArray socketName(const QString& dataFolder)
{
    const QFileInfo info(dataFolder);
    const QString canonical = info.canonicalFilePath();
    const QByteArray folder = (canonical.isEmpty() ? info.absoluteFilePath() : canonical).toUtf8();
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

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent), m_name(socketName(dataFolder))
{
}

SingleInstance::~SingleInstance()
{
    if (m_listener >= 0)
        ::close(m_listener);
}

bool SingleInstance::Claim()
{
    // The first start may still be on its way to listening.
    const QDeadlineTimer deadline(5000);
    do {
        if (listen())
            return true;
        switch (askFirst()) {
        case Holder::Ours:
            return false;
        case Holder::Stranger: // the name is taken by another user's process: start without it
            return true;
        case Holder::None:
            break;
        }
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return true;
}

bool SingleInstance::listen()
{
    sockaddr_un address;
    socklen_t length;
    const int fd = openSocket(m_name, address, length);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    m_listener = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptAll);
    return true;
}

SingleInstance::Holder SingleInstance::askFirst() const
{
    sockaddr_un address;
    socklen_t length;
    const int fd = openSocket(m_name, address, length);
    if (fd < 0)
        return Holder::None;
    Holder holder = Holder::None;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0)
        holder = peerUser(fd) == qint64(::getuid()) ? Holder::Ours : Holder::Stranger;
    ::close(fd);
    return holder;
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
