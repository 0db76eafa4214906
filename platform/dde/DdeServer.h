#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <sys/types.h>

#include <functional>

class QTimer;
class UnixListener;

// The server side of a conversation: a window opens it under a service and a
// topic, and every execute command a client sends arrives as
// executeReceived(), one at a time, in the order sent, on the thread that owns
// the server. Every command within the length cap is acknowledged as soon as
// it has arrived, before it is handled, so a handler that shows a message box
// does not keep its sender waiting for that answer; commands of other
// conversations that arrive meanwhile are handled at once, while the further
// commands of its own conversation wait for the handler to return (a handler
// that must not hold its conversation leaves its work to a later turn).
//
// The answer of a command that setAnswerHeldFor() names waits instead until
// answer() gives it, once the command has had its effect; the answers of the
// commands after it in the same conversation wait behind it, and the sender
// hears DdeWire::kWorking meanwhile. When the server stops serving, every
// answer still held is given as a refusal, so the senders know what was not
// carried out.
//
// The socket lies in the user's private runtime folder; a peer that runs as
// another user is turned away before it can send anything.
//
// What a conversation may hold of the server is bounded, so that a client
// that misbehaves (or many of them) never stops the server answering the
// others: a conversation that sends more than it may have unread
// (DdeWire::kMaxUnreadBytes) is ended; one that stays silent for the idle
// time is ended; at most a cap of conversations is open at once, and a new
// one past it takes the place of the one silent the longest (or, when every
// one spoke just now, is turned away). The same holds when the process has
// no descriptor left for a new one.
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
    // Stops serving: no new conversation, and the open ones end.
    void close();
    bool isListening() const;

    QString service() const { return m_service; }
    QString topic() const { return m_topic; }
    QString socketPath() const { return m_socketPath; }
    QString errorString() const { return m_error; }

    // The user whose peers are served: the running user unless set.
    void setPermittedUid(uid_t uid) { m_permittedUid = uid; }

    // The commands whose answers wait for answer().
    void setAnswerHeldFor(std::function<bool(const QString &command)> held) { m_answerHeldFor = std::move(held); }
    // From a handler of executeReceived: the number that answer() takes for
    // the command being handled, when its answer is held (else 0).
    quint64 heldAnswer() const;
    // Gives a held answer: accepted, or refused. A number whose conversation
    // has ended, or that was answered already, is ignored.
    void answer(quint64 held, bool accepted);
    // Answers held and not given yet.
    int heldAnswerCount() const;

    // Conversations turned away or ended so far (another user, a command too
    // long, too much unread, no room for it).
    int refusedCount() const { return m_refused; }

    static constexpr int kDefaultMaxConversations = 64;
    static constexpr int kDefaultIdleTimeoutMs = 5 * 60 * 1000;
    // A conversation silent for less than this keeps its place.
    static constexpr int kDefaultReplaceAfterMs = 1000;
    void setMaxConversations(int count) { m_maxConversations = count; }
    void setIdleTimeout(int ms, int replaceAfterMs = kDefaultReplaceAfterMs);
    int conversationCount() const { return int(m_conversations.size()); }

signals:
    // One execute command, exactly as sent; `peerPid` is the sender's process,
    // `conversation` the number of the conversation it came in (numbers are
    // not given twice while the server lives).
    void executeReceived(const QString &command, qint64 peerPid, quint64 conversation);
    // The conversation ended (the client hung up, or the server ended it);
    // nothing more comes from it.
    void conversationEnded(quint64 conversation);

private:
    class Conversation;
    void acceptPending();
    void conversationRefused() { ++m_refused; }
    // Makes room for one more conversation; false when there is none.
    bool makeRoom();
    // The conversation silent the longest that is not being handled; `open`
    // gets how many are open.
    Conversation *silentLongest(int *open) const;
    // Ends it when it has been silent long enough to give its place.
    bool endIfSilentLongEnough(Conversation *conversation);
    void endIdleConversations();
    void forget(Conversation *conversation);

    QString m_service;
    QString m_topic;
    QString m_socketPath;
    QString m_error;
    UnixListener *m_server = nullptr;
    uid_t m_permittedUid;
    int m_refused = 0;
    quint64 m_lastConversation = 0;
    int m_maxConversations = kDefaultMaxConversations;
    int m_idleTimeoutMs = kDefaultIdleTimeoutMs;
    int m_replaceAfterMs = kDefaultReplaceAfterMs;
    QList<Conversation *> m_conversations;
    QTimer *m_idleCheck = nullptr;
    // The command being handled (executeReceived), and the number of the
    // last command read.
    Conversation *m_handledIn = nullptr;
    quint64 m_handledCommand = 0;
    quint64 m_lastCommand = 0;
    std::function<bool(const QString &)> m_answerHeldFor;
};
