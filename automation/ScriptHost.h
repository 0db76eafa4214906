#pragma once

namespace Dalvex {

class AutomationHost;
class IConnect;

// The object model instance that start-up creates last and the main
// window's unload lets go of. It is handed to no plug-in or script: each of
// those gets an IConnect of its own.
extern IConnect *ScriptHost;

// The instance works on the editor through `automation`.
bool CreateScriptHost(AutomationHost *automation);
bool ReleaseScriptHost();

} // namespace Dalvex
