#pragma once

#include "platform/dde/DdeClient.h"
#include "platform/dde/SingleInstanceLock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// The launcher `opener`: hands its file names to the running editor, one
// execute command "op:" + name for each, in their order; a name counts as
// handed over once the editor has answered it, which it does once the file
// is open (a name the editor refused, or left unanswered as it ended, is
// still to be handed over). When nobody answers, the first launcher starts
// the editor (unless one is already running or starting, as its instance
// lock tells); every launcher tries again once a second, and hands the
// names still to be handed over to the editor that answers; after ten
// failed retries it shows one message, with the cause it knows and every
// name no editor took, and ends. A launcher starts at most one editor: when
// that editor ends before it has taken every name (and no other editor
// runs), it gives up at once with that message. Where files cannot be handed over at all (the private
// hand-over folder is unusable), the launcher starts one editor with its
// names on its command line at once. A name too long to hand over is not
// sent: the others are, and one message names it.
namespace Opener {

struct Settings {
    static constexpr int kAttemptTimeoutMs = 800;

    QString service;
    QString topic;
    QString editorProgram;
    QStringList editorArguments;
    int retryIntervalMs = 1000;
    int failedRetriesBeforeGivingUp = 10;
    // How long one attempt waits for each answer of the editor: below the
    // retry interval, so that an editor that takes the conversation but never
    // answers (stopped, or hung) still lets the ten retries end in about ten
    // seconds.
    int attemptTimeoutMs = kAttemptTimeoutMs;
    QString editorLockName;
    QString editorReadyLockName;
    QString launcherLockName;
    // While the editor is on its way (it holds its lock but is not ready:
    // starting, or ending), the launcher waits for its answers and does not
    // count its failed retries, up to this long after its start.
    int onItsWayPatienceMs = 60000;

    // The editor's service and topic "Wnd", the editor "Dalvex" beside the
    // running program started with "/nointro" (its names are handed over),
    // one retry a second, ten retries.
    static Settings defaults();
};

// The message after the last failed retry (title: the editor's service name).
QString FailureMessage();

// How far one hand-off attempt came.
struct Attempt {
    DdeClient::Error error = DdeClient::Error::None;
    QString detail; // the conversation's own account of a failure
    bool delivered() const { return error == DdeClient::Error::None; }
};

// Why the editor did not take the files, as the launcher knows it.
enum class FailureCause {
    NotAnswered,        // no editor answered in time
    NoEditorProgram,    // no editor at the path the launcher tried to start
    EditorNotStarted,   // the editor there could not be started
    NoHandOffFolder,    // the private hand-off folder is missing or not the user's
    Refused,            // something answered but did not take the file
    StartedEditorEnded, // the editor this launcher started ended before it took the files
};

// The sentence that names the cause; `detail` is the editor's path, the
// folder's problem or the refusal, as the cause needs.
QString FailureCauseText(FailureCause cause, const QString &detail);

// The launcher's hidden main window: nothing of it is ever shown but the
// failure message, which it asks for (`failureMessageDue`) and leaves to the
// program: the launcher itself runs without a window system.
class frmMain : public QObject
{
    Q_OBJECT

public:
    // One file name per entry, each handed over as a command of its own,
    // exactly as given (those too long for it are taken out, and told at
    // the end); no names: "op:" alone.
    frmMain(const QStringList &fileNames, const Settings &settings, QObject *parent = nullptr);
    // A whole command line in one text, handed over as one command.
    frmMain(const QString &commandLine, const Settings &settings, QObject *parent = nullptr);

    // The first attempt; the rest follows from the retry clock.
    void Form_Load();
    // What the load does after a failed first attempt: start the retry clock
    // and, in the first launcher, the editor; or, after a refusal that no
    // retry can change (a command too long), give up at once. For a caller
    // that made the first attempt itself (HandOffOnce) before it had a window
    // system, with that attempt.
    void continueAfterFailedAttempt();
    void continueAfterFailedAttempt(const Attempt &first);

    // One hand-off attempt, needing no more than a QCoreApplication: sends
    // "op:" and each text in order over one conversation and takes every
    // text the editor took off the front of `texts`.
    static Attempt HandOffOnce(QStringList &texts, const Settings &settings);

    // Takes the texts too long for a conversation out of `texts`; returns
    // them, in their order.
    static QStringList TakeTooLong(QStringList &texts);
    // The message that names them (empty when there are none).
    static QString TooLongMessage(const QStringList &tooLong);
    // The lines that name the texts (names) not handed over, one each.
    static QString NotHandedOverMessage(const QStringList &texts);

    // The texts that were too long to hand over (TakeTooLong), for the
    // message at the end.
    void setNotHandedOver(const QStringList &tooLong) { m_tooLong << tooLong; }

    // The arguments of an editor started to open `texts` where they cannot
    // be handed over: the names, each one argument; empty when they cannot
    // go on a command line (no name, or only a name that reads as the
    // editor's switch), so that the editor is started with its own arguments.
    static QStringList EditorArgumentsFor(const QStringList &texts);

    // Failed retries so far.
    int OpenRetryCount() const { return m_openRetryCount; }
    // Whether the names went to a started editor on its command line (where
    // they cannot be handed over).
    bool namesGivenToStartedEditor() const { return m_namesGivenToStartedEditor; }
    bool startedEditor() const { return m_startedEditor; }
    // What is still to be handed over (the texts after "op:").
    QStringList pendingTexts() const { return m_texts; }
    // After a failed attempt: what kept the editor from taking the files.
    FailureCause failureCause() const;
    QString failureCauseText() const;

signals:
    // After the last failed retry, once: the message to show (as a critical
    // message box with its OK button) before the launcher ends; the text
    // ends with the cause.
    void failureMessageDue(const QString &text, const QString &title);
    // The launcher is done: 0 when the editor took everything.
    void finished(int exitCode);

private:
    // One hand-off attempt through the conversation client (picMain).
    bool attempt();
    void timMain_Timer();
    void startEditorIfFirst();
    // Starts the editor, once, with its own arguments; where names cannot be
    // handed over, with the names on its command line (they are then its).
    void startEditor();
    // The editor this launcher started has ended, and no other editor runs.
    bool startedEditorEnded() const;
    // Waits until the started editor holds its lock (or has ended), so that
    // the launchers after this one find it.
    void waitUntilTheEditorRuns(qint64 editor);
    // Files cannot be handed over at all: no editor can listen for them.
    bool handOverFolderUnusable() const;
    // For that case: starts one editor with the names and ends.
    void startEditorInstead();
    // Whether the editor is on its way, within the launcher's patience.
    bool editorOnItsWay() const;
    // The last attempt failed in a way every retry would repeat.
    bool lastRefusalIsFinal() const;
    void giveUp();
    void finish(int exitCode);

    QStringList m_texts;
    QStringList m_tooLong;
    Settings m_settings;
    QElapsedTimer m_sinceStart;
    QTimer timMain;
    SingleInstanceLock m_launcherLock;
    Attempt m_lastAttempt;
    int m_openRetryCount = 0;
    bool m_attempting = false;
    bool m_done = false;
    bool m_startedEditor = false;
    bool m_triedToStartEditor = false;
    bool m_namesGivenToStartedEditor = false;
    qint64 m_startedEditorId = 0;
};

} // namespace Opener
