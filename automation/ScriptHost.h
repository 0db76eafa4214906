#pragma once

#include <memory>

namespace Dalvex {

class AutomationHost;
class IConnect;

// The object model instance that start-up creates last and the main
// window's unload lets go of. It is handed to no plug-in or script: each of
// those gets an IConnect of its own. The main window owns it.
class ScriptHost
{
public:
    ScriptHost();
    ~ScriptHost();
    ScriptHost(const ScriptHost &) = delete;
    ScriptHost &operator=(const ScriptHost &) = delete;

    // Makes the instance anew; it works on the editor through `automation`.
    bool create(AutomationHost *automation);
    // Lets go of the instance; a call after that finds none.
    bool release();
    // Null before the start-up made it and after the unload let go of it.
    IConnect *instance() const { return m_instance.get(); }

private:
    std::unique_ptr<IConnect> m_instance;
};

} // namespace Dalvex
