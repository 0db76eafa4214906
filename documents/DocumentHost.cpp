#include "documents/DocumentHost.h"

#include <QString>

namespace Dalvex {

namespace {
DocumentHost *g_host = nullptr;
}

DocumentHost *documentHost()
{
    return g_host;
}

void setDocumentHost(DocumentHost *host)
{
    g_host = host;
}

DocumentTable *HostDocumentTable()
{
    return g_host ? &g_host->documentTable() : nullptr;
}

QString LanguageForExtension(const QString &extension)
{
    return g_host ? g_host->languageForExtension(extension) : QString();
}

QString SaveDialogFilter()
{
    return g_host ? g_host->saveDialogFilter() : QStringLiteral("Text Document|*.txt");
}

} // namespace Dalvex
