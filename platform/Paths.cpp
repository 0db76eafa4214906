#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Paths {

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

QString shippedFolder(const QString &besideName, const QString &installedPath)
{
    const QString beside = join({programDirectory(), besideName});
    if (QFileInfo(beside).isDir())
        return beside;
    return QDir::cleanPath(join({programDirectory(), QStringLiteral(".."), installedPath}));
}

QString shippedLibrary(const QString &programFolder, const QString &name)
{
    const QString beside = join({programFolder, name});
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(join({programFolder, QStringLiteral(".."), QStringLiteral("lib/dalvex"), name}));
}

} // namespace Paths
