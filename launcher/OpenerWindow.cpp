#include "launcher/OpenerWindow.h"

#include "platform/Paths.h"
#include "platform/ShellActions.h"
#include "platform/dde/EditorLink.h"

namespace Opener {

Settings Settings::defaults()
{
    Settings settings;
    settings.service = EditorLink::service();
    settings.topic = EditorLink::windowTopic();
    settings.editorProgram = Paths::join({Paths::programDirectory(), QStringLiteral("Dalvex")});
    settings.editorArguments = QStringList{QStringLiteral("/nointro")};
    settings.editorLockName = EditorLink::editorLockName();
    settings.launcherLockName = EditorLink::launcherLockName();
    return settings;
}

QString FailureMessage()
{
    return QStringLiteral("A Problem occurred while initializing Quorbel Editor Professional. "
                          "Make sure that Dalvex.EXE is in the proper folder, and the executable is not corrupted");
}

frmMain::frmMain(const QString &commandLine, const Settings &settings, QObject *parent)
    : QObject(parent), m_commandLine(commandLine), m_settings(settings), m_launcherLock(settings.launcherLockName)
{
    timMain.setInterval(settings.retryIntervalMs);
    connect(&timMain, &QTimer::timeout, this, &frmMain::timMain_Timer);
}

bool frmMain::HandOffOnce(const QString &commandLine, const Settings &settings)
{
    DdeClient picMain(settings.attemptTimeoutMs);
    return picMain.open(settings.service, settings.topic) && picMain.execute(EditorLink::openPrefix() + commandLine);
}

bool frmMain::attempt()
{
    m_attempting = true;
    const bool delivered = HandOffOnce(m_commandLine, m_settings);
    m_attempting = false;
    return delivered;
}

void frmMain::Form_Load()
{
    m_openRetryCount = 0;
    if (attempt()) {
        finish(0);
        return;
    }
    continueAfterFailedAttempt();
}

void frmMain::continueAfterFailedAttempt()
{
    timMain.start();
    startEditorIfFirst();
}

void frmMain::startEditorIfFirst()
{
    // Only the first launcher starts the editor; the others only retry.
    const bool first = m_launcherLock.tryLock() || !SingleInstanceLock::isHeld(m_settings.launcherLockName);
    if (!first)
        return;
    // An editor that holds its lock runs or is starting: it will answer.
    if (SingleInstanceLock::isHeld(m_settings.editorLockName))
        return;
    m_startedEditor = ShellActions::startProgram(m_settings.editorProgram, m_settings.editorArguments);
}

void frmMain::timMain_Timer()
{
    // A tick that comes while an attempt still waits for its answer, or
    // after the launcher gave up, does nothing.
    if (m_attempting || m_done)
        return;
    if (attempt()) {
        finish(0);
        return;
    }
    ++m_openRetryCount;
    if (m_openRetryCount == m_settings.failedRetriesBeforeGivingUp) {
        m_done = true;
        emit failureMessageDue(FailureMessage(), m_settings.service);
        finish(1);
    }
}

void frmMain::finish(int exitCode)
{
    m_done = true;
    timMain.stop();
    emit finished(exitCode);
}

} // namespace Opener
