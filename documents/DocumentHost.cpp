/*
 * Free functions that forward to a DocumentHost, each returning a fixed fallback when the host
 * pointer is null.
 */
#include "documents/DocumentHost.h"

#include <QString>

namespace Dalvex {

DocumentTable *HostDocumentTable(DocumentHost *host)
{
    return host ? &host->documentTable() : nullptr;
}

QString LanguageForExtension(DocumentHost *host, const QString &extension)
{
    return host ? host->languageForExtension(extension) : QString();
}

QString SaveDialogFilter(DocumentHost *host)
{
    return host ? host->saveDialogFilter() : QStringLiteral("Text Document|*.txt");
}

} // namespace Dalvex
