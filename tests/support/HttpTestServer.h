#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

namespace TestSupport {

// A tiny HTTP server on 127.0.0.1 for the browser tests. Every GET is
// answered with a page whose title is "T:" and the request target exactly as
// it arrived (so tests see how an address was encoded). Targets that start
// with "/slow" are held open until releaseSlow(); "/favicon.ico" gets a 404.
class HttpTestServer : public QObject
{
public:
    HttpTestServer();
    ~HttpTestServer() override;

    bool listening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>" followed by the target.
    QString url(const QString &target) const;
    // The targets asked for, in order (the icon requests left out).
    QStringList requests() const { return m_requests; }
    int count(const QString &target) const { return int(m_requests.count(target)); }
    // Answers every held request.
    void releaseSlow();

    static QString titleFor(const QString &target) { return QStringLiteral("T:") + target; }

private:
    void onConnection();
    void onReadyRead(QTcpSocket *socket);
    static void answer(QTcpSocket *socket, const QByteArray &target);

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> m_held;
    QStringList m_requests;
};

} // namespace TestSupport
