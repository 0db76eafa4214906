#pragma once

#include "platform/dde/DdeClient.h"
#include "platform/dde/SingleInstanceLock.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// The launcher `opener`: hands its command line to the running editor as
// one execute command "op:" + command line. When nobody answers, the first
// launcher starts the editor (unless one is already running or starting, as
// its instance lock tells) and every launcher tries again once a second;
// after ten failed retries it shows one message and ends.
namespace Opener {

struct Settings {
    QString service;
    QString topic;
    QString editorProgram;
    QStringList editorArguments;
    int retryIntervalMs = 1000;
    int failedRetriesBeforeGivingUp = 10;
    int attemptTimeoutMs = DdeClient::kDefaultTimeoutMs;
    QString editorLockName;
    QString launcherLockName;

    // The editor's service and topic "Wnd", the editor "Dalvex" beside the
    // running program started with "/nointro", one retry a second, ten retries.
    static Settings defaults();
};

// The message after the last failed retry (title: the editor's service name).
QString FailureMessage();

// The launcher's hidden main window: nothing of it is ever shown but the
// failure message, which it asks for (`failureMessageDue`) and leaves to the
// program: the launcher itself runs without a window system.
class frmMain : public QObject
{
    Q_OBJECT

public:
    frmMain(const QString &commandLine, const Settings &settings, QObject *parent = nullptr);

    // The first attempt; the rest follows from the retry clock.
    void Form_Load();
    // What the load does after a failed first attempt: start the retry clock
    // and, in the first launcher, the editor. For a caller that made the
    // first attempt itself (HandOffOnce) before it had a window system.
    void continueAfterFailedAttempt();

    // One hand-off attempt, needing no more than a QCoreApplication.
    static bool HandOffOnce(const QString &commandLine, const Settings &settings);

    // Failed retries so far.
    int OpenRetryCount() const { return m_openRetryCount; }
    bool startedEditor() const { return m_startedEditor; }
    QString commandLine() const { return m_commandLine; }

signals:
    // After the last failed retry, once: the message to show (as a critical
    // message box with its OK button) before the launcher ends.
    void failureMessageDue(const QString &text, const QString &title);
    // The launcher is done: 0 when the editor took the command line.
    void finished(int exitCode);

private:
    // One hand-off attempt through the conversation client (picMain).
    bool attempt();
    void timMain_Timer();
    void startEditorIfFirst();
    void finish(int exitCode);

    QString m_commandLine;
    Settings m_settings;
    QTimer timMain;
    SingleInstanceLock m_launcherLock;
    int m_openRetryCount = 0;
    bool m_attempting = false;
    bool m_done = false;
    bool m_startedEditor = false;
};

} // namespace Opener
