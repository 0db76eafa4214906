/*
 * Starts the fake_editor probe with a log path ahead of the caller's options. It then reads the
 * probe's standard output until "ready" or "locked" appears, the probe exits, or the program
 * ceiling passes. m_started records whether either word came. commands() later reads the same log
 * file, and the destructor kills the probe.
 */
#include "FakeEditor.h"

#include "ChildProcesses.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace TestSupport {

FakeEditor::FakeEditor(const QStringList &options)
    : m_process(std::make_unique<QProcess>()), m_logPath(path(QStringLiteral("fake-editor.log")))
{
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    endWithThisProgram(*m_process);
    m_process->start(binaryDir() + QStringLiteral("/fake_editor"),
                     QStringList{QStringLiteral("--log"), m_logPath} + options);
    QByteArray output;
    const QDeadlineTimer deadline(kProgramCeilingMs);
    // Output is collected across reads because the word can arrive split between two chunks. A
    // probe that exits before printing it leaves m_started false.
    while (!deadline.hasExpired() && m_process->state() != QProcess::NotRunning) {
        m_process->waitForReadyRead(100);
        output += m_process->readAllStandardOutput();
        if (output.contains("ready") || output.contains("locked")) {
            m_started = true;
            break;
        }
    }
}

FakeEditor::~FakeEditor()
{
    kill();
}

void FakeEditor::kill()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

QStringList FakeEditor::commands() const
{
    return loggedCommands(m_logPath);
}

QStringList loggedLines(const QString &logPath)
{
    return QString::fromUtf8(readFile(logPath)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList loggedCommands(const QString &logPath)
{
    QStringList commands;
    for (const QString &line : loggedLines(logPath)) {
        // "cmd: " is five characters, so mid(5) drops exactly the prefix. For example, "cmd: open
        // a.txt" becomes "open a.txt".
        if (line.startsWith(QLatin1String("cmd: ")))
            commands << line.mid(5);
    }
    return commands;
}

} // namespace TestSupport
