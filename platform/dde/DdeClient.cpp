/*
 * Client side of a local conversation. open() finds the socket path for a service and topic,
 * connects (retrying while the server is busy), checks that the peer is the same user and reads
 * the greeting. execute() sends one framed command and waits for its one-byte answer. Every wait
 * goes through waitFor(), a nested event loop that runs until a condition holds or the time-out
 * passes; while a caller-given check says the server is on its way, the time-out can be extended.
 * A failure records an Error with its text and closes the socket.
 */
#include "platform/dde/DdeClient.h"

#include "platform/NativeFileName.h"
#include "platform/dde/DdeWire.h"
#include "platform/dde/PeerCredentials.h"
#include "platform/dde/RuntimeFolder.h"
#include "platform/dde/UnixStream.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <unistd.h>

DdeClient::DdeClient(int timeoutMs) : m_timeoutMs(timeoutMs) {}

DdeClient::~DdeClient()
{
    close();
}

QString DdeClient::describe(Error error)
{
    switch (error) {
    case Error::None: return QStringLiteral("no error");
    case Error::NoServer: return QStringLiteral("nobody serves this conversation");
    case Error::NotAnswered: return QStringLiteral("the server did not answer in time");
    case Error::Refused: return QStringLiteral("the server refused the conversation");
    case Error::TooLong: return QStringLiteral("the command is too long");
    case Error::Lost: return QStringLiteral("the conversation broke off");
    case Error::NoFolder: return QStringLiteral("no private runtime folder");
    }
    return QString();
}

// Always returns false, so callers can return fail(...) directly; the socket is closed, so
// isOpen() is false afterwards.
bool DdeClient::fail(Error error, const QString &detail)
{
    m_error = error;
    m_errorText = detail.isEmpty() ? describe(error) : describe(error) + QStringLiteral(": ") + detail;
    close();
    return false;
}

void DdeClient::waitLongerWhile(std::function<bool()> serverOnItsWay, int longestMs)
{
    m_serverOnItsWay = std::move(serverOnItsWay);
    m_longestMs = longestMs;
}

bool DdeClient::fits(const QString &command)
{
    return quint32(NativeFileName::encode(command).size()) <= DdeWire::kMaxCommandBytes;
}

