/*
 * Keeps the single registered ProjectFolderHost in a file-local RegisteredHost. A release clears
 * the slot only when the same host asks, so a replaced host leaving does not unregister its
 * successor.
 */
#include "core/ProjectFolderHost.h"

#include "core/RegisteredHost.h"

namespace {

RegisteredHost<ProjectFolderHost> g_host;

} // namespace

ProjectFolderHost *projectFolderHost()
{
    return g_host.get();
}

void setProjectFolderHost(ProjectFolderHost *host)
{
    g_host.set(host);
}

void releaseProjectFolderHost(const ProjectFolderHost *host)
{
    g_host.release(host);
}
