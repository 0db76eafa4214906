#pragma once

#include <sys/types.h>

class QProcess;

namespace TestSupport {

// Makes the program `process` starts next end with this test program,
// however the test program ends (a crash, a kill, a sanitizer's stop): a
// server left behind would hold the test runner's output open.
void endWithThisProgram(QProcess &process);

// The same, and the program runs as the user and group given (as root, to
// start it as an ordinary user), with no supplementary groups.
void endWithThisProgram(QProcess &process, uid_t user, gid_t group);

} // namespace TestSupport
