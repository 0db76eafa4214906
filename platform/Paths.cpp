#include "platform/Paths.h"

#include <QCoreApplication>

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

} // namespace Paths
