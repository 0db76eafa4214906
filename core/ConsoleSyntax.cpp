/*
 * Sorts one console line into a script or a shell command and builds the text to run. route tests
 * the line's leading characters as written, then expands file placeholders from the active file
 * name in the form the destination needs. Script lines get VBScript text, through scriptLiteral or
 * doubled quotes. Shell lines go through the shell expander and get an "@" for a batch file.
 */
#include "core/ConsoleSyntax.h"

#include "core/Placeholders.h"

#include <algorithm>
#include <functional>

namespace Dalvex {

namespace ConsoleSyntax {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString doubleQuotes(QString text)
{
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return text;
}

QString expandOnePass(const QString &fileName, const QString &text,
                      const std::function<QString(const QString &)> &escape)
{
    QList<FilePlaceholderValue> values = FilePlaceholderValues(fileName);
    if (values.isEmpty())
        return text;
    // Longest placeholder first, stably, so where one placeholder begins another (as $fname begins
    // $fnameext) the longer one wins at a given place.
    std::stable_sort(values.begin(), values.end(),
                     [](const auto &a, const auto &b) { return a.placeholder.size() > b.placeholder.size(); });
    QString out;
    out.reserve(text.size());
    for (qsizetype pos = 0; pos < text.size();) {
        const FilePlaceholderValue *hit = nullptr;
        // Matches are tried only where the text has a '$'; an entry whose placeholder doesn't
        // begin with '$' can never match.
        if (text.at(pos) == QLatin1Char('$')) {
            for (const FilePlaceholderValue &entry : values) {
                if (QStringView(text).mid(pos).startsWith(entry.placeholder)) {
                    hit = &entry;
                    break;
                }
            }
        }
        if (hit) {
            out += escape(hit->value);
            pos += hit->placeholder.size();
        } else {
            out += text.at(pos++);
        }
    }
    return out;
}

// The text after a prefix of `size` characters, trimmed.
QString restAfter(const QString &line, qsizetype size)
{
    return line.mid(size).trimmed();
}

} // namespace

const QStringList &placeholderNames()
{
    static const QStringList names{
        QStringLiteral("$fnameext"), QStringLiteral("$fname"),    QStringLiteral("$fpath"),
        QStringLiteral("$fext"),     QStringLiteral("$fdrive"),   QStringLiteral("$fdosnameext"),
        QStringLiteral("$fdosname"), QStringLiteral("$fdospath"), QStringLiteral("$fdosext")};
    return names;
}

QString expandPlain(const QString &fileName, const QString &text)
{
    return expandOnePass(fileName, text, [](const QString &value) { return value; });
}

QString expandForScript(const QString &fileName, const QString &text)
{
    return expandOnePass(fileName, text, doubleQuotes);
}

QString expandForShell(const QString &fileName, const QString &text)
{
    QList<FilePlaceholderValue> values = FilePlaceholderValues(fileName);
    if (values.isEmpty()) {
        // Nothing to put in: each placeholder goes to the shell as the
        // literal text it is, never as an empty variable.
        for (const QString &name : placeholderNames())
            values.append({name, name});
    }
    return ExpandPlaceholderValuesForShell(values, text);
}

// Example: a, a double quote, b and a line feed give "a""b" & Chr(10) & "", so a line break
// becomes a concatenated Chr call inside one literal.
QString scriptLiteral(const QString &text)
{
    QString literal = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            literal += QStringLiteral("\"\"");
        else if (c == QLatin1Char('\r'))
            literal += QStringLiteral("\" & Chr(13) & \"");
        else if (c == QLatin1Char('\n'))
            literal += QStringLiteral("\" & Chr(10) & \"");
        else
            literal += c;
    }
    return literal + QLatin1Char('"');
}

QString inlineScript(const QString &code)
{
    return QStringLiteral("Sub Main() ") + kCrLf + code + kCrLf + QStringLiteral("End Sub");
}

Route route(const QString &line, const QString &fileName)
{
    Route result;
    result.expanded = expandPlain(fileName, line);
    // The two-character prefixes are tested first: "::" and ":$" both start with ':', so the bare
    // ':' test must come last.
    if (line.startsWith(QLatin1String("::"))) {
        result.kind = Kind::Script;
        result.scriptCode = QStringLiteral("execmenucommand ")
                            + scriptLiteral(expandPlain(fileName, restAfter(line, 2)));
        return result;
    }
    if (line.startsWith(QLatin1String(":$"))) {
        result.kind = Kind::Script;
        result.scriptCode = QStringLiteral("execconsolescript ")
                            + scriptLiteral(expandPlain(fileName, restAfter(line, 2)));
        return result;
    }
    if (line.startsWith(QLatin1Char(':'))) {
        result.kind = Kind::Script;
        // Line breaks first, so no inserted value can make one.
        QString code = line.mid(1);
        code.replace(QStringLiteral("//"), kCrLf);
        result.scriptCode = expandForScript(fileName, code);
        return result;
    }
    result.kind = Kind::Shell;
    const QString shell = expandForShell(fileName, line);
    // An '@' already there is kept, not doubled; "cls" and "@CLS" both give a line that clears the
    // output.
    result.batchLine = shell.startsWith(QLatin1Char('@')) ? shell : QLatin1Char('@') + shell;
    result.clearsOutput = result.batchLine.toLower() == QLatin1String("@cls");
    return result;
}

} // namespace ConsoleSyntax

} // namespace Dalvex
