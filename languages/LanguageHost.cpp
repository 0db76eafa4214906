/*
 * Keeps the single LanguageHost the editor hands over and passes it out through these get, set and
 * release functions.
 */
#include "languages/LanguageHost.h"

#include "core/RegisteredHost.h"

namespace Dalvex {

namespace {

RegisteredHost<LanguageHost> g_host;

} // namespace

LanguageHost *languageHost()
{
    return g_host.get();
}

void setLanguageHost(LanguageHost *host)
{
    g_host.set(host);
}

void releaseLanguageHost(const LanguageHost *host)
{
    g_host.release(host);
}

} // namespace Dalvex
