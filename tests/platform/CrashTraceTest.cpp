// A program that crashes while a lock that copying a process takes is held
// (a crash inside the allocator, with a corrupted heap) still writes its
// line and the debugger's backtrace, and ends by the signal instead of
// waiting for ever.
#include "TestSupport.h"

#include "platform/CrashTrace.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pthread_mutex_t g_heldByTheCrash;

// A fork handler that needs the lock the crashed thread holds, as the
// allocator's does.
void waitForTheHeldLock()
{
    pthread_mutex_lock(&g_heldByTheCrash);
}

[[noreturn]] void crashHoldingTheLock(const QString &log, const QString &output)
{
    const int fd = ::open(QFile::encodeName(output).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0)
        ::_exit(90);
    ::setenv("DALVEX_CRASH_BACKTRACE", "1", 1);
    CrashTrace::install(QStringLiteral("Probe"), log, QString());
    pthread_mutexattr_t kind;
    pthread_mutexattr_init(&kind);
    pthread_mutexattr_settype(&kind, PTHREAD_MUTEX_NORMAL);
    pthread_mutex_init(&g_heldByTheCrash, &kind);
    pthread_atfork(waitForTheHeldLock, nullptr, nullptr);
    pthread_mutex_lock(&g_heldByTheCrash);
    ::raise(SIGSEGV);
    ::_exit(91);
}

TEST(CrashTrace, ACrashWhileTheLocksOfACopyAreHeldStillEndsByItsSignalWithItsBacktrace)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty()) << "gdb is not installed";
    const QString log = TestSupport::path(QStringLiteral("crash.log"));
    const QString output = TestSupport::path(QStringLiteral("crash-output.txt"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        crashHoldingTheLock(log, output);

    int status = 0;
    const bool ended = TestSupport::waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; },
                                              TestSupport::kProgramCeilingMs);
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ended) << "the crashed program never ended; it wrote:\n" << TestSupport::readFile(output).toStdString();
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const QByteArray written = TestSupport::readFile(output);
    EXPECT_TRUE(written.contains("Probe ended unexpectedly (SIGSEGV")) << written.toStdString();
    // The debugger's backtrace names the function that crashed.
    EXPECT_TRUE(written.contains("crashHoldingTheLock")) << written.toStdString();
    EXPECT_TRUE(TestSupport::readFile(log).contains("Probe ended unexpectedly (SIGSEGV"));
}

} // namespace
