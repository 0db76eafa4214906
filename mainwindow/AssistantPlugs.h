#pragma once

#include <QVariant>

namespace Dalvex {

class AutomationHost;
class frmOutput;

// The assistant plug-ins: the entries of the "Assistants/*.ini" lists become
// controls on the assistant pane, each with a tab of its own after "Recent"
// and a connector (working on the editor through `automation`) handed to
// its PlugMain. Runs once, in the pane's load.
namespace AssistantPlugs {

QVariant LoadAssistantPlugs(frmOutput &pane, AutomationHost *automation);

} // namespace AssistantPlugs

} // namespace Dalvex
