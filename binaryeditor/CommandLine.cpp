#include "binaryeditor/CommandLine.h"

#include "platform/NativeFileInfo.h"
#include "platform/NativeFileName.h"

#include <QFileInfo>

namespace Tarvik {

namespace {

// A relative path is taken from the current folder (a ".." after a symbolic
// link leads above the link's target, as the system reads it); without a
// current folder it stays relative.
QString absolute(const QString &path)
{
    if (!path.isEmpty() && QFileInfo(path).isRelative())
        return NativeFileName::absoluteName(path, NativeFileName::currentFolder());
    return path;
}

bool namesAFile(const QString &argument)
{
    return !argument.isEmpty() && NativeFileInfo(absolute(argument)).isFile();
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine line;
    line.empty = arguments.isEmpty();
    QStringList rest;
    for (const QString &argument : arguments) {
        if (argument.compare(QStringLiteral("/v"), Qt::CaseInsensitive) == 0)
            line.viewOnly = true;
        else if (argument.compare(QStringLiteral("/n"), Qt::CaseInsensitive) == 0)
            line.noRecent = true;
        else
            rest << argument;
    }
    // Each argument arrives as one name: one that names an existing file is
    // that file, blanks and quotes included.
    if (rest.size() == 1 && namesAFile(rest.first())) {
        line.path = absolute(rest.first());
        return line;
    }
    // A whole line in one text: a path handed over in double quotes loses
    // them, and blanks around it go unless the file's name has them.
    QString path = rest.join(QLatin1Char(' '));
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    if (!namesAFile(path))
        path = path.trimmed();
    line.path = absolute(path);
    return line;
}

} // namespace Tarvik
