#pragma once

class QString;

// What a program leaves behind when it ends by a fatal signal (a crash): one
// line on the error output and the same line appended to a log file, naming
// the signal and where the person's unsaved work was kept. The program then
// ends by the same signal, so the system sees the crash as before (and the
// autosaved copies stay for the next start to offer).
namespace CrashTrace {

// Installs the handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT.
// `program` names the program in the line; `logFile` is appended to (made
// with mode 0600 when missing); `recovery` tells where unsaved work was kept.
// With DALVEX_CRASH_BACKTRACE=1 in the environment (the tests set it), gdb,
// where installed, writes the crashed program's backtrace to the error output
// before it ends.
void install(const QString &program, const QString &logFile, const QString &recovery);

// Whether the unsaved work is kept where `recovery` says (at first: yes).
// While it is not, the line names no copy. Safe to call at any time.
void setRecoveryKept(bool kept);

// The line for a signal, as the handler writes it (without the time).
QString lineFor(int signalNumber);

} // namespace CrashTrace
