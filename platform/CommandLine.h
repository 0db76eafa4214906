#pragma once

#include <QString>
#include <QStringList>

// The command line that the editor and the launcher hand on: the program's
// arguments joined by single blanks, one text, never split again.
namespace CommandLine {

QString join(const QStringList &arguments);

// A command line that names a file relative to the sender's folder becomes
// the absolute name, so the receiver (which runs elsewhere) finds the same
// file. Double quotes are dropped in that case, since the receiver drops
// them anyway. Empty text, and text that is already absolute (which includes
// the switch "/nointro"), stays exactly as it is.
QString withAbsoluteName(const QString &commandLine, const QString &currentFolder);

// Both of the above, against the process's current folder.
QString fromArguments(const QStringList &arguments);

} // namespace CommandLine
