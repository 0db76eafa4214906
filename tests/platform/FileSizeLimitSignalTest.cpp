// Under a limit on file sizes (RLIMIT_FSIZE), a program that called
// FileSizeLimitSignal::keepRunningPastIt sees a write past the limit fail with
// EFBIG and runs on; a program it starts begins with the system's default
// (a write past the limit ends it), and one started with the signal ignored
// keeps it ignored. Each case runs in a child process of its own.
#include "TestSupport.h"

#include "platform/FileSizeLimitSignal.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr rlim_t kLimit = 4096;

// How a child that ran `deed` under the limit ended: its exit code (the
// errno of its second write, 0 when both were written whole), or minus the
// signal that ended it. Only calls that are safe after a fork are made in it.
int runUnderLimit(bool ignoredAtStart, bool startsAnother, const QByteArray &file)
{
    char *const headArguments[] = {const_cast<char *>("head"), const_cast<char *>("-c"), const_cast<char *>("8192"),
                                   const_cast<char *>("/dev/zero"), nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, ignoredAtStart ? SIG_IGN : SIG_DFL);
        FileSizeLimitSignal::keepRunningPastIt();
        struct rlimit limit {};
        limit.rlim_cur = kLimit;
        limit.rlim_max = kLimit;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(100);
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            ::_exit(101);
        if (startsAnother) {
            // A program it starts writes past the limit to its output.
            ::dup2(fd, STDOUT_FILENO);
            ::execv("/usr/bin/head", headArguments);
            ::_exit(102);
        }
        static char block[kLimit];
        if (::write(fd, block, sizeof block) != ssize_t(sizeof block))
            ::_exit(103);
        const ssize_t past = ::write(fd, block, 1);
        ::_exit(past < 0 ? errno : 0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return 1000;
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

} // namespace

TEST(FileSizeLimitSignal, AWritePastTheLimitFailsAndTheProgramRunsOnButWhatItStartsBeginsAsUsual)
{
    const struct {
        const char *what;
        bool ignoredAtStart;
        bool startsAnother;
        int end;
    } cases[] = {
        {"the program's own write", false, false, EFBIG},
        {"started with the signal ignored", true, false, EFBIG},
        {"a program it starts", false, true, -SIGXFSZ},
        // (head says it could not write, and ends with 1.)
        {"a program it starts, the signal ignored from the start", true, true, 1},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray file = QFile::encodeName(TestSupport::path(QStringLiteral("limited-%1").arg(++n)));
        EXPECT_EQ(runUnderLimit(c.ignoredAtStart, c.startsAnother, file), c.end);
        QFile written(QFile::decodeName(file));
        EXPECT_EQ(written.size(), qint64(kLimit));
    }
}
