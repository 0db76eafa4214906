#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;
class UnixStream;

// A local (Unix-domain) stream socket that waits for connections at a socket
// file which only its owner may use; each accepted connection is a
// UnixStream. Closing removes the socket file.
class UnixListener : public QObject
{
    Q_OBJECT

public:
    explicit UnixListener(QObject *parent = nullptr);
    ~UnixListener() override;
    UnixListener(const UnixListener &) = delete;
    UnixListener &operator=(const UnixListener &) = delete;

    // Listens at `path` (nothing may be there yet).
    bool listen(const QString &path);
    void close();
    bool isListening() const { return m_descriptor >= 0; }
    QString errorString() const { return m_error; }

    // The next waiting connection, owned by the caller; nullptr when none waits.
    UnixStream *nextPendingConnection();

signals:
    // Connections wait to be taken with nextPendingConnection.
    void newConnection();

private:
    int m_descriptor = -1;
    QString m_path;
    QString m_error;
    QSocketNotifier *m_acceptable = nullptr;
};
