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
    Failed,    // start-up, or a second copy's hand-off, failed and was reported
};

// The editor's entry: one copy per user desktop; a second copy hands its
// command line to the first and ends. Here the whole command line is one
// text, handed over as it is and opened as one name without its quotes.
StartOutcome Main(const QString &commandLine, StartupServices &services);

// The entry with the program's arguments: each one file name, handed over
// and opened exactly as given, in their order (the program made relative
// names absolute; empty arguments name nothing). "/nointro" as the only
// argument is the switch.
StartOutcome Main(const QStringList &fileNames, StartupServices &services);

// Writes the run information, then shows the "Critical Error" message and
// ends the program.
void ReportStartupError(const QString &description, long number, StartupServices &services);

// The message of a second copy started without a command line.
extern const QString kAlreadyRunningMessage;

} // namespace Dalvex
