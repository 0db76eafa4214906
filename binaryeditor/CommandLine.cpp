#include "binaryeditor/CommandLine.h"

#include <QDir>
#include <QFileInfo>

namespace Tarvik {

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
    QString path = rest.join(QLatin1Char(' '));
    // A path handed over in double quotes (as the editor passes it) loses them.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    path = path.trimmed();
    if (!path.isEmpty() && QFileInfo(path).isRelative())
        path = QDir::current().absoluteFilePath(path);
    line.path = path;
    return line;
}

} // namespace Tarvik
