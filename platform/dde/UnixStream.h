#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

// One end of a connected local (Unix-domain) stream socket, driven by the
// event loop: what arrives is kept until read (readyRead tells of it), what
// is written leaves as fast as the peer takes it. The conversation needs no
// more than this, so the programs need no network library to talk to each
// other (that library brings in proxy, Kerberos and resolver libraries, a
// good part of a program's start).
class UnixStream : public QObject
{
    Q_OBJECT

public:
    enum class ConnectResult {
        Connected,
        NoServer, // no socket file, or nobody accepts on it
        Busy,     // the server's queue of waiting connections is full: try again
        Failed,   // anything else; see the error text
    };

    // Takes over a connected socket.
    explicit UnixStream(int descriptor, QObject *parent = nullptr);
    ~UnixStream() override;
    UnixStream(const UnixStream &) = delete;
    UnixStream &operator=(const UnixStream &) = delete;

    // Connects to the socket file `path`; never waits for the server.
    static std::unique_ptr<UnixStream> connectTo(const QString &path, ConnectResult *result, QString *error = nullptr);

    bool isConnected() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }

    // At most this much may wait unread (none by default): what arrives past
    // it ends the connection at once, what was waiting is dropped and
    // overflowed() tells of it.
    void setReceiveLimit(qint64 bytes) { m_receiveLimit = bytes; }
    bool overflowed() const { return m_overflowed; }

    // What has arrived and is not read yet (also after the peer hung up).
    qint64 bytesAvailable() const { return m_received.size(); }
    QByteArray peek(qint64 count) const { return m_received.left(count); }
    QByteArray read(qint64 count);
    void skip(qint64 count);

    // Queues the bytes and sends what the socket takes now; the rest leaves
    // from the event loop.
    void write(const QByteArray &bytes);
    // Queues the bytes to leave from the event loop (or with the next flush).
    void queue(const QByteArray &bytes);
    // Sends what the socket takes now; false once the connection broke.
    bool flush();
    // Ends the connection once what was written has left.
    void disconnectFromPeer();
    // Ends the connection at once; what was not sent is dropped.
    void abort();

signals:
    void readyRead();
    // The connection ended (the peer hung up, it broke, or it was ended here
    // with disconnectFromPeer); what arrived before stays readable.
    void disconnected();

private:
    void receive();
    void sendQueued();
    void closeNow();

    int m_descriptor = -1;
    QSocketNotifier *m_readable = nullptr;
    QSocketNotifier *m_writable = nullptr;
    QByteArray m_received;
    QByteArray m_unsent;
    qint64 m_receiveLimit = -1;
    bool m_overflowed = false;
    bool m_closeWhenSent = false;
};
