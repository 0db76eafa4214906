#include "launcher/OpenerWindow.h"

#include "platform/Paths.h"
#include "platform/ShellActions.h"
#include "platform/dde/EditorLink.h"
#include "platform/dde/RuntimeFolder.h"

#include <QFileInfo>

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

QString FailureCauseText(FailureCause cause, const QString &detail)
{
    switch (cause) {
    case FailureCause::NotAnswered: return QStringLiteral("Cause: the editor did not answer in time.");
    case FailureCause::NoEditorProgram: return QStringLiteral("Cause: no editor was found at %1.").arg(detail);
    case FailureCause::EditorNotStarted:
        return QStringLiteral("Cause: the editor at %1 could not be started.").arg(detail);
    case FailureCause::NoHandOffFolder:
        return QStringLiteral("Cause: files cannot be handed over to the editor: %1.").arg(detail);
    case FailureCause::Refused: return QStringLiteral("Cause: the editor did not take the file (%1).").arg(detail);
    }
    return QString();
}

frmMain::frmMain(const QStringList &fileNames, const Settings &settings, QObject *parent)
    : QObject(parent), m_texts(fileNames), m_settings(settings), m_launcherLock(settings.launcherLockName)
{
    // Without a name the editor still hears from the launcher, as it did
    // from an empty command line.
    if (m_texts.isEmpty())
        m_texts << QString();
    timMain.setInterval(settings.retryIntervalMs);
    connect(&timMain, &QTimer::timeout, this, &frmMain::timMain_Timer);
}

frmMain::frmMain(const QString &commandLine, const Settings &settings, QObject *parent)
    : frmMain(QStringList{commandLine}, settings, parent)
{
}

Attempt frmMain::HandOffOnce(QStringList &texts, const Settings &settings)
{
    DdeClient picMain(settings.attemptTimeoutMs);
    if (!picMain.open(settings.service, settings.topic))
        return {picMain.error(), picMain.errorString()};
    while (!texts.isEmpty()) {
        if (!picMain.execute(EditorLink::openPrefix() + texts.constFirst()))
            return {picMain.error(), picMain.errorString()};
        texts.removeFirst();
    }
    return {};
}

bool frmMain::attempt()
{
    m_attempting = true;
    m_lastAttempt = HandOffOnce(m_texts, m_settings);
    m_attempting = false;
    return m_lastAttempt.delivered();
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
    if (lastRefusalIsFinal()) {
        giveUp();
        return;
    }
    timMain.start();
    startEditorIfFirst();
}

void frmMain::continueAfterFailedAttempt(const Attempt &first)
{
    m_lastAttempt = first;
    continueAfterFailedAttempt();
}

bool frmMain::lastRefusalIsFinal() const
{
    // The length of a command is the length of its name: the next attempt
    // would be turned away the same way.
    return m_lastAttempt.error == DdeClient::Error::TooLong;
}

void frmMain::giveUp()
{
    m_done = true;
    emit failureMessageDue(FailureMessage() + QStringLiteral("\n\n") + failureCauseText(), m_settings.service);
    finish(1);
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
    m_triedToStartEditor = true;
    m_startedEditor = ShellActions::startProgram(m_settings.editorProgram, m_settings.editorArguments);
}

FailureCause frmMain::failureCause() const
{
    switch (m_lastAttempt.error) {
    case DdeClient::Error::NoFolder: return FailureCause::NoHandOffFolder;
    case DdeClient::Error::Refused:
    case DdeClient::Error::TooLong: return FailureCause::Refused;
    default: break;
    }
    if (m_triedToStartEditor && !m_startedEditor)
        return QFileInfo::exists(m_settings.editorProgram) ? FailureCause::EditorNotStarted
                                                           : FailureCause::NoEditorProgram;
    return FailureCause::NotAnswered;
}

QString frmMain::failureCauseText() const
{
    const FailureCause cause = failureCause();
    switch (cause) {
    case FailureCause::NoEditorProgram:
    case FailureCause::EditorNotStarted: return FailureCauseText(cause, m_settings.editorProgram);
    case FailureCause::NoHandOffFolder: {
        QString why;
        if (RuntimeFolder::path(&why).isEmpty() && !why.isEmpty())
            return FailureCauseText(cause, why);
        return FailureCauseText(cause, m_lastAttempt.detail);
    }
    case FailureCause::Refused: return FailureCauseText(cause, m_lastAttempt.detail);
    case FailureCause::NotAnswered: break;
    }
    return FailureCauseText(cause, QString());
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
    if (m_openRetryCount == m_settings.failedRetriesBeforeGivingUp || lastRefusalIsFinal())
        giveUp();
}

void frmMain::finish(int exitCode)
{
    m_done = true;
    timMain.stop();
    emit finished(exitCode);
}

} // namespace Opener
