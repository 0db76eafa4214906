/*
 * Builds the preview address of a saved document: a base read from web.inf in its folder plus the
 * percent-encoded file name, or the file's own address when that base is empty.
 */
#include "webdesign/PreviewAddress.h"

#include "core/TextFiles.h"
#include "platform/NativeFileName.h"

namespace Dalvex {

QString PreviewBaseAddress(const QString &documentPath)
{
    QString base = ReadTextFile(GetPathHead(documentPath, QStringLiteral("/")) + QStringLiteral("/web.inf"));
    // Line breaks are dropped wherever they occur.
    base.remove(QLatin1Char('\r'));
    base.remove(QLatin1Char('\n'));
    return base.trimmed();
}

QUrl PreviewAddress(const QString &documentPath)
{
    const QString base = PreviewBaseAddress(documentPath);
    if (base.isEmpty())
        return NativeFileName::fileUrl(documentPath);
    // The name's own bytes, which need not be UTF-8.
    const QString name = GetPathTail(documentPath, QStringLiteral("/"));
    return QUrl::fromUserInput(base + QLatin1Char('/')
                               + QString::fromLatin1(NativeFileName::encode(name).toPercentEncoding()));
}

} // namespace Dalvex
