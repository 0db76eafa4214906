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
    // When the process has no descriptor left for one, descriptorsRunOut lets
    // the owner free one; when it did not, the waiting connection is ended at
    // once (droppedConnection tells of it), so the listener neither spins on
    // connections it cannot take nor leaves their clients waiting.
    UnixStream *nextPendingConnection();

signals:
    // Connections wait to be taken with nextPendingConnection.
    void newConnection();
    // No descriptor is left for a waiting connection: a receiver may close
    // one of its own (before it returns) to make room.
    void descriptorsRunOut();
    // A connection was ended unanswered: no descriptor was left for it.
    void droppedConnection();

private:
    bool connectionWaits() const;
    enum class Drop { Dropped, NoneWaiting, NoReserve };
    // Takes the waiting connection with the descriptor kept in reserve and
    // ends it.
    Drop dropOneWithTheReserve();
    void pauseAccepting();

    int m_descriptor = -1;
    int m_reserve = -1;
    QString m_path;
    QString m_error;
    QSocketNotifier *m_acceptable = nullptr;
};
