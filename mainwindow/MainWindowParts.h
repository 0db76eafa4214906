#pragma once

class QAction;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QString;
class QTabBar;
class DockingPanelManager;

namespace Dalvex {

class AppState;
class DocumentHost;
class DocumentTable;
class FtpHost;
class LanguageHost;
class PaneHost;
class WindowSettingsTarget;
class frmLookup;
class frmOutput;
class frmWork;

// What the main window's controllers reach of the window itself beyond what
// it offers the documents (DocumentHost) and the panes (PaneHost). Every part
// is asked for when it is needed, so a controller may be made before the
// window has built its frame; the panes are null while they are not loaded.
// The main window implements it.
class MainWindowParts
{
public:
    virtual ~MainWindowParts() = default;

    // The frame: the owner of the controllers' dialogs, with its status bar.
    virtual QMainWindow &frame() = 0;
    // The area the document windows live in.
    virtual QMdiArea *documentArea() = 0;
    // The active child window (a document, the browser, the picture viewer), or null.
    virtual QMdiSubWindow *activeChild() const = 0;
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
    // Shows the assistant pane's panel unless its View item says it shows.
    virtual void showAssistantPane() = 0;
    // One console command line, run in the assistant pane (frmMain.ExecCommand).
    virtual void ExecCommand(const QString &mCommand) = 0;
    // What the panes and the dialogs made for them reach of the editor.
    virtual PaneHost &paneHost() = 0;
    // The state of the editor's start: the program's folders among others.
    virtual AppState &appState() const = 0;
    // The table of the document windows the window holds.
    virtual DocumentTable &documentTable() = 0;
    // What the window offers the documents it makes and the steps that open,
    // save and close them; null when the window offers none.
    virtual DocumentHost *documentWindowHost() = 0;
    // The editor's FTP and language services; null until installed.
    virtual FtpHost *installedFtpHost() const = 0;
    virtual LanguageHost *installedLanguageHost() const = 0;
    // A button of the standard toolbar by its key, or null.
    virtual QAction *toolbarButton(const QString &key) const = 0;
    // A menu item or menu by its name; null when the window has none.
    virtual QAction *menuItem(const QString &name) = 0;
    virtual QMenu *menu(const QString &name) = 0;
    // Runs the handler of a menu item by the item's route.
    virtual void menuItemClicked(QAction *item) = 0;
    // The element `name`(index) of an indexed menu item, or null; a new
    // element after the last one (null when it exists or the item is not
    // indexed); the removal of a run-time element.
    virtual QAction *menuElement(const QString &name, int index) const = 0;
    virtual QAction *loadMenuItem(const QString &name, int index, const QString &caption) = 0;
    virtual bool unloadMenuItem(const QString &name, int index) = 0;
};

} // namespace Dalvex
