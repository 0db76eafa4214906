/*
 * Starts and stops the desktop's private session bus and drives programs' accessible trees through
 * accessible_tree.py. startBus has to succeed first, because the bus address it reads is what
 * addSessionVariables puts into a program's environment. The tree queries run in environment(),
 * and so they reach the same bus. Each query is its own python3 process, bounded by
 * kProgramCeilingMs. A timeout or a nonzero exit gives an empty list, nullopt or false.
 */
#include "DesktopSession.h"

#include "ChildProcesses.h"
#include "TestSupport.h"

#include <QStandardPaths>

DesktopSession::~DesktopSession()
{
    stopBus();
}

QString DesktopSession::firstLine(QProcess &process, int timeoutMs)
{
    if (!process.waitForStarted(timeoutMs))
        return QString();
    QByteArray text;
    // The output is gathered across polls because a line may arrive in pieces. The wait also ends
    // once the process has stopped, so a program that ends without writing a line does not hold
    // the caller for the full timeout.
    TestSupport::waitUntil(
        [&] {
            text += process.readAllStandardOutput();
            return text.contains('\n') || process.state() != QProcess::Running;
        },
        timeoutMs);
    // Output with no newline gives "" even if some text came. For "abc\ndef", the result is "abc".
    return text.contains('\n') ? QString::fromLocal8Bit(text.left(text.indexOf('\n'))).trimmed() : QString();
}

void DesktopSession::stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // terminate() only asks the program to end, so kill() follows when it does not end within the
    // ceiling.
    if (!process.waitForFinished(TestSupport::kProgramCeilingMs)) {
        process.kill();
        process.waitForFinished(TestSupport::kProgramCeilingMs); // a killed program ends at once
    }
}

bool DesktopSession::startBus(const QProcessEnvironment &display)
{
    const QString bus = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (bus.isEmpty()) {
        m_missing = QStringLiteral("dbus-daemon is needed (scripts/install-deps.sh installs it)");
        return false;
    }
    QProcessEnvironment env = display;
    // The bus's sockets go into the desktop's own runtime folder, which outlives each test's fresh
    // home.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    m_bus.setProcessEnvironment(env);
    // This must come before start(), because it applies to the program started next.
    TestSupport::endWithThisProgram(m_bus);
    // --nofork keeps the daemon as this child, so stop() ends the daemon itself. --print-address=1
    // writes the address to standard output, where firstLine reads it.
    m_bus.start(bus, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    m_busAddress = firstLine(m_bus, TestSupport::kProgramCeilingMs);
    if (m_busAddress.isEmpty()) {
        m_missing = QStringLiteral("the session bus did not start: ")
                    + QString::fromLocal8Bit(m_bus.readAllStandardError());
        return false;
    }
    return true;
}

void DesktopSession::stopBus()
{
    stop(m_bus);
}

void DesktopSession::addSessionVariables(QProcessEnvironment &env) const
{
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    // This turns Qt's accessibility bridge on without waiting for a screen reader to appear on the
    // bus.
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    env.insert(QStringLiteral("DALVEX_CRASH_BACKTRACE"), QStringLiteral("1"));
}

QStringList DesktopSession::accessibleTree(qint64 processId) const
{
    QProcess reader;
    reader.setProcessEnvironment(environment());
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {TestSupport::binaryDir() + QStringLiteral("/accessible_tree.py"), QString::number(processId)});
    if (!reader.waitForFinished(TestSupport::kProgramCeilingMs) || reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::optional<QRect> DesktopSession::find(qint64 processId, const QString &role, const QString &name) const
{
    QProcess finder;
    finder.setProcessEnvironment(environment());
    finder.start(QStringLiteral("/usr/bin/python3"),
                 {TestSupport::binaryDir() + QStringLiteral("/accessible_tree.py"), QString::number(processId),
                  QStringLiteral("--find"), role, name});
    if (!finder.waitForFinished(TestSupport::kProgramCeilingMs) || finder.exitCode() != 0)
        return std::nullopt;
    // The script answers "x y width height". "10 20 300 40" gives a 300×40 box at (10,20); any
    // other count of fields gives nullopt.
    const QStringList box = QString::fromUtf8(finder.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    if (box.size() != 4)
        return std::nullopt;
    return QRect(box.at(0).toInt(), box.at(1).toInt(), box.at(2).toInt(), box.at(3).toInt());
}

bool DesktopSession::doAction(qint64 processId, const QString &role, const QString &name, const QString &action) const
{
    return runAccessibleAction(processId, QStringLiteral("--do"), role, name, action);
}

bool DesktopSession::doActionOnAny(qint64 processId, const QString &role, const QString &name,
                                   const QString &action) const
{
    return runAccessibleAction(processId, QStringLiteral("--do-any"), role, name, action);
}

bool DesktopSession::runAccessibleAction(qint64 processId, const QString &which, const QString &role,
                                         const QString &name, const QString &action) const
{
    QProcess actor;
    actor.setProcessEnvironment(environment());
    actor.start(QStringLiteral("/usr/bin/python3"), {TestSupport::binaryDir() + QStringLiteral("/accessible_tree.py"),
                                                     QString::number(processId), which, role, name, action});
    // The action only counts when the script ended normally and reported success with exit code 0.
    return actor.waitForFinished(TestSupport::kProgramCeilingMs) && actor.exitStatus() == QProcess::NormalExit
           && actor.exitCode() == 0;
}
