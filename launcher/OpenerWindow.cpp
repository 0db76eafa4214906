#include "launcher/OpenerWindow.h"

#include "platform/NativeFileName.h"
#include "platform/Paths.h"
#include "platform/ShellActions.h"
#include "platform/dde/EditorLink.h"
#include "platform/dde/EditorPresence.h"
#include "platform/dde/RuntimeFolder.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>

#include <algorithm>

#include <signal.h>

namespace Opener {

Settings Settings::defaults()
{
    Settings settings;
    settings.service = EditorLink::service();
    settings.topic = EditorLink::windowTopic();
    settings.editorProgram = Paths::join({Paths::programDirectory(), QStringLiteral("Dalvex")});
    settings.editorArguments = QStringList{QStringLiteral("/nointro")};
    settings.editorLockName = EditorLink::editorLockName();
    settings.editorReadyLockName = EditorLink::editorReadyLockName();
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
    case FailureCause::StartedEditorEnded:
        return QStringLiteral("Cause: the editor started from %1 ended before it had opened the files.").arg(detail);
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
    m_tooLong = TakeTooLong(m_texts);
    m_sinceStart.start();
    timMain.setInterval(settings.retryIntervalMs);
    connect(&timMain, &QTimer::timeout, this, &frmMain::timMain_Timer);
}

frmMain::frmMain(const QString &commandLine, const Settings &settings, QObject *parent)
    : frmMain(QStringList{commandLine}, settings, parent)
{
}

QStringList frmMain::TakeTooLong(QStringList &texts)
{
    QStringList tooLong;
    for (qsizetype i = texts.size() - 1; i >= 0; --i) {
        if (!DdeClient::fits(EditorLink::openPrefix() + texts.at(i)))
            tooLong.prepend(texts.takeAt(i));
    }
    return tooLong;
}

QString frmMain::NotHandedOverMessage(const QStringList &texts)
{
    QStringList lines;
    for (const QString &text : texts) {
        if (!text.isEmpty())
            lines << QStringLiteral("Unable to open the file ") + NativeFileName::displayed(text)
                         + QStringLiteral(". It was not handed over to the editor.");
    }
    return lines.join(QLatin1Char('\n'));
}

QString frmMain::TooLongMessage(const QStringList &tooLong)
{
    QStringList lines;
    for (const QString &text : tooLong)
        lines << EditorLink::nameTooLongLine(text);
    return lines.join(QLatin1Char('\n'));
}

Attempt frmMain::HandOffOnce(QStringList &texts, const Settings &settings)
{
    DdeClient picMain(settings.attemptTimeoutMs);
    // An editor that is still starting answers late: it is waited for.
    const QString instanceLock = settings.editorLockName;
    const QString readyLock = settings.editorReadyLockName;
    picMain.waitLongerWhile([instanceLock, readyLock] { return EditorPresence::onItsWay(instanceLock, readyLock); },
                            settings.onItsWayPatienceMs);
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
    // The wait for an editor on its way ends with the launcher's patience.
    Settings settings = m_settings;
    settings.onItsWayPatienceMs = int(qMax<qint64>(0, m_settings.onItsWayPatienceMs - m_sinceStart.elapsed()));
    m_lastAttempt = HandOffOnce(m_texts, settings);
    m_attempting = false;
    return m_lastAttempt.delivered();
}

void frmMain::Form_Load()
{
    m_openRetryCount = 0;
    // Nothing left to hand over but names too long for it: they are told.
    if (m_texts.isEmpty() || attempt()) {
        finish(0);
        return;
    }
    continueAfterFailedAttempt();
}

QStringList frmMain::EditorArgumentsFor(const QStringList &texts)
{
    QStringList names;
    for (const QString &text : texts) {
        if (!text.isEmpty())
            names << text;
    }
    // The editor reads that one argument as its switch, not as a name.
    if (names == QStringList{QStringLiteral("/nointro")})
        return QStringList();
    return names;
}

void frmMain::continueAfterFailedAttempt()
{
    if (lastRefusalIsFinal()) {
        giveUp();
        return;
    }
    // No editor can ever listen for the names: one is started with them, and
    // that is all this launcher can do.
    if (handOverFolderUnusable()) {
        startEditorInstead();
        return;
    }
    timMain.start();
    startEditorIfFirst();
}

bool frmMain::handOverFolderUnusable() const
{
    return m_lastAttempt.error == DdeClient::Error::NoFolder;
}

void frmMain::startEditorInstead()
{
    startEditor();
    // Without a name, the started editor is all that was asked for.
    const bool nothingToHandOver = std::all_of(m_texts.begin(), m_texts.end(),
                                               [](const QString &text) { return text.isEmpty(); });
    if (m_namesGivenToStartedEditor || (m_startedEditor && nothingToHandOver))
        finish(0);
    else
        giveUp();
}

void frmMain::startEditor()
{
    if (m_triedToStartEditor)
        return;
    m_triedToStartEditor = true;
    // The editor outlives the launcher: it does not write into the output
    // of the launcher's caller, which ends (or stops being read) with the
    // launcher, and would keep a caller that reads it to its end waiting.
    const auto streams = ShellActions::Streams::Discarded;
    // Where names can be handed over, the started editor gets them over the
    // conversation, like a running one: it answers each once its file is
    // open, so a name it never opened (it ended in its start) is known.
    // Where they cannot, they go on its command line.
    const QStringList names = handOverFolderUnusable() ? EditorArgumentsFor(m_texts) : QStringList();
    qint64 editor = 0;
    m_startedEditor = ShellActions::startProgram(
        m_settings.editorProgram, names.isEmpty() ? m_settings.editorArguments : names, QString(), &editor, streams);
    if (!m_startedEditor)
        return;
    m_startedEditorId = editor;
    if (!names.isEmpty()) {
        // The names are the started editor's: it opens them as it starts.
        m_namesGivenToStartedEditor = true;
        m_texts.clear();
        return;
    }
    waitUntilTheEditorRuns(editor);
}

bool frmMain::startedEditorEnded() const
{
    if (m_startedEditorId <= 0 || ::kill(pid_t(m_startedEditorId), 0) == 0)
        return false;
    // An editor that started at the same moment holds the lock: the names go
    // to it (the started one ended as a second copy).
    return !SingleInstanceLock::isHeld(m_settings.editorLockName);
}

void frmMain::waitUntilTheEditorRuns(qint64 editor)
{
    // Without the folder there is no lock to tell of it.
    if (handOverFolderUnusable() || m_settings.editorLockName.isEmpty())
        return;
    // The launchers that come meanwhile then find it running (or starting)
    // and hand their names to it, instead of starting one more.
    const QDeadlineTimer patience(qMax<qint64>(0, m_settings.onItsWayPatienceMs - m_sinceStart.elapsed()));
    while (!patience.hasExpired() && !SingleInstanceLock::isHeld(m_settings.editorLockName)
           && ::kill(pid_t(editor), 0) == 0) {
        QEventLoop pause;
        QTimer::singleShot(20, &pause, &QEventLoop::quit);
        pause.exec(QEventLoop::ExcludeUserInputEvents);
    }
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
    QString text = FailureMessage() + QStringLiteral("\n\n") + failureCauseText();
    if (!m_tooLong.isEmpty())
        text += QStringLiteral("\n\n") + TooLongMessage(m_tooLong);
    // Every name no editor took is named, whatever the cause: those are the
    // files the person has to open some other way.
    const QString notHandedOver = NotHandedOverMessage(m_texts);
    if (!notHandedOver.isEmpty())
        text += QStringLiteral("\n\n") + notHandedOver;
    emit failureMessageDue(text, m_settings.service);
    finish(1);
}

bool frmMain::editorOnItsWay() const
{
    return m_sinceStart.elapsed() < m_settings.onItsWayPatienceMs && !m_settings.editorLockName.isEmpty()
           && EditorPresence::onItsWay(m_settings.editorLockName, m_settings.editorReadyLockName);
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
    startEditor();
}

FailureCause frmMain::failureCause() const
{
    // The editor this launcher started is gone (whatever its conversation
    // said last): nothing will take the names.
    if (m_lastAttempt.error != DdeClient::Error::NoFolder && m_lastAttempt.error != DdeClient::Error::TooLong
        && startedEditorEnded())
        return FailureCause::StartedEditorEnded;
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
    case FailureCause::EditorNotStarted:
    case FailureCause::StartedEditorEnded: return FailureCauseText(cause, m_settings.editorProgram);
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
    if (handOverFolderUnusable()) {
        startEditorInstead();
        return;
    }
    // The editor this launcher started ended before it took the names (and
    // no other editor runs): it does not start another; the names are told.
    if (startedEditorEnded()) {
        giveUp();
        return;
    }
    // An editor on its way (starting, or ending) is waited for: its time
    // does not count.
    if (editorOnItsWay())
        return;
    // No editor at all (the one that ran has ended meanwhile, or was ended
    // while it opened the names): the launcher that did not start one yet
    // starts it now, once, with the names not handed over yet.
    if (!m_triedToStartEditor)
        startEditorIfFirst();
    ++m_openRetryCount;
    if (m_openRetryCount == m_settings.failedRetriesBeforeGivingUp || lastRefusalIsFinal())
        giveUp();
}

void frmMain::finish(int exitCode)
{
    // Everything else was taken: the names too long to hand over are told.
    if (exitCode == 0 && !m_tooLong.isEmpty()) {
        m_done = true;
        emit failureMessageDue(TooLongMessage(m_tooLong), m_settings.service);
        exitCode = 1;
    }
    m_done = true;
    timMain.stop();
    emit finished(exitCode);
}

} // namespace Opener
