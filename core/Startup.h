#pragma once

#include <QString>
#include <QStringList>

namespace Dalvex {

class StartupServices;

// The name a command line opens: every double quote removed, nothing else
// changed. (The program made a relative name absolute before it got here.)
QString FileNameFromCommandLine(const QString &commandLine);

enum class StartOutcome {
    Running,   // this copy is the editor; its windows live on
    HandedOff, // another copy runs; this one is done
    Failed,    // start-up failed and was reported
};

// The editor's entry: one copy per user desktop; a second copy hands its
// command line to the first and ends.
StartOutcome Main(const QString &commandLine, StartupServices &services);

// Writes the run information, then shows the "Critical Error" message and
// ends the program.
void ReportStartupError(const QString &description, long number, StartupServices &services);

// The message of a second copy started without a command line.
extern const QString kAlreadyRunningMessage;

} // namespace Dalvex
