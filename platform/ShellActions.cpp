#include "platform/ShellActions.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace ShellActions {

namespace {

QString &toolStorage()
{
    static QString tool = QStringLiteral("xdg-open");
    return tool;
}

// The opener returns once it has handed the target over, or has failed to;
// failing can take it several seconds (it tries one browser after another).
constexpr int kVerdictWaitMs = 30000;

// Waits for the process to end, windows still painting; false when it still
// runs after the wait.
bool waitForEnd(QProcess &process, int milliseconds)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return process.state() == QProcess::NotRunning;
}

} // namespace

void setOpenTool(const QString &program)
{
    toolStorage() = program;
}

QString openTool()
{
    return toolStorage();
}

int openWithAssociatedProgram(const QString &target)
{
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(openTool());
    process->setArguments({target});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted()) {
        process->deleteLater();
        return 0;
    }
    if (!waitForEnd(*process, kVerdictWaitMs)) {
        // Still running: the opener runs the program itself. Let it finish on its own.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return kOpenSucceeded;
    }
    const int status = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    process->deleteLater();
    if (status == 0)
        return kOpenSucceeded;
    return status == 2 ? 2 : 31;
}

bool startProgram(const QString &program, const QStringList &arguments, const QString &workingDirectory)
{
    return QProcess::startDetached(program, arguments, workingDirectory);
}

} // namespace ShellActions
