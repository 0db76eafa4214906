#include "platform/CrashTrace.h"

#include <QByteArray>
#include <QStandardPaths>
#include <QString>

#include <array>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace CrashTrace {

namespace {

constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handler needs is made before a crash: it may only use calls
// that are safe inside a signal handler (write, open, clone, exec, wait).
struct Prepared {
    int signalNumber = 0;
    QByteArray line;        // naming where the unsaved work is kept
    QByteArray lineWithout; // naming no copy
};
std::array<Prepared, kFatalSignals.size()> g_lines;
QByteArray g_logFile;
QByteArray g_gdb;
QByteArray g_pidText;
QString g_program;
QString g_recovery;
volatile sig_atomic_t g_handling = 0;
volatile sig_atomic_t g_recoveryKept = 1;

const char *signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "a fatal signal";
    }
}

void writeAll(int fd, const char *text, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= size_t(written);
    }
}

// The time as seconds since 1970, written without the C library's formatting.
void writeTime(int fd)
{
    char digits[24];
    size_t at = sizeof digits;
    unsigned long long seconds = static_cast<unsigned long long>(::time(nullptr));
    do {
        digits[--at] = char('0' + seconds % 10);
        seconds /= 10;
    } while (seconds > 0 && at > 0);
    writeAll(fd, digits + at, sizeof digits - at);
    writeAll(fd, " ", 1);
}

// A copy of this process made by the system alone. The C library's fork()
// first runs its fork handlers, which take the allocator's locks: after a
// crash inside the allocator (a corrupted heap) the crashed thread holds one
// and the handler would wait for it for ever. The copy only execs.
pid_t copyOfThisProcess()
{
    return pid_t(::syscall(SYS_clone, SIGCHLD, nullptr, nullptr, nullptr, nullptr));
}

void runDebugger()
{
    if (g_gdb.isEmpty())
        return;
    const pid_t child = copyOfThisProcess();
    if (child == 0) {
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        const char *arguments[] = {g_gdb.constData(),        "-nx",  "-batch", "-p", g_pidText.constData(), "-ex",
                                   "thread apply all bt 30", nullptr};
        ::execv(g_gdb.constData(), const_cast<char *const *>(arguments));
        ::_exit(127);
    }
    if (child < 0)
        return;
    // The debugger may attach to this process even where only parents may.
    ::prctl(PR_SET_PTRACER, child, 0, 0, 0);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
}

void onFatalSignal(int signalNumber)
{
    if (!g_handling) {
        g_handling = 1;
        const QByteArray *line = nullptr;
        for (const Prepared &prepared : g_lines)
            if (prepared.signalNumber == signalNumber)
                line = g_recoveryKept ? &prepared.line : &prepared.lineWithout;
        if (line) {
            writeAll(STDERR_FILENO, line->constData(), size_t(line->size()));
            if (!g_logFile.isEmpty()) {
                const int fd = ::open(g_logFile.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                                      0600);
                if (fd >= 0) {
                    writeTime(fd);
                    writeAll(fd, line->constData(), size_t(line->size()));
                    ::close(fd);
                }
            }
        }
        runDebugger();
    }
    // Ends as the signal would have ended the program.
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

} // namespace

namespace {

QString lineWith(int signalNumber, const QString &recovery)
{
    const QString line = QStringLiteral("%1 ended unexpectedly (%2, %3).")
                             .arg(g_program, QString::fromLatin1(signalName(signalNumber)),
                                  QString::fromLocal8Bit(::strsignal(signalNumber)).toLower());
    return (recovery.isEmpty() ? line : line + QLatin1Char(' ') + recovery) + QLatin1Char('\n');
}

} // namespace

void setRecoveryKept(bool kept)
{
    g_recoveryKept = kept ? 1 : 0;
}

QString lineFor(int signalNumber)
{
    return lineWith(signalNumber, g_recoveryKept ? g_recovery : QString());
}

void install(const QString &program, const QString &logFile, const QString &recovery)
{
    g_program = program;
    g_recovery = recovery;
    g_logFile = logFile.toLocal8Bit();
    for (size_t i = 0; i < kFatalSignals.size(); ++i)
        g_lines[i] = {kFatalSignals[i], lineWith(kFatalSignals[i], recovery).toLocal8Bit(),
                      lineWith(kFatalSignals[i], QString()).toLocal8Bit()};
    g_pidText = QByteArray::number(qint64(::getpid()));
    if (qEnvironmentVariable("DALVEX_CRASH_BACKTRACE") == QLatin1String("1"))
        g_gdb = QStandardPaths::findExecutable(QStringLiteral("gdb")).toLocal8Bit();

    // The handler runs on a stack of its own, so a crash from a stack that
    // ran over is reported too.
    static char alternateStack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kFatalSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

} // namespace CrashTrace
