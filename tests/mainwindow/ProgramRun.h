#pragma once
// The suite's real programs started on the test's private desktop, as the
// tests that drive them from outside need them.
#include "RealDesktop.h"
#include "ChildProcesses.h"
#include "TestSupport.h"

#include "platform/dde/DdeClient.h"
#include "platform/dde/EditorLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

// One run of a program of the suite with the test's home and a dialog script;
// a program named without a folder is the one the build made.
class ProgramRun
{
public:
    ProgramRun(const QString &program, const QStringList &arguments, const QByteArray &dialogScript = QByteArray())
    {
        static int counter = 0;
        const QString tag = QString::number(++counter);
        m_errFile = TestSupport::path(QStringLiteral("stderr-") + tag + QStringLiteral(".txt"));
        m_logFile = TestSupport::path(QStringLiteral("dialogs-") + tag + QStringLiteral(".log"));
        RealDesktop &desktop = RealDesktop::shared();
        if (!desktop.missing().isEmpty())
            ADD_FAILURE() << desktop.missing().toStdString();
        QProcessEnvironment env = desktop.environment();
        env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"),
                   TestSupport::writeFile(QStringLiteral("script-") + tag + QStringLiteral(".txt"), dialogScript));
        env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), m_logFile);
        m_process.setProcessEnvironment(env);
        m_process.setStandardErrorFile(m_errFile);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        TestSupport::endWithThisProgram(m_process);
        m_process.start(QDir::isAbsolutePath(program) ? program
                                                      : TestSupport::binaryDir() + QStringLiteral("/") + program,
                        arguments);
        m_process.waitForStarted();
    }
    ~ProgramRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(TestSupport::kProgramCeilingMs); // a killed program ends at once
        }
    }

    QProcess &process() { return m_process; }
    QString errors() const { return QString::fromLocal8Bit(TestSupport::readFile(m_errFile)); }
    QString dialogLog() const { return QString::fromUtf8(TestSupport::readFile(m_logFile)); }
    // True once the program has ended, also when it ended before the call
    // (Qt's own wait answers false for a process already noticed as ended).
    bool finished(int ms = TestSupport::kProgramCeilingMs)
    {
        if (m_process.state() == QProcess::NotRunning)
            return true;
        return m_process.waitForFinished(ms) || m_process.state() == QProcess::NotRunning;
    }
    bool running()
    {
        // the process object notices an end through the event loop
        QCoreApplication::processEvents();
        return m_process.state() == QProcess::Running;
    }

private:
    QProcess m_process;
    QString m_errFile;
    QString m_logFile;
};

// Whether an editor runs and takes commands.
inline bool editorAnswers()
{
    return DdeClient::executeOnce(EditorLink::service(), EditorLink::windowTopic(), QStringLiteral("ping"), 1000)
           == DdeClient::Error::None;
}
