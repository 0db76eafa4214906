#pragma once

#include <QString>
#include <QStringList>

// Opening files and addresses with their associated program, and starting
// programs. Programs always get an argument list, never a command string.
namespace ShellActions {

// Opens the file or address with the desktop's associated program
// (xdg-open with one argument) and waits for its verdict: its exit status,
// once it has handed the target over or failed to (at most 30 seconds, the
// windows still painting). Returns a value above 32 on success (also when the
// opener still runs after the wait) and
// 32 or less on failure: 2 for a missing file, 31 for no associated program
// or another refusal, 0 when the opener itself cannot be started.
int openWithAssociatedProgram(const QString &target);

// Starts a program detached, with its arguments; false when it cannot start.
bool startProgram(const QString &program, const QStringList &arguments,
                  const QString &workingDirectory = QString());

// The opener program (default "xdg-open"); tests put a stand-in here.
void setOpenTool(const QString &program);
QString openTool();

constexpr int kOpenSucceeded = 42;

} // namespace ShellActions
