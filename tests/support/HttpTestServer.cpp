/*
 * Serves minimal HTTP on a system-chosen localhost port. Each connection's bytes are buffered
 * until the header block ends. The request target is then recorded and answered with an HTML page
 * naming it, sent with Connection: close. Targets starting with "/slow" are held unanswered until
 * releaseSlow(). "/favicon.ico" gets a 404 and is not recorded.
 */
#include "HttpTestServer.h"

#include <QTcpSocket>

namespace TestSupport {

HttpTestServer::HttpTestServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpTestServer::onConnection);
    m_server.listen(QHostAddress::LocalHost, 0);
}

HttpTestServer::~HttpTestServer()
{
    for (auto &held : m_held) {
        if (held.first)
            held.first->abort();
    }
    m_server.close();
}

QString HttpTestServer::url(const QString &target) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(target);
}

void HttpTestServer::releaseSlow()
{
    // The held list is swapped out before answering. QPointer entries whose socket was already
    // deleted read as null and are skipped.
    const auto held = std::exchange(m_held, {});
    for (const auto &request : held) {
        if (request.first)
            answer(request.first, request.second);
    }
}

void HttpTestServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void HttpTestServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Nothing is parsed until the blank line ending the headers arrives. Only the request line is
    // used: "GET /a HTTP/1.1" gives target "/a", and a line without a second word gives an empty
    // target.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    // Header bytes are dropped from the buffer. Any body bytes after the blank line stay in it.
    buffer.remove(0, end + 4);
    const QByteArray target = requestLine.value(1);
    if (target == "/favicon.ico") {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    m_requests << QString::fromLatin1(target);
    if (target.startsWith("/slow")) {
        m_held.append({QPointer<QTcpSocket>(socket), target});
        return;
    }
    answer(socket, target);
}

void HttpTestServer::answer(QTcpSocket *socket, const QByteArray &target)
{
    // The target is HTML-escaped before it goes into both the title and the paragraph, so "/a"
    // yields the title "T:/a".
    const QByteArray escaped = QString::fromLatin1(target).toHtmlEscaped().toUtf8();
    const QByteArray body = "<html><head><title>T:" + escaped + "</title></head><body><p>" + escaped
                            + "</p><a id=\"next\" href=\"/next.html\">next</a></body></html>";
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                  "Connection: close\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    socket->disconnectFromHost();
}

} // namespace TestSupport
