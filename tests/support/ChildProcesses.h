#pragma once

class QProcess;

namespace TestSupport {

// Makes the program `process` starts next end with this test program,
// however the test program ends (a crash, a kill, a sanitizer's stop): a
// server left behind would hold the test runner's output open.
void endWithThisProgram(QProcess &process);

} // namespace TestSupport
