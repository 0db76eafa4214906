#include "webdesign/PreviewAddress.h"

#include "core/TextFiles.h"

namespace Dalvex {

QString PreviewBaseAddress(const QString &documentPath)
{
    QString base = ReadTextFile(GetPathHead(documentPath, QStringLiteral("/")) + QStringLiteral("/web.inf"));
    base.remove(QLatin1Char('\r'));
    base.remove(QLatin1Char('\n'));
    return base.trimmed();
}

QUrl PreviewAddress(const QString &documentPath)
{
    const QString base = PreviewBaseAddress(documentPath);
    if (base.isEmpty())
        return QUrl::fromLocalFile(documentPath);
    const QString name = GetPathTail(documentPath, QStringLiteral("/"));
    return QUrl::fromUserInput(base + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(name)));
}

} // namespace Dalvex
