#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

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

// The arguments the toolkit's application object is made with: the program's
// name alone. The command line belongs to the program: the toolkit would
// take some of its arguments as its own options ("-style", "-platform",
// "-geometry" and the names after them) and drop them, or end the program
// on them. Kept for as long as the application object lives:
//
//     CommandLine::ToolkitArguments toolkit(argv);
//     QApplication app(toolkit.argc(), toolkit.argv());
//     ... CommandLine::arguments(argc, argv): every argument, untouched
class ToolkitArguments
{
public:
    explicit ToolkitArguments(char **argv) : m_argv{argv[0], nullptr} {}
    ToolkitArguments(const ToolkitArguments &) = delete;
    ToolkitArguments &operator=(const ToolkitArguments &) = delete;

    int &argc() { return m_argc; }
    char **argv() { return m_argv.data(); }

private:
    int m_argc = 1;
    std::array<char *, 2> m_argv;
};

// The program's arguments (argv[1] on) as the system gave them: each one's
// bytes kept, also where they are not UTF-8 (QCoreApplication::arguments()
// turns such bytes into U+FFFD, which names no file). A local file address
// ("file:///folder/a%20b.txt", as a desktop may hand over) becomes the name
// of its file (LocalFileName).
QStringList arguments(int argc, char **argv);

// The file a local file address names ("file:" and an absolute path, with
// "//" and an empty host or "localhost" before it), its %-escapes decoded
// to the name's bytes; nothing for any other text (a relative name, an
// address of another host or scheme).
std::optional<QString> localFileName(const QString &argument);

// One argument as a file name: a relative name joined to `currentFolder`,
// its "." and ".." then taken out as the system reads them (a ".." after a
// symbolic link leads above the link's target: NativeFileName::withoutDots);
// an absolute or empty name unchanged. Without a folder (the current folder
// was removed) a relative name stays relative: see folderUnknown.
QString absoluteName(const QString &name, const QString &currentFolder);

// Whether a name from `fileNames` (or a whole command line from
// `fromArguments`, read without its double quotes) is relative while the
// current folder, the one it is named from, cannot be known (it was
// removed). No other program may look for it in a folder of its own: it is
// told (folderUnknownLine) and not handed over.
bool folderUnknown(const QString &name);
// The line that tells such a name was not opened, as the editor's own
// "Unable to open the file" lines do; `why` is the system's word on the
// current folder (currentFolderProblem). The reason alone, for the editor's
// open routine, is folderUnknownReason.
QString folderUnknownLine(const QString &name, const QString &why);
QString folderUnknownReason(const QString &why);
// Why the process's current folder cannot be known ("" while it can).
QString currentFolderProblem();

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
