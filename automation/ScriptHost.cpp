#include "automation/ScriptHost.h"

#include "automation/IConnect.h"

namespace Dalvex {

IConnect *ScriptHost = nullptr;

bool CreateScriptHost(AutomationHost *automation)
{
    delete ScriptHost;
    ScriptHost = new IConnect(automation);
    return true;
}

bool ReleaseScriptHost()
{
    delete ScriptHost;
    ScriptHost = nullptr;
    return true;
}

} // namespace Dalvex
