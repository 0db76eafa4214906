#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class FolderFileTree;
class QPoint;
class QTreeWidgetItem;
class QWidget;

namespace Dalvex {

class AppState;
class IndexedMenuItem;
class ProjectFolderHost;
class frmOutput;

// What the panes (the assistant pane, the workdesk, the All Files explorer,
// the lookup toolbox) and the welcome dialog ask of the main window that
// hosts them. The main window implements it and hands itself to each pane
// and dialog it makes.
class PaneHost
{
public:
    // The usable area of a docking panel in twips: client left, client top,
    // width allowance, height allowance; nullopt when the panel cannot tell.
    using PanelArea = std::optional<std::array<int, 4>>;

    virtual ~PaneHost() = default;

    // The state of the editor's start: the program's folders among others.
    virtual AppState &appState() const = 0;
    // The area of the panel by its key ("outpanel", "workpanel", "lookpanel").
    virtual PanelArea panelArea(const QString &panel) = 0;
    // The full file name of the active document ("" when none).
    virtual QString activeDocumentFilename() = 0;
    // The workdesk's project tree; null while there is none.
    virtual FolderFileTree *projectTree() = 0;
    // The workdesk as the project folder dialog reaches it; null while there
    // is none.
    virtual ProjectFolderHost *projectFolderHost() = 0;
    // Opens a local file as a plain document; false when it did not open
    // (the open routine told the user why).
    virtual bool openLocalFile(const QString &path) = 0;
    // A new untitled document of the file type (an extension without dot),
    // from its template; none without a document area.
    virtual void newDocument(const QString &fileType) = 0;
    // The file's text at the caret of the active document.
    virtual void insertFile(const QString &path) = 0;
    // The text at the caret of the active document; nothing without one.
    virtual void insertText(const QString &text) = 0;
    // Runs a command of the main window by its text: "" or its error text.
    virtual QString runCommand(const QString &command) = 0;
    // One line in the assistant pane's output box: a prompt line gets
    // "-> " in front, ifBreak an empty line before it.
    virtual void putStatus(const QString &text, bool ifBreak, bool ifPrompt) = 0;
    // The file context menu for `path` at x, y (twips of the control); true
    // when a command was carried out, so the caller refreshes its view.
    virtual bool fileContextMenu(QWidget *control, const QString &path, int x, int y, int shift) = 0;
    // Runs a script on a new script host.
    virtual bool runScript(const QString &caption, const QString &script) = 0;
    // The task and note editors: the action word ("new", "edit", "check")
    // and the list row it is about (null for "new").
    virtual void taskAction(const QString &action, QTreeWidgetItem *row) = 0;
    virtual void noteAction(const QString &action, QTreeWidgetItem *row) = 0;
    // The assistant plug-ins, each on a page of the pane.
    virtual void loadAssistantPlugs(frmOutput &pane) = 0;

    // The main window's items that the lookup toolbox fills: the lookup
    // items at the end of the Insert menu (its text blocks for HTML) and the
    // items of the View menu's "&Lookup Tabs" submenu (one per tab); and that
    // submenu popped up at a point of the screen.
    virtual IndexedMenuItem &insertMenuLookupItems() = 0;
    virtual IndexedMenuItem &lookupTabItems() = 0;
    virtual void popupLookupTabsMenu(const QPoint &at) = 0;
    // The captions of the Language menu's items, item 0 ("Normal Text") left
    // out and a separator as "-".
    virtual QStringList languageNames() = 0;
    // The check mark of "Auto Change &Lookup", and a click on that item.
    virtual bool autoLookupChecked() = 0;
    virtual void autoLookupClicked() = 0;
    // Opens the compiled help file as the Help menu does.
    virtual void openHelp() = 0;
    // The colour chooser: given a start colour number, the chosen one, or -1
    // when the user cancelled.
    virtual int chooseColor(int startColor) = 0;
};

} // namespace Dalvex
