#include "platform/dde/DdeServer.h"

#include "platform/NativeFileName.h"
#include "platform/dde/DdeWire.h"
#include "platform/dde/PeerCredentials.h"
#include "platform/dde/RuntimeFolder.h"
#include "platform/dde/UnixListener.h"
#include "platform/dde/UnixStream.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <algorithm>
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

// One client's conversation: reads framed commands, hands each to the
// server's signal and answers them in order. Handling may re-enter the event
// loop (a message box); further data of this conversation then waits until
// the handler returns, so its commands stay in order.
class DdeServer::Conversation : public QObject
{
public:
    Conversation(DdeServer *server, UnixStream *socket, qint64 peerPid)
        : QObject(server),
          m_server(server),
          m_socket(socket),
          m_peerPid(peerPid),
          m_number(++server->m_lastConversation)
    {
        m_silence.start();
        server->m_conversations.append(this);
        socket->setParent(this);
        socket->setReceiveLimit(DdeWire::kMaxUnreadBytes);
        connect(socket, &UnixStream::readyRead, this, &Conversation::readCommands);
        connect(socket, &UnixStream::disconnected, this, &Conversation::finish);
        socket->write(QByteArray::fromRawData(DdeWire::kGreeting, DdeWire::kGreetingSize));
        socket->flush();
        m_working.setInterval(DdeWire::kWorkingIntervalMs);
        connect(&m_working, &QTimer::timeout, this, &Conversation::tellWorking);
    }

    ~Conversation() override { m_server->forget(this); }

    // Whether a command of it is being handled (a message box may be open),
    // or its sender waits for an answer held back.
    bool isBusy() const { return m_busy || heldCount() > 0; }
    bool isEnding() const { return m_closed; }
    qint64 silentMs() const { return m_silence.elapsed(); }

    // Ends the conversation now; it goes once its handling returned.
    void end()
    {
        if (m_socket)
            m_socket->abort();
        finish();
    }

    // Ends it after refusing every answer still held: the sender learns that
    // those commands were not carried out.
    void refuseHeldAndEnd()
    {
        for (Answer &answer : m_answers) {
            if (answer.byte == 0)
                answer.byte = DdeWire::kRefused;
        }
        sendReadyAnswers();
        if (m_socket)
            m_socket->flush();
        end();
    }

    // The command's number when its answer is held and not given yet.
    quint64 held(quint64 command) const
    {
        for (const Answer &answer : m_answers) {
            if (answer.command == command && answer.byte == 0)
                return command;
        }
        return 0;
    }

    // True when the command is one of this conversation's.
    bool give(quint64 command, char byte)
    {
        for (Answer &answer : m_answers) {
            if (answer.command != command)
                continue;
            if (answer.byte == 0)
                answer.byte = byte;
            sendReadyAnswers();
            if (m_socket)
                m_socket->flush();
            return true;
        }
        return false;
    }

    int heldCount() const
    {
        return int(std::count_if(m_answers.begin(), m_answers.end(), [](const Answer &a) { return a.byte == 0; }));
    }

private:
    void readCommands()
    {
        m_silence.restart();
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
                // The conversation ends: what it held is refused with it.
                m_server->conversationRefused();
                for (Answer &answer : m_answers) {
                    if (answer.byte == 0)
                        answer.byte = DdeWire::kRefused;
                }
                m_answers.append(Answer{++m_server->m_lastCommand, DdeWire::kRefused});
                sendReadyAnswers();
                m_socket->flush();
                m_socket->disconnectFromPeer();
                break;
            }
            if (m_socket->bytesAvailable() < DdeWire::kHeaderSize + qint64(size))
                break;
            m_socket->skip(DdeWire::kHeaderSize);
            const QString command = NativeFileName::decode(m_socket->read(size));
            const quint64 number = ++m_server->m_lastCommand;
            // Answered before it is handled, unless its answer waits for its
            // effect.
            const bool held = m_server->m_answerHeldFor && m_server->m_answerHeldFor(command);
            m_answers.append(Answer{number, held ? char(0) : DdeWire::kAccepted});
            sendReadyAnswers();
            QPointer<DdeServer> server(m_server);
            Conversation *outerConversation = server->m_handledIn;
            const quint64 outerCommand = server->m_handledCommand;
            server->m_handledIn = this;
            server->m_handledCommand = number;
            emit server->executeReceived(command, m_peerPid, m_number);
            if (!server)
                return;
            server->m_handledIn = outerConversation;
            server->m_handledCommand = outerCommand;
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

    // Queues the answers at the front that are given; the sender hears that
    // the server works on while one waits.
    void sendReadyAnswers()
    {
        QByteArray bytes;
        while (!m_answers.isEmpty() && m_answers.constFirst().byte != 0)
            bytes.append(m_answers.takeFirst().byte);
        if (m_socket && !bytes.isEmpty())
            m_socket->queue(bytes);
        const bool waiting = !m_answers.isEmpty() && !m_closed;
        if (waiting && !m_working.isActive())
            m_working.start();
        else if (!waiting)
            m_working.stop();
    }

