#pragma once

#include <QObject>
#include <QString>

#include <sys/types.h>

class UnixListener;

// The server side of a conversation: a window opens it under a service and a
// topic, and every execute command a client sends arrives as
// executeReceived(), one at a time, in the order sent, on the thread that owns
// the server. Every command within the length cap is acknowledged as soon as
// it has arrived, before it is handled, so a handler that shows a message box
// never keeps its sender waiting; commands of other conversations that arrive
// meanwhile are handled at once.
//
// The socket lies in the user's private runtime folder; a peer that runs as
// another user is turned away before it can send anything.
class DdeServer : public QObject
{
    Q_OBJECT

public:
    DdeServer(const QString &service, const QString &topic, QObject *parent = nullptr);
    ~DdeServer() override;

    // Starts serving. A socket left behind by a server that died is removed
    // first; false (with errorString()) when the folder is unsafe or a live
    // server already serves this service and topic.
    bool listen();
    void close();
    bool isListening() const;

    QString service() const { return m_service; }
    QString topic() const { return m_topic; }
    QString socketPath() const { return m_socketPath; }
    QString errorString() const { return m_error; }

    // The user whose peers are served: the running user unless set.
    void setPermittedUid(uid_t uid) { m_permittedUid = uid; }

    // Conversations turned away so far (another user, or a command too long).
    int refusedCount() const { return m_refused; }

signals:
    // One execute command, exactly as sent; `peerPid` is the sender's process.
    void executeReceived(const QString &command, qint64 peerPid);

private:
    class Conversation;
    void acceptPending();
    void conversationRefused() { ++m_refused; }

    QString m_service;
    QString m_topic;
    QString m_socketPath;
    QString m_error;
    UnixListener *m_server = nullptr;
    uid_t m_permittedUid;
    int m_refused = 0;
};
