#pragma once

#include <QString>
#include <QStringList>

namespace Dalvex {

// The console command syntax of the assistant pane. A line (trimmed) is
//   "::name"   a menu command, run as  execmenucommand "name"
//   ":$file"   a console script, run as  execconsolescript "file"
//   ":code"    an inline script, "//" standing for a line break
//   other      a shell command, written "@"-prefixed into a batch file
// tested in that order without regard to letter case. The route is taken
// from the line as written, before any file placeholder is expanded, so no
// file name can change what kind of command a line is; each placeholder
// value is then made safe for where the line goes: shell-quoted in shell
// lines, with every double quote doubled in script lines, plain for the
// editor's own change of folder.
namespace ConsoleSyntax {

enum class Kind { Script, Shell };

struct Route {
    Kind kind = Kind::Shell;
    QString scriptCode;        // Script: the body of Sub Main
    QString batchLine;         // Shell: the "@"-prefixed line for the batch file
    QString expanded;          // the line with its placeholders expanded plainly
    bool clearsOutput = false; // Shell: the line is "@cls"
};

// The nine file placeholders, in their replacement order.
const QStringList &placeholderNames();

// One pass from left to right, the longest placeholder first at each place;
// `escape` is applied to every inserted value, and an inserted value is never
// looked at again. Without a file (an untitled document, a missing file)
// the text comes back as it stands.
QString expandPlain(const QString &fileName, const QString &text);
QString expandForScript(const QString &fileName, const QString &text);
// Shell form; a placeholder that cannot be expanded reaches the shell as
// its own literal text.
QString expandForShell(const QString &fileName, const QString &text);

// The routing of one trimmed line with the active document's file name.
Route route(const QString &line, const QString &fileName);

// "Sub Main() ", CR LF, the code, CR LF, "End Sub".
QString inlineScript(const QString &code);

// A VBScript string literal holding the text exactly.
QString scriptLiteral(const QString &text);

} // namespace ConsoleSyntax

} // namespace Dalvex
