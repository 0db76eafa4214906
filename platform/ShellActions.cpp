#include "platform/ShellActions.h"

#include <QCoreApplication>
#include <QProcess>

namespace ShellActions {

namespace {

QString &toolStorage()
{
    static QString tool = QStringLiteral("xdg-open");
    return tool;
}

constexpr int kVerdictWaitMs = 3000;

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
    if (!process->waitForFinished(kVerdictWaitMs)) {
        // Still running: the opener has handed over to a program. Let it finish on its own.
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
