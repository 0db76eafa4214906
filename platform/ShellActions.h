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

// What a started program's standard input and outputs are: the editor's own,
// or the null device.
enum class Streams { Inherited, Discarded };

// Starts a program detached, with its arguments, in a session of its own;
// false when it cannot start. A name without a slash is looked up in PATH.
// The program is started without a copy of the editor's memory: a copy (a
// fork) would leave every page of an open big file to be copied on its next
// write, so that the next key moving the file's text would fault on each of
// them. The program's end is collected by a thread that waits for it.
bool startProgram(const QString &program, const QStringList &arguments, const QString &workingDirectory = QString(),
                  qint64 *processId = nullptr, Streams streams = Streams::Inherited);

// The opener program (default "xdg-open"); tests put a stand-in here.
void setOpenTool(const QString &program);
QString openTool();

constexpr int kOpenSucceeded = 42;

} // namespace ShellActions
