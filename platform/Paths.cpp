/*
 * Builds paths with "/" and finds the shipped folders and libraries. Each lookup prefers a copy
 * beside the running program and otherwise falls back to the install layout, found relative to the
 * program's folder.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Paths {

// Empty parts are skipped and the first part keeps its leading "/"; for example {"/usr/", "/lib",
// "x/"} gives "/usr/" then "/usr/lib" then "/usr/lib/x/".
QString join(std::initializer_list<QString> parts)
{
    QString out;
    for (const QString &part : parts) {
        if (part.isEmpty())
            continue;
        if (out.isEmpty()) {
            out = part;
            continue;
        }
        QString piece = part;
        while (piece.startsWith(QLatin1Char('/')))
            piece.remove(0, 1);
        if (!out.endsWith(QLatin1Char('/')))
            out += QLatin1Char('/');
        out += piece;
    }
    return out;
}

QString programDirectory()
{
    return QCoreApplication::applicationDirPath();
}

// The build tells these (from its install folders); the defaults are the
// Debian layout below /usr/local.
#ifndef SUITE_INSTALLED_DATA
#define SUITE_INSTALLED_DATA "../share/dalvex"
#endif
#ifndef SUITE_INSTALLED_LIBRARIES
#define SUITE_INSTALLED_LIBRARIES "../lib/dalvex"
#endif

QString installedDataFolder()
{
    // cleanPath folds the "..": with the program in /usr/local/bin,
    // "/usr/local/bin/../share/dalvex" becomes "/usr/local/share/dalvex".
    return QDir::cleanPath(join({programDirectory(), QStringLiteral(SUITE_INSTALLED_DATA)}));
}

QString installedLibraryFolder()
{
    return QDir::cleanPath(join({programDirectory(), QStringLiteral(SUITE_INSTALLED_LIBRARIES)}));
}

QString shippedFolder(const QString &besideName, const QString &installedFolder)
{
    const QString beside = join({programDirectory(), besideName});
    // Only a folder counts; a plain file of that name leads to the installed folder.
    if (QFileInfo(beside).isDir())
        return beside;
    return installedFolder;
}

QString shippedLibrary(const QString &programFolder, const QString &name)
{
    const QString beside = join({programFolder, name});
    if (QFileInfo::exists(beside))
        return beside;
    // The fallback is found from the given programFolder, not the running program's folder.
    return QDir::cleanPath(join({programFolder, QStringLiteral(SUITE_INSTALLED_LIBRARIES), name}));
}

} // namespace Paths
