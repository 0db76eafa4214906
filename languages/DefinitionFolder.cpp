/*
 * Helpers for the language folder: they list its definition files, check a language name, find
 * files matching a name in any letter case, compare two paths and set line ends to CR LF.
 */
#include "languages/DefinitionFolder.h"

#include "languages/LanguageLoader.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace Dalvex {

QStringList DefinitionFileNames(const QString &folder)
{
    QStringList names;
    // The loader's own list (plain visible files, in its order), narrowed to ".qel2".
    for (const QString &name : LanguageFileNames(folder)) {
        if (name.endsWith(QLatin1String(".qel2"), Qt::CaseInsensitive) && !name.startsWith(QLatin1Char('.')))
            names.append(name);
    }
    return names;
}

bool IsUsableLanguageName(const QString &name)
{
    if (name.startsWith(QLatin1Char('.')))
        return false;
    // These characters are refused, as are control characters; a name that begins with a dot is
    // refused before this check.
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : name) {
        if (refused.contains(c) || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QStringList DefinitionFilesNamed(const QString &folder, const QString &fileName)
{
    QStringList paths;
    if (folder.isEmpty())
        return paths;
    const QDir dir(folder);
    // Hidden and system files are listed too, so a matching file is found whatever its attributes.
    // More than one path can come back when the file system tells letter case apart.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            paths.append(Paths::join({folder, name}));
    }
    return paths;
}

bool IsSameFile(const QString &first, const QString &second)
{
    // canonicalFilePath is empty for a path that does not exist, so two missing paths never count
    // as the same file.
    const QString a = QFileInfo(first).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(second).canonicalFilePath();
}

QString WithCrLfLineEnds(const QString &text)
{
    QString result = text;
    // The order of steps matters. "a\r\nb\rc" first becomes "a\nb\rc", then "a\nb\nc", then
    // "a\r\nb\r\nc". Turning LF into CR LF first would leave a doubled CR where CR LF was written.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    result.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return result;
}

} // namespace Dalvex
