#include "documents/DocumentHost.h"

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
