#pragma once

class QMainWindow;
class QMdiArea;
class QTabBar;
class DockingPanelManager;

namespace Dalvex {

class PaneHost;
class WindowSettingsTarget;
class frmLookup;
class frmOutput;
class frmWork;

// What the main window's controllers reach of the window itself. Every part
// is asked for when it is needed, so a controller may be made before the
// window has built its frame; the panes are null while they are not loaded.
class MainWindowParts
{
public:
    // The frame: the owner of the controllers' dialogs, with its status bar.
    virtual QMainWindow &frame() = 0;
    // The area the document windows live in.
    virtual QMdiArea *documentArea() = 0;
    // The strip of window tabs above the document area.
    virtual QTabBar *fileTabStrip() = 0;
    // Set while a document window's tab is being added: the tab strip's
    // next selection brings no window forward.
    virtual int &windowFlag() = 0;
    virtual WindowSettingsTarget &viewSettingsTarget() = 0;
    // Lays the frame out again after one of its bars was shown or hidden.
    virtual void relayout() = 0;
    // The docking panels; null before they are made.
    virtual DockingPanelManager *panelManager() const = 0;
    virtual frmWork *workdesk() const = 0;
    virtual frmLookup *lookupToolbox() const = 0;
    virtual frmOutput *assistantPane() const = 0;
    // What the panes and the dialogs made for them reach of the editor.
    virtual PaneHost &paneHost() = 0;

protected:
    ~MainWindowParts() = default;
};

} // namespace Dalvex
