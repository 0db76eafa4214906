/*
 * Wraps a connected, nonblocking Unix-domain socket descriptor that the stream owns and closes.
 * The read notifier calls receive, which reads the socket into m_received until it would block,
 * then emits readyRead and, on hang-up or error, closes and emits disconnected. Writes are added
 * to m_unsent; sendQueued sends until the socket would block, then arms the write notifier so the
 * event loop resumes it. closeNow is the only place that closes the descriptor; methods that touch
 * the socket check m_descriptor first, so calls after the close do nothing.
 */
#include "platform/dde/UnixStream.h"

#include <QFile>
#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// A socket that would block says EAGAIN (EWOULDBLOCK is the same number here).
static_assert(EAGAIN == EWOULDBLOCK);

UnixStream::UnixStream(int descriptor, QObject *parent) : QObject(parent), m_descriptor(descriptor)
{
    m_readable = new QSocketNotifier(qintptr(descriptor), QSocketNotifier::Read, this);
    connect(m_readable, &QSocketNotifier::activated, this, &UnixStream::receive);
    m_writable = new QSocketNotifier(qintptr(descriptor), QSocketNotifier::Write, this);
    // Armed only while bytes wait to be sent: on a writable socket an enabled write notifier would
    // fire on every pass of the event loop.
    m_writable->setEnabled(false);
    connect(m_writable, &QSocketNotifier::activated, this, &UnixStream::sendQueued);
}

UnixStream::~UnixStream()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

// `result` is written on every path and must not be null; `error` may be.
std::unique_ptr<UnixStream> UnixStream::connectTo(const QString &path, ConnectResult *result, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    if (native.isEmpty() || native.size() >= qsizetype(sizeof(address.sun_path))) {
        *result = ConnectResult::Failed;
        if (error)
            *error = QStringLiteral("the socket name is too long: %1").arg(path);
        return nullptr;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0) {
        *result = ConnectResult::Failed;
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    // With SOCK_NONBLOCK, a full listen queue makes connect fail with EAGAIN (reported as Busy)
    // instead of waiting.
    int status;
    do {
        status = ::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
    } while (status != 0 && errno == EINTR);
    if (status != 0) {
        const int reason = errno;
        ::close(descriptor);
        // ENOENT means no socket file; ECONNREFUSED means the file exists but nothing listens on
        // it.
        if (reason == ENOENT || reason == ECONNREFUSED)
            *result = ConnectResult::NoServer;
        else if (reason == EAGAIN)
            *result = ConnectResult::Busy;
        else
            *result = ConnectResult::Failed;
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(reason));
        return nullptr;
    }
    *result = ConnectResult::Connected;
    return std::make_unique<UnixStream>(descriptor);
}

QByteArray UnixStream::read(qint64 count)
{
    const QByteArray bytes = m_received.left(count);
    m_received.remove(0, bytes.size());
    return bytes;
}

void UnixStream::skip(qint64 count)
{
    // Bounded by what is buffered: skip(100) with 30 bytes waiting removes those 30.
    m_received.remove(0, qsizetype(std::min<qint64>(count, m_received.size())));
}

void UnixStream::receive()
{
    if (m_descriptor < 0)
        return;
    bool arrived = false;
    bool ended = false;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t count = ::recv(m_descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
        if (count > 0) {
            // Checked before appending each chunk: with a limit of 100, 90 bytes waiting and 20
            // arriving, 110 > 100, so the buffer is dropped, no readyRead is emitted and the
            // connection ends.
            if (m_receiveLimit >= 0 && m_received.size() + count > m_receiveLimit) {
                m_overflowed = true;
                m_received = QByteArray();
                ended = true;
                break;
            }
            m_received.append(buffer, qsizetype(count));
            arrived = true;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // 0 is an orderly hang-up and any error but EAGAIN is fatal; EAGAIN alone means the socket
        // is drained.
        ended = count == 0 || errno != EAGAIN;
        break;
    }
    // A readyRead receiver may delete this stream; nothing is touched afterwards unless it still
    // exists.
    QPointer<UnixStream> alive(this);
    if (arrived && !m_overflowed)
        emit readyRead();
    // A receiver that already closed the stream gets no disconnected from here.
    if (alive && ended && m_descriptor >= 0) {
        closeNow();
        emit disconnected();
    }
}

void UnixStream::write(const QByteArray &bytes)
{
    // After disconnectFromPeer, further bytes are ignored so the pending close is not put off.
    if (m_descriptor < 0 || m_closeWhenSent)
        return;
    m_unsent.append(bytes);
    sendQueued();
}

void UnixStream::queue(const QByteArray &bytes)
{
    if (m_descriptor < 0 || m_closeWhenSent)
        return;
    m_unsent.append(bytes);
    m_writable->setEnabled(true);
}

bool UnixStream::flush()
{
    if (m_descriptor < 0)
        return false;
    sendQueued();
    // False when sendQueued found the peer gone and closed the stream.
    return m_descriptor >= 0;
}

void UnixStream::sendQueued()
{
    if (m_descriptor < 0)
        return;
    while (!m_unsent.isEmpty()) {
        // MSG_NOSIGNAL turns a vanished peer into an EPIPE error rather than a SIGPIPE that would
        // end the process.
        const ssize_t count = ::send(m_descriptor, m_unsent.constData(), size_t(m_unsent.size()),
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0) {
            // Partial sends keep the rest: 10000 bytes queued, 4096 taken, 5904 remain for the
            // next round.
            m_unsent.remove(0, qsizetype(count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno == EAGAIN) {
            m_writable->setEnabled(true);
            return;
        }
        // The peer is gone: the end is told from the event loop, as the
        // writer may be in the middle of its own work.
        closeNow();
        QMetaObject::invokeMethod(this, &UnixStream::disconnected, Qt::QueuedConnection);
        return;
    }
    m_writable->setEnabled(false);
    if (m_closeWhenSent) {
        closeNow();
        QMetaObject::invokeMethod(this, &UnixStream::disconnected, Qt::QueuedConnection);
    }
}

void UnixStream::disconnectFromPeer()
{
    if (m_descriptor < 0)
        return;
    m_closeWhenSent = true;
    // With nothing queued, this closes at once.
    sendQueued();
}

void UnixStream::abort()
{
    // No disconnected signal follows an abort.
    m_unsent.clear();
    closeNow();
}

void UnixStream::closeNow()
{
    if (m_descriptor < 0)
        return;
    // The notifiers may be the ones that called: they go once they returned.
    for (QSocketNotifier *notifier : {m_readable, m_writable}) {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    m_readable = nullptr;
    m_writable = nullptr;
    ::close(m_descriptor);
    m_descriptor = -1;
}
