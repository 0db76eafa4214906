/*
 * Turns the program's arguments into file names. arguments decodes argv and rewrites local file
 * addresses, fileNames and absoluteName anchor relative names to the current folder, and
 * fromArguments joins everything into one command line. When the current folder cannot be read,
 * relative names stay relative, and folderUnknown and its message helpers report them.
 */
#include "platform/CommandLine.h"

#include "platform/NativeFileName.h"

#include <QDir>
#include <QRegularExpression>

namespace CommandLine {

QString absoluteName(const QString &name, const QString &currentFolder)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name) || currentFolder.isEmpty())
        return name;
    return NativeFileName::absoluteName(name, currentFolder);
}

bool folderUnknown(const QString &name)
{
    // A whole command line in one text is read without its double quotes.
    QString bare = name;
    bare.remove(QLatin1Char('"'));
    // For example, a quoted a.txt reads as a.txt, which is relative, so the result is true only
    // while currentFolderProblem gives a reason.
    return !bare.isEmpty() && !bare.startsWith(QLatin1Char('/')) && !currentFolderProblem().isEmpty();
}

QString folderUnknownReason(const QString &why)
{
    return QStringLiteral("The current folder cannot be read: ") + why;
}

QString folderUnknownLine(const QString &name, const QString &why)
{
    return QStringLiteral("Unable to open the file ") + NativeFileName::displayed(name) + QStringLiteral(". ")
           + folderUnknownReason(why);
}

QString currentFolderProblem()
{
    QString why;
    if (!NativeFileName::currentFolder(&why).isEmpty())
        return QString();
    // NativeFileName::currentFolder returns an empty name on failure and can leave why empty,
    // hence the fallback text.
    return why.isEmpty() ? QStringLiteral("Unknown error") : why;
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

std::optional<QString> localFileName(const QString &argument)
{
    static const QLatin1String scheme("file:");
    if (!argument.startsWith(scheme, Qt::CaseInsensitive))
        return std::nullopt;
    QString rest = argument.mid(scheme.size());
    if (rest.startsWith(QLatin1String("//"))) {
        // The host: none, or this machine by the name every machine has.
        const qsizetype pathStart = rest.indexOf(QLatin1Char('/'), 2);
        const QString host = rest.mid(2, pathStart < 0 ? -1 : pathStart - 2);
        if (pathStart < 0 || !(host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0))
            return std::nullopt;
        rest = rest.mid(pathStart);
    }
    if (!rest.startsWith(QLatin1Char('/')))
        return std::nullopt;
    // A query or a fragment is no part of the file's name (a "?" or "#" in
    // a name is written %3F or %23).
    const qsizetype end = rest.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (end >= 0)
        rest.truncate(end);
    // The escapes are decoded on the name's bytes from NativeFileName::encode, so an escape such
    // as %20, or one that is not UTF-8, stands for one byte; NativeFileName::decode then turns the
    // bytes back into text.
    return NativeFileName::decode(QByteArray::fromPercentEncoding(NativeFileName::encode(rest)));
}

QStringList arguments(int argc, char **argv)
{
    QStringList list;
    // Index 0, the program's name, is skipped.
    for (int i = 1; i < argc; ++i) {
        const QString argument = NativeFileName::decode(QByteArrayView(argv[i]));
        list << localFileName(argument).value_or(argument);
    }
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
    return NativeFileName::absoluteName(bare, currentFolder);
}

QString fromArguments(const QStringList &arguments)
{
    return withAbsoluteName(join(arguments), NativeFileName::currentFolder());
}

} // namespace CommandLine