    void tellWorking()
    {
        if (!m_socket || m_closed || m_answers.isEmpty()) {
            m_working.stop();
            return;
        }
        m_socket->write(QByteArray(1, DdeWire::kWorking));
    }

    void finish()
    {
        if (m_closed)
            return;
        m_working.stop();
        if (m_socket && m_socket->overflowed())
            m_server->conversationRefused();
        m_closed = true;
        if (!m_busy)
            deleteLater();
        emit m_server->conversationEnded(m_number);
    }

    DdeServer *m_server;
    QPointer<UnixStream> m_socket;
    qint64 m_peerPid;
    quint64 m_number;
    QElapsedTimer m_silence;
    // The answers not sent yet, in the order of their commands; byte 0: not
    // given yet.
    struct Answer {
        quint64 command = 0;
        char byte = 0;
    };
    QList<Answer> m_answers;
    QTimer m_working;
    bool m_busy = false;
    bool m_closed = false;
};

DdeServer::DdeServer(const QString &service, const QString &topic, QObject *parent)
    : QObject(parent), m_service(service), m_topic(topic), m_permittedUid(::getuid())
{
}

DdeServer::~DdeServer()
{
    // Its listeners are going too: the ends are not told.
    blockSignals(true);
    close();
    // The conversations go before the members they tell of their end.
    const QList<Conversation *> conversations = m_conversations;
    qDeleteAll(conversations);
}

void DdeServer::setIdleTimeout(int ms, int replaceAfterMs)
{
    m_idleTimeoutMs = ms;
    m_replaceAfterMs = replaceAfterMs;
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
    connect(m_server, &UnixListener::droppedConnection, this, &DdeServer::conversationRefused);
    // With no descriptor left, a new conversation takes the place of the one
    // silent the longest, as past the cap.
    connect(m_server, &UnixListener::descriptorsRunOut, this,
            [this] { endIfSilentLongEnough(silentLongest(nullptr)); });
    m_idleCheck = new QTimer(this);
    connect(m_idleCheck, &QTimer::timeout, this, &DdeServer::endIdleConversations);
    return true;
}

void DdeServer::close()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    // A closed server takes no more commands: what its conversations send
    // from now on is not answered, and what it held is refused, so their
    // senders count it as not taken.
    const QList<Conversation *> conversations = m_conversations;
    for (Conversation *conversation : conversations) {
        if (!conversation->isEnding())
            conversation->refuseHeldAndEnd();
    }
}

quint64 DdeServer::heldAnswer() const
{
    if (!m_handledIn || !m_conversations.contains(m_handledIn))
        return 0;
    return m_handledIn->held(m_handledCommand);
}

void DdeServer::answer(quint64 held, bool accepted)
{
    if (held == 0)
        return;
    const QList<Conversation *> conversations = m_conversations;
    for (Conversation *conversation : conversations) {
        if (!conversation->isEnding() && conversation->give(held, accepted ? DdeWire::kAccepted : DdeWire::kRefused))
            return;
    }
}

int DdeServer::heldAnswerCount() const
{
    int count = 0;
    for (const Conversation *conversation : m_conversations) {
        if (!conversation->isEnding())
            count += conversation->heldCount();
    }
    return count;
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
        if (!PeerCredentials::isPermitted(peer, m_permittedUid) || !makeRoom()) {
            ++m_refused;
            socket->abort();
            socket->deleteLater();
            continue;
        }
        new Conversation(this, socket, peer->pid);
        if (m_idleCheck && !m_idleCheck->isActive())
            m_idleCheck->start(std::clamp(m_idleTimeoutMs / 4, 10, 1000));
    }
}

DdeServer::Conversation *DdeServer::silentLongest(int *open) const
{
    int count = 0;
    Conversation *longest = nullptr;
    for (Conversation *conversation : std::as_const(m_conversations)) {
        // One that is ending already holds no place.
        if (conversation->isEnding())
            continue;
        ++count;
        if (!conversation->isBusy() && (!longest || conversation->silentMs() > longest->silentMs()))
            longest = conversation;
    }
    if (open)
        *open = count;
    return longest;
}

bool DdeServer::endIfSilentLongEnough(Conversation *conversation)
{
    if (!conversation || conversation->silentMs() < m_replaceAfterMs)
        return false;
    ++m_refused;
    conversation->end();
    return true;
}

bool DdeServer::makeRoom()
{
    int open = 0;
    Conversation *longest = silentLongest(&open);
    return open < m_maxConversations || endIfSilentLongEnough(longest);
}

void DdeServer::endIdleConversations()
{
    const QList<Conversation *> conversations = m_conversations;
    for (Conversation *conversation : conversations) {
        if (!conversation->isEnding() && !conversation->isBusy() && conversation->silentMs() >= m_idleTimeoutMs)
            conversation->end();
    }
    if (m_conversations.isEmpty())
        m_idleCheck->stop();
}

void DdeServer::forget(Conversation *conversation)
{
    m_conversations.removeOne(conversation);
}
