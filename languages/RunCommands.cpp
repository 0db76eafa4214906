/*
 * Builds the Run menu's language items from a definition file's commands and answers the small
 * questions around them: turning an item's Tag back into console lines, which extension to offer
 * guidance for, and where a project's compile batch lies. RunMenuItems falls back to the guidance
 * item whenever no command is found, so the menu is never empty.
 */
#include "languages/RunCommands.h"

#include "languages/LanguageFile.h"

#include <QDir>
#include <QFileInfo>

namespace Dalvex {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QList<RunMenuItem> RunMenuItems(const QString &definitionFile)
{
    QList<RunMenuItem> items;
    // An empty path skips reading, so it falls through to the guidance item below.
    if (!definitionFile.isEmpty()) {
        for (const LanguageCommand &command : ReadRunCommands(definitionFile))
            items.append({command.menuName, command.lines});
    }
    // The guidance item with Tag "s" stands in for both an empty path and a file that gave no
    // command.
    if (items.isEmpty())
        items.append({kGuidanceCaption, kGuidanceTag});
    return items;
}

QStringList RunCommandLines(const QString &tag)
{
    QStringList lines;
    // Only CR LF splits the Tag, so a lone LF stays inside a line; "a\r\n \r\nb" gives the pieces
    // "a", " " and "b", and the result is ["a", "b"].
    for (const QString &piece : tag.split(kCrLf)) {
        if (!piece.trimmed().isEmpty())
            lines.append(piece);
    }
    return lines;
}

QString GuidanceExtension(const QString &fileName)
{
    // lastIndexOf gives -1 when there is no '/', and -1 + 1 keeps the whole string; only '/'
    // counts as a folder separator here. "src/main.cpp" gives "main.cpp", then "cpp".
    const QString name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

QString FindCompileBatch(const QString &projectFolder)
{
    const QDir folder(projectFolder);
    const QString exact = folder.filePath(QStringLiteral("compile.bat"));
    // The exact name is tried first, so on a case-sensitive file system it wins over other casings
    // of the name.
    if (QFileInfo(exact).isFile())
        return exact;
    // Sorted by name ignoring case, so of several casings the first in that order is returned;
    // hidden files are listed too.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        if (name.compare(QLatin1String("compile.bat"), Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    }
    return QString();
}

QString CompileBatchHelpText()
{
    const QStringList lines = {
        QStringLiteral("This menu command will help you to compile your project using a custom batch file"),
        QString(),
        QStringLiteral("To use this command.."),
        QString(),
        QStringLiteral("       1) You should load a project to the Work Desk"),
        QStringLiteral("       2) Create a batch file named Compile.bat in the root folder of your project"),
        QStringLiteral("       3) Write commands in Compile.bat to compile your project"),
        QStringLiteral("       4) Choose this command to execute the batch file"),
    };
    // The text ends with CR LF after its last line as well.
    return lines.join(kCrLf) + kCrLf;
}

} // namespace Dalvex
