#include "automation/ScriptHost.h"

#include "automation/IConnect.h"

namespace Dalvex {

ScriptHost::ScriptHost() = default;

ScriptHost::~ScriptHost() = default;

bool ScriptHost::create(AutomationHost *automation)
{
    // The old instance goes before the new one is made, as a new start made it.
    m_instance.reset();
    m_instance = std::make_unique<IConnect>(automation);
    return true;
}

bool ScriptHost::release()
{
    m_instance.reset();
    return true;
}

} // namespace Dalvex
