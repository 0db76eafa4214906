#include "platform/CommandLine.h"

#include "platform/NativeFileName.h"

#include <QDir>

namespace CommandLine {

QString absoluteName(const QString &name, const QString &currentFolder)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name) || currentFolder.isEmpty())
        return name;
    return QDir::cleanPath(currentFolder + QLatin1Char('/') + name);
}

QStringList fileNames(const QStringList &arguments, const QString &currentFolder)
{
    QStringList names;
    for (const QString &argument : arguments) {
        if (!argument.isEmpty())
            names << absoluteName(argument, currentFolder);
    }
    return names;
}

QStringList arguments(int argc, char **argv)
{
    QStringList list;
    for (int i = 1; i < argc; ++i)
        list << NativeFileName::decode(QByteArrayView(argv[i]));
    return list;
}

QStringList fileNames(const QStringList &arguments)
{
    return fileNames(arguments, NativeFileName::currentFolder());
}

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
    return withAbsoluteName(join(arguments), NativeFileName::currentFolder());
}

} // namespace CommandLine