// Each pass sleeps until readyRead, disconnected or the timer, then checks done() again. When the
// deadline passes, the extension check is asked; while it agrees, the deadline is renewed by at
// most m_timeoutMs but never past longest. Example: timeout 10000 and longest 30000 allow up to
// three rounds.
template <typename Done>
bool DdeClient::waitFor(Done done)
{
    if (done())
        return true;
    QDeadlineTimer deadline(m_timeoutMs);
    const QDeadlineTimer longest(qMax(m_timeoutMs, m_longestMs));
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    UnixStream *socket = m_socket.get();
    QObject::connect(socket, &UnixStream::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(socket, &UnixStream::disconnected, &loop, &QEventLoop::quit);
    while (!done()) {
        if (deadline.hasExpired()) {
            if (!m_serverOnItsWay || longest.hasExpired() || !m_serverOnItsWay())
                return false;
            // The lower bound of 1 keeps the renewed deadline from being already expired.
            deadline.setRemainingTime(qMin<qint64>(m_timeoutMs, qMax<qint64>(1, longest.remainingTime())));
        }
        timer.start(int(qMax<qint64>(1, deadline.remainingTime())));
        // User input is not handled while this call waits.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

bool DdeClient::open(const QString &service, const QString &topic)
{
    close();
    m_error = Error::None;
    m_errorText.clear();

    QString folderError;
    const QString path = RuntimeFolder::socketPath(service, topic, &folderError);
    if (path.isEmpty())
        return fail(Error::NoFolder, folderError);

    // A server whose queue of waiting connections is full is asked again,
    // until the time-out.
    const QDeadlineTimer deadline(m_timeoutMs);
    UnixStream::ConnectResult result = UnixStream::ConnectResult::Busy;
    QString connectError;
    while (!m_socket) {
        m_socket = UnixStream::connectTo(path, &result, &connectError);
        if (result != UnixStream::ConnectResult::Busy)
            break;
        if (deadline.hasExpired())
            return fail(Error::NotAnswered);
        // A 10 ms pause between attempts, run in an event loop so other events are still handled.
        QEventLoop pause;
        QTimer::singleShot(10, &pause, &QEventLoop::quit);
        pause.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // NoServer without detail when nobody listens; any other connect failure is reported as
    // NoServer with the system's text.
    if (!m_socket) {
        if (result == UnixStream::ConnectResult::NoServer)
            return fail(Error::NoServer);
        return fail(Error::NoServer, connectError);
    }
    UnixStream *socket = m_socket.get();

    // Only a server of our own user may hear what we send.
    const auto server = PeerCredentials::ofSocket(socket->descriptor());
    if (!PeerCredentials::isPermitted(server, ::getuid()))
        return fail(Error::Refused, QStringLiteral("the server runs as another user"));

    // The wait also ends on a disconnect; the byte count afterwards tells a full greeting from a
    // short one.
    const bool greeted = waitFor(
        [socket] { return socket->bytesAvailable() >= DdeWire::kGreetingSize || !socket->isConnected(); });
    if (!greeted)
        return fail(Error::NotAnswered);
    if (socket->bytesAvailable() < DdeWire::kGreetingSize)
        return fail(Error::Refused);
    if (socket->read(DdeWire::kGreetingSize) != QByteArray(DdeWire::kGreeting, DdeWire::kGreetingSize))
        return fail(Error::Refused, QStringLiteral("not a conversation server"));
    return true;
}

bool DdeClient::execute(const QString &command)
{
    if (!isOpen()) {
        // An error already recorded is kept rather than overwritten.
        if (m_error == Error::None)
            return fail(Error::Lost, QStringLiteral("no conversation is open"));
        return false;
    }
    // File names travel as their bytes, also those that are not UTF-8.
    const QByteArray utf8 = NativeFileName::encode(command);
    if (!fits(command))
        return fail(Error::TooLong, QStringLiteral("%1 bytes").arg(utf8.size()));

    UnixStream *socket = m_socket.get();
    socket->write(DdeWire::frame(utf8));
    // A server that says it works on (a message box of it is open, the file
    // is being opened) is waited for: each word of it starts the wait anew.
    char answer = DdeWire::kWorking;
    while (answer == DdeWire::kWorking) {
        const bool answered
            = waitFor([socket] { return socket->bytesAvailable() >= 1 || !socket->isConnected(); });
        if (!answered)
            return fail(Error::NotAnswered);
        if (socket->bytesAvailable() < 1)
            return fail(Error::Lost);
        // Each byte is one answer; kWorking goes back to waitFor with a fresh deadline.
        answer = socket->read(1).at(0);
    }
    if (answer != DdeWire::kAccepted)
        return fail(Error::Refused, QStringLiteral("the command was not accepted"));
    // A success clears any earlier error.
    m_error = Error::None;
    m_errorText.clear();
    return true;
}

void DdeClient::close()
{
    if (!m_socket)
        return;
    m_socket->abort();
    m_socket.reset();
}

bool DdeClient::isOpen() const
{
    return m_socket && m_socket->isConnected();
}

// Sends the commands in order and stops at the first failure, returning its error; None when all
// were accepted.
DdeClient::Error DdeClient::executeOnce(const QString &service, const QString &topic, const QStringList &commands,
                                        int timeoutMs)
{
    DdeClient client(timeoutMs);
    if (!client.open(service, topic))
        return client.error();
    for (const QString &command : commands) {
        if (!client.execute(command))
            return client.error();
    }
    client.close();
    return Error::None;
}

DdeClient::Error DdeClient::executeOnce(const QString &service, const QString &topic, const QString &command,
                                        int timeoutMs)
{
    return executeOnce(service, topic, QStringList{command}, timeoutMs);
}
