#pragma once

#include "platform/dde/DdeServer.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

namespace Dalvex {

class AppState;

class DdeCommandTarget;

// The main window's execute server: serves the editor's application title
// and the topic "Wnd" from the main window's creation until it goes, and
// turns each command into its effect:
//
//   "op:" name   opens the file at once when the program is ready (AppReady),
//                else queues it in PendingOpenFiles for the start-up to open;
//                the name is the text after the prefix exactly as sent when
//                that names an existing file (a name here may hold quotes and
//                begin or end with blanks), else the command line it was
//                before: trimmed, every double quote removed
//   "st:" line   a prompt line in the assistant pane
//   "sn:" line   a plain line in the assistant pane
//
// The prefix must open the command exactly as received (case matters, no
// leading blank); any other command is accepted and does nothing.
//
// Over the conversation, a command has its effect after it has arrived, one
// open per turn of the event loop, in the order received. An "op:" is
// answered once its file is open (or its failure noted for the box below;
// one that waits for the start, once the start has opened it), so a name the
// editor has answered is never lost with it; while a box that an open shows
// is up (a binary file's question), the sender hears that the editor works
// on and waits. A name whose sender hung up before its answer is not opened
// (the sender counts it as not handed over), and when the server stops (the
// editor ends) the names it has not opened are refused, so their senders
// hand them to the next editor; so is a name whose open was under way when
// the editor was asked to end (SIGTERM, SIGHUP). A pane line is answered at
// once, and with nothing waiting before it is written at once, as it
// arrives. The files that cannot be opened while names are handed over
// (missing, unreadable, past the window limit) are named in one box, once
// the senders have hung up and every name they sent had its turn.
//
// The main window owns one:
//     m_ddeServer = new DdeCommandServer(this, state, this);   // this: a DdeCommandTarget
//     m_ddeServer->listen();
class DdeCommandServer : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Open, PromptLine, PlainLine, Other };

    struct Command {
        Kind kind = Kind::Other;
        QString argument;
    };

    // Files sent before the start is ready wait in the state's queue.
    DdeCommandServer(DdeCommandTarget *target, AppState &state, QObject *parent = nullptr);
    ~DdeCommandServer() override;
    DdeCommandServer(const DdeCommandServer &) = delete;
    DdeCommandServer &operator=(const DdeCommandServer &) = delete;

    // Starts serving; false (with errorString()) when it cannot.
    bool listen();
    void close();
    bool isListening() const { return m_server.isListening(); }
    QString errorString() const { return m_server.errorString(); }

    // Commands received and not yet handled.
    int pendingCount() const { return int(m_pending.size()); }

    // While held, the files handed over wait instead of opening (the window
    // asks whether it may close, and what it closes must not take them
    // along); the pane's lines behind them wait too. Released, they open.
    void holdOpens();
    void releaseOpens();
    // The "op:" commands received and not yet handled.
    int heldOpenCount() const;

    // The start has handled the name PendingOpenFiles holds at `index`: its
    // sender gets its answer.
    void pendingOpenFileHandled(qsizetype index);

    // Handles one execute command (MDIForm_LinkExecute) at once. `senderFolder` is
    // the current folder of the sending program, against which a name that
    // is still relative is tried; empty: it is not known. A name that stays
    // relative (no file of that name in the sender's folder, or no folder)
    // is not opened but told ("Unable to open the file"): the editor never
    // looks for a name it was handed in a folder of its own.
    void linkExecute(const QString &command, const QString &senderFolder = QString());

    // Why a relative name was not opened when its sender's folder was not known.
    static QString SenderFolderUnknownReason();

    // What a command asks for, by the rules above.
    static Command parse(const QString &command);

    // The file an "op:" command names, by the rule above; a relative name is
    // tried in `folder`.
    static QString openName(const QString &command, const QString &folder);

    // A relative name that names an existing file below `folder` becomes that
    // file's absolute name; any other name is returned unchanged, so the open
    // routine reports it in the words it was sent.
    static QString resolveRelativeName(const QString &name, const QString &folder);

signals:
    // A received command has had its effect.
    void commandHandled(const QString &command);

private:
    struct Received {
        QString command;
        QString senderFolder;
        quint64 conversation = 0;
        // The answer held until the command has had its effect (0: none).
        quint64 heldAnswer = 0;
    };

    void received(const QString &command, qint64 peerPid, quint64 conversation);
    void conversationEnded(quint64 conversation);
    // Handles the oldest received command; once none is left and every
    // sender of names has hung up, tells what could not be opened.
    void handleNext();

    DdeCommandTarget *m_target;
    AppState &m_state;
    DdeServer m_server;
    QList<Received> m_pending;
    // The answers of the names that wait for the start, by their place in
    // PendingOpenFiles.
    QHash<qsizetype, quint64> m_answersAfterStart;
    // Conversations that handed names over and have not ended yet.
    QSet<quint64> m_handingOver;
    QTimer m_nextTurn;
    bool m_handling = false;
    bool m_holdingOpens = false;
    bool m_gatheringNotOpened = false;
};

} // namespace Dalvex
