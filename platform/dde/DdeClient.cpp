#include "platform/dde/DdeClient.h"

#include "platform/dde/DdeWire.h"
#include "platform/dde/PeerCredentials.h"
#include "platform/dde/RuntimeFolder.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLocalSocket>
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

bool DdeClient::fail(Error error, const QString &detail)
{
    m_error = error;
    m_errorText = detail.isEmpty() ? describe(error) : describe(error) + QStringLiteral(": ") + detail;
    close();
    return false;
}

template <typename Done>
bool DdeClient::waitFor(Done done)
{
    if (done())
        return true;
    const QDeadlineTimer deadline(m_timeoutMs);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QLocalSocket *socket = m_socket.get();
    QObject::connect(socket, &QLocalSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(socket, &QLocalSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        timer.start(int(qMax<qint64>(1, deadline.remainingTime())));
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

    m_socket = std::make_unique<QLocalSocket>();
    QLocalSocket *socket = m_socket.get();
    socket->connectToServer(path);
    const bool settled = waitFor([socket] {
        return socket->state() == QLocalSocket::ConnectedState || socket->state() == QLocalSocket::UnconnectedState;
    });
    if (!settled)
        return fail(Error::NotAnswered);
    if (socket->state() != QLocalSocket::ConnectedState) {
        const auto socketError = socket->error();
        if (socketError == QLocalSocket::ServerNotFoundError || socketError == QLocalSocket::ConnectionRefusedError)
            return fail(Error::NoServer);
        return fail(Error::NoServer, socket->errorString());
    }

    // Only a server of our own user may hear what we send.
    const auto server = PeerCredentials::ofSocket(socket->socketDescriptor());
    if (!PeerCredentials::isPermitted(server, ::getuid()))
        return fail(Error::Refused, QStringLiteral("the server runs as another user"));

    const bool greeted = waitFor([socket] {
        return socket->bytesAvailable() >= DdeWire::kGreetingSize || socket->state() != QLocalSocket::ConnectedState;
    });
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
        if (m_error == Error::None)
            return fail(Error::Lost, QStringLiteral("no conversation is open"));
        return false;
    }
    const QByteArray utf8 = command.toUtf8();
    if (quint32(utf8.size()) > DdeWire::kMaxCommandBytes)
        return fail(Error::TooLong, QStringLiteral("%1 bytes").arg(utf8.size()));

    QLocalSocket *socket = m_socket.get();
    socket->write(DdeWire::frame(utf8));
    socket->flush();
    const bool answered = waitFor(
        [socket] { return socket->bytesAvailable() >= 1 || socket->state() != QLocalSocket::ConnectedState; });
    if (!answered)
        return fail(Error::NotAnswered);
    if (socket->bytesAvailable() < 1)
        return fail(Error::Lost);
    char answer = 0;
    socket->getChar(&answer);
    if (answer != DdeWire::kAccepted)
        return fail(Error::Refused, QStringLiteral("the command was not accepted"));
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
    return m_socket && m_socket->state() == QLocalSocket::ConnectedState;
}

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
