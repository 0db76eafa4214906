#include "platform/dde/DdeServer.h"

#include "platform/NativeFileName.h"
#include "platform/dde/DdeWire.h"
#include "platform/dde/PeerCredentials.h"
#include "platform/dde/RuntimeFolder.h"
#include "platform/dde/UnixListener.h"
#include "platform/dde/UnixStream.h"

#include <QFile>
#include <QPointer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// True when something accepts connections on the socket file: a live server.
bool someoneListensAt(const QByteArray &path)
{
    sockaddr_un address{};
    if (path.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool live = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return live;
}

} // namespace

// One client's conversation: reads framed commands, answers each and hands
// it to the server's signal. Handling may re-enter the event loop (a message
// box); further data of this conversation then waits until the handler
// returns, so its commands stay in order.
class DdeServer::Conversation : public QObject
{
public:
    Conversation(DdeServer *server, UnixStream *socket, qint64 peerPid)
        : QObject(server), m_server(server), m_socket(socket), m_peerPid(peerPid)
    {
        socket->setParent(this);
        connect(socket, &UnixStream::readyRead, this, &Conversation::readCommands);
        connect(socket, &UnixStream::disconnected, this, &Conversation::finish);
        socket->write(QByteArray::fromRawData(DdeWire::kGreeting, DdeWire::kGreetingSize));
        socket->flush();
    }

private:
    void readCommands()
    {
        if (m_busy)
            return;
        m_busy = true;
        QPointer<Conversation> alive(this);
        // Commands still unread when the sender hung up are dropped: the
        // sender saw no answer for them and counts them as failed.
        while (alive && m_socket && m_socket->isConnected()) {
            if (m_socket->bytesAvailable() < DdeWire::kHeaderSize)
                break;
            const quint32 size = DdeWire::frameSize(m_socket->peek(DdeWire::kHeaderSize).constData());
            if (size > DdeWire::kMaxCommandBytes) {
                m_server->conversationRefused();
                m_socket->write(QByteArray(1, DdeWire::kRefused));
                m_socket->disconnectFromPeer();
                break;
            }
            if (m_socket->bytesAvailable() < DdeWire::kHeaderSize + qint64(size))
                break;
            m_socket->skip(DdeWire::kHeaderSize);
            const QString command = NativeFileName::decode(m_socket->read(size));
            m_socket->queue(QByteArray(1, DdeWire::kAccepted));
            QPointer<DdeServer> server(m_server);
            emit server->executeReceived(command, m_peerPid);
            if (!server)
                return;
        }
        // The answers of the commands read in one go leave together; a
        // handler that waits in an event loop of its own lets them out too.
        if (alive && m_socket)
            m_socket->flush();
        if (alive)
            m_busy = false;
        if (alive && m_closed)
            deleteLater();
    }

    void finish()
    {
        m_closed = true;
        if (!m_busy)
            deleteLater();
    }

    DdeServer *m_server;
    QPointer<UnixStream> m_socket;
    qint64 m_peerPid;
    bool m_busy = false;
    bool m_closed = false;
};

DdeServer::DdeServer(const QString &service, const QString &topic, QObject *parent)
    : QObject(parent), m_service(service), m_topic(topic), m_permittedUid(::getuid())
{
}

DdeServer::~DdeServer()
{
    close();
}

bool DdeServer::listen()
{
    if (isListening())
        return true;
    m_error.clear();
    m_socketPath = RuntimeFolder::socketPath(m_service, m_topic, &m_error);
    if (m_socketPath.isEmpty())
        return false;

    const QByteArray native = QFile::encodeName(m_socketPath);
    struct stat info {};
    if (::lstat(native.constData(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) {
            m_error = QStringLiteral("%1 is in the way of the conversation socket").arg(m_socketPath);
            return false;
        }
        if (someoneListensAt(native)) {
            m_error = QStringLiteral("Another server already serves %1|%2").arg(m_service, m_topic);
            return false;
        }
        ::unlink(native.constData());
    }

    auto *server = new UnixListener(this);
    if (!server->listen(m_socketPath)) {
        m_error = server->errorString();
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &UnixListener::newConnection, this, &DdeServer::acceptPending);
    return true;
}

void DdeServer::close()
{
    if (!m_server)
        return;
    m_server->close();
    delete m_server;
    m_server = nullptr;
}

bool DdeServer::isListening() const
{
    return m_server && m_server->isListening();
}

void DdeServer::acceptPending()
{
    while (m_server) {
        UnixStream *socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        const auto peer = PeerCredentials::ofSocket(socket->descriptor());
        if (!PeerCredentials::isPermitted(peer, m_permittedUid)) {
            ++m_refused;
            socket->abort();
            socket->deleteLater();
            continue;
        }
        new Conversation(this, socket, peer->pid);
    }
}
