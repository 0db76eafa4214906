#include "platform/CommandLine.h"

#include <QDir>

namespace CommandLine {

QString join(const QStringList &arguments)
{
    return arguments.join(QLatin1Char(' '));
}

QString withAbsoluteName(const QString &commandLine, const QString &currentFolder)
{
    QString bare = commandLine;
    bare.remove(QLatin1Char('"'));
    if (bare.isEmpty() || bare.startsWith(QLatin1Char('/')) || currentFolder.isEmpty())
        return commandLine;
    return QDir::cleanPath(currentFolder + QLatin1Char('/') + bare);
}

QString fromArguments(const QStringList &arguments)
{
    return withAbsoluteName(join(arguments), QDir::currentPath());
}

} // namespace CommandLine
