#pragma once

class QString;

namespace Dalvex {

// What the object model needs of the editor that no window offers by name:
// the document layer's open routine and the assistant pane's output line. A
// main window that offers the member by name is asked first. The editor
// implements it once and registers it when it creates the script host;
// without one (the object model on its own) the calls fail quietly.
class AutomationHost
{
public:
    virtual ~AutomationHost() = default;

    // Opens a file as a plain local document; false when nothing opened.
    virtual bool openDocumentFile(const QString &fileName) = 0;
    // frmMain.PutStatus: one line in the assistant pane's output box.
    virtual void putStatus(const QString &text, bool ifBreak, bool ifPrompt) = 0;
};

// The registered host; null before the editor registers one.
AutomationHost *automationHost();
// Registers the host; a later registration replaces it.
void setAutomationHost(AutomationHost *host);
// Unregisters the host when it is still the registered one.
void releaseAutomationHost(const AutomationHost *host);

} // namespace Dalvex
