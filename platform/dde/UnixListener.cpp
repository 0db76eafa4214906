#include "platform/dde/UnixListener.h"

#include "platform/dde/UnixStream.h"

#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// How long accepting rests when no descriptor is left, not even the reserve.
constexpr int kRestMs = 250;

QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

int openReserve()
{
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

} // namespace

UnixListener::UnixListener(QObject *parent) : QObject(parent) {}

UnixListener::~UnixListener()
{
    close();
}

bool UnixListener::listen(const QString &path)
{
    close();
    m_error.clear();
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    if (native.isEmpty() || native.size() >= qsizetype(sizeof(address.sun_path))) {
        m_error = QStringLiteral("the socket name is too long: %1").arg(path);
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0) {
        m_error = systemError(errno);
        return false;
    }
    // The socket file lies in a folder that only its owner can enter; it
    // is made for the owner alone as well.
    if (::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        m_error = QStringLiteral("%1: %2").arg(path, systemError(errno));
        ::close(descriptor);
        return false;
    }
    if (::chmod(native.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(descriptor, SOMAXCONN) != 0) {
        m_error = QStringLiteral("%1: %2").arg(path, systemError(errno));
        ::close(descriptor);
        ::unlink(native.constData());
        return false;
    }
    m_descriptor = descriptor;
    m_path = path;
    // One descriptor is kept aside, so that a connection can still be taken
    // (and ended) when the process has used up every other one.
    if (m_reserve < 0)
        m_reserve = openReserve();
    m_acceptable = new QSocketNotifier(qintptr(descriptor), QSocketNotifier::Read, this);
    connect(m_acceptable, &QSocketNotifier::activated, this, &UnixListener::newConnection);
    return true;
}

void UnixListener::close()
{
    if (m_descriptor < 0)
        return;
    m_acceptable->setEnabled(false);
    m_acceptable->deleteLater();
    m_acceptable = nullptr;
    ::close(m_descriptor);
    m_descriptor = -1;
    if (m_reserve >= 0)
        ::close(m_reserve);
    m_reserve = -1;
    ::unlink(QFile::encodeName(m_path).constData());
    m_path.clear();
}

UnixStream *UnixListener::nextPendingConnection()
{
    bool askedForRoom = false;
    while (m_descriptor >= 0) {
        const int connection = ::accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection >= 0)
            return new UnixStream(connection);
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // The connection stays waiting and the socket readable: without
            // taking it, the event loop would call again at once, for ever.
            // (The error comes also when none waits: then nothing is done.)
            if (!connectionWaits())
                break;
            if (!askedForRoom) {
                askedForRoom = true;
                QPointer<UnixListener> alive(this);
                emit descriptorsRunOut();
                if (!alive)
                    return nullptr;
                continue;
            }
            const Drop drop = dropOneWithTheReserve();
            if (drop == Drop::Dropped)
                continue;
            if (drop == Drop::NoReserve)
                pauseAccepting();
        }
        break;
    }
    return nullptr;
}

bool UnixListener::connectionWaits() const
{
    pollfd entry{m_descriptor, POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN);
}

UnixListener::Drop UnixListener::dropOneWithTheReserve()
{
    if (m_reserve < 0)
        return Drop::NoReserve;
    ::close(m_reserve);
    int connection;
    do {
        connection = ::accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC);
    } while (connection < 0 && (errno == EINTR || errno == ECONNABORTED));
    const int reason = errno;
    if (connection >= 0)
        ::close(connection);
    m_reserve = openReserve();
    if (connection < 0)
        return reason == EAGAIN ? Drop::NoneWaiting : Drop::NoReserve;
    emit droppedConnection();
    return Drop::Dropped;
}

void UnixListener::pauseAccepting()
{
    if (!m_acceptable || !m_acceptable->isEnabled())
        return;
    m_acceptable->setEnabled(false);
    QTimer::singleShot(kRestMs, m_acceptable, [notifier = m_acceptable] { notifier->setEnabled(true); });
}
