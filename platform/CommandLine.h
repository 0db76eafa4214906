#pragma once

#include <QString>
#include <QStringList>

// What the editor and the launcher make of their arguments.
//
// On this system every argument is already one file name: `fileNames` keeps
// each exactly as given (quotes and blanks are part of a name) and only makes
// a relative name absolute, so the receiver, which runs elsewhere, finds the
// same file.
//
// The older form, a whole command line in one text (as a hand-off over the
// conversation still carries it), is `fromArguments`: the arguments joined
// by single blanks, never split again.
namespace CommandLine {

// The program's arguments (argv[1] on) as the system gave them: each one's
// bytes kept, also where they are not UTF-8 (QCoreApplication::arguments()
// turns such bytes into U+FFFD, which names no file). Taken after the
// application object has removed its own options.
QStringList arguments(int argc, char **argv);

// One argument as a file name: a relative name joined to `currentFolder`
// (its "." and ".." resolved); an absolute or empty name unchanged.
QString absoluteName(const QString &name, const QString &currentFolder);

// Every non-empty argument, one file name each, in their order.
QStringList fileNames(const QStringList &arguments, const QString &currentFolder);
// Against the process's current folder.
QStringList fileNames(const QStringList &arguments);

QString join(const QStringList &arguments);

// A command line that names a file relative to the sender's folder becomes
// the absolute name. Double quotes are dropped in that case, since the
// receiver drops them anyway. Empty text, and text that is already absolute
// (which includes the switch "/nointro"), stays exactly as it is.
QString withAbsoluteName(const QString &commandLine, const QString &currentFolder);

// Both of the above, against the process's current folder.
QString fromArguments(const QStringList &arguments);

} // namespace CommandLine
