#pragma once
// Runs a script file through the built script runner (vbsrun), as the script
// host would, in a folder of the test: optionally with a limit on the size of
// the files it writes (a full disk, as a person without root can make one:
// writes past the limit fail with EFBIG) and on its stack.
#include "support/ChildProcesses.h"
#include "support/TestSupport.h"

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>

struct ScriptRunLimits {
    std::optional<rlim_t> fileSize; // bytes
    std::optional<rlim_t> stack;    // bytes
};

struct ScriptRun {
    bool ended = false; // within the ceiling
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    QString output;     // standard output, then standard error
    qint64 peakKiB = 0; // the most memory it held, as far as seen while it ran
};

// The high-water mark of a running process's memory (0 when unknown).
inline qint64 peakMemoryKiB(qint64 processId)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

inline ScriptRun runWithVbsrun(const QString &scriptFile, const QString &workFolder,
                               const ScriptRunLimits &limits = {})
{
    QProcess runner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    runner.setProcessEnvironment(env);
    runner.setWorkingDirectory(workFolder);
    TestSupport::endWithThisProgram(runner);
    const std::function<void()> before = runner.childProcessModifier();
    runner.setChildProcessModifier([before, limits] {
        // Only calls that are safe after a fork.
        if (before)
            before();
        if (limits.fileSize) {
            ::signal(SIGXFSZ, SIG_IGN); // kept across exec: the write fails instead
            const rlimit size = {*limits.fileSize, *limits.fileSize};
            ::setrlimit(RLIMIT_FSIZE, &size);
        }
        if (limits.stack) {
            const rlimit stack = {*limits.stack, *limits.stack};
            ::setrlimit(RLIMIT_STACK, &stack);
        }
    });
    const mode_t oldMask = ::umask(022);
    runner.start(TestSupport::binaryDir() + QStringLiteral("/vbsrun"), {scriptFile});
    const bool started = runner.waitForStarted(TestSupport::kProgramCeilingMs);
    ::umask(oldMask);
    ScriptRun run;
    if (!started)
        return run;
    // Waits for the end (its signal, under a ceiling), reading the memory
    // the script holds meanwhile.
    constexpr int kCeilingMs = TestSupport::kProgramCeilingMs * TestSupport::kSlowBuildFactor;
    constexpr int kMemorySampleMs = 100;
    QEventLoop loop;
    QObject::connect(&runner, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, &loop,
                     [&] { run.peakKiB = std::max(run.peakKiB, peakMemoryKiB(runner.processId())); });
    sample.start(kMemorySampleMs);
    QTimer::singleShot(kCeilingMs, &loop, &QEventLoop::quit);
    if (runner.state() != QProcess::NotRunning)
        loop.exec();
    sample.stop();
    run.ended = runner.state() == QProcess::NotRunning;
    if (!run.ended) {
        runner.kill();
        runner.waitForFinished(TestSupport::kProgramCeilingMs);
    }
    run.exitStatus = runner.exitStatus();
    run.exitCode = runner.exitCode();
    run.output = QString::fromUtf8(runner.readAllStandardOutput() + runner.readAllStandardError()).trimmed();
    return run;
}
