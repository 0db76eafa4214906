#pragma once

class QAction;
class QMdiSubWindow;
class QString;

namespace Dalvex {

class frmLookup;
class frmOutput;

// What the main window's controllers need of the window beyond what it
// offers the documents (DocumentHost) and the panes (PaneHost): the active
// child, the panes it holds, its standard toolbar's buttons, its menu
// router and the elements of its indexed menu items. The main window implements it.
class MainWindowParts
{
public:
    virtual ~MainWindowParts() = default;

    // The active child window (a document, the browser, the picture viewer), or null.
    virtual QMdiSubWindow *activeChild() const = 0;
    // The panes while they are loaded; null once a pane is gone.
    virtual frmLookup *lookupToolbox() const = 0;
    virtual frmOutput *assistantPane() const = 0;
    // Shows the assistant pane's panel unless its View item says it shows.
    virtual void showAssistantPane() = 0;
    // One console command line, run in the assistant pane (frmMain.ExecCommand).
    virtual void ExecCommand(const QString &mCommand) = 0;
    // A button of the standard toolbar by its key, or null.
    virtual QAction *toolbarButton(const QString &key) const = 0;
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
