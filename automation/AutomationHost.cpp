/*
 * Keeps one process-wide AutomationHost in a RegisteredHost; these three functions read, set and
 * release it.
 */
#include "automation/AutomationHost.h"

#include "core/RegisteredHost.h"

namespace Dalvex {

namespace {

RegisteredHost<AutomationHost> g_host;

} // namespace

AutomationHost *automationHost()
{
    return g_host.get();
}

void setAutomationHost(AutomationHost *host)
{
    g_host.set(host);
}

void releaseAutomationHost(const AutomationHost *host)
{
    g_host.release(host);
}

} // namespace Dalvex
