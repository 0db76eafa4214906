#include "platform/dde/UnixListener.h"

#include "platform/dde/UnixStream.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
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
    ::unlink(QFile::encodeName(m_path).constData());
    m_path.clear();
}

UnixStream *UnixListener::nextPendingConnection()
{
    while (m_descriptor >= 0) {
        const int connection = ::accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection >= 0)
            return new UnixStream(connection);
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        break;
    }
    return nullptr;
}
