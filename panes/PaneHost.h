#pragma once

#include <QString>

#include <array>
#include <optional>

class QTreeWidgetItem;
class QWidget;

namespace Dalvex {

class frmOutput;

// What the panes (the assistant pane, the workdesk, the All Files explorer)
// ask of the main window that hosts them. The main window implements it and
// hands itself to each pane it makes.
class PaneHost
{
public:
    // The usable area of a docking panel in twips: client left, client top,
    // width allowance, height allowance; nullopt when the panel cannot tell.
    using PanelArea = std::optional<std::array<int, 4>>;

    virtual ~PaneHost() = default;

    // The area of the panel by its key ("outpanel", "workpanel").
    virtual PanelArea panelArea(const QString &panel) = 0;
    // The full file name of the active document ("" when none).
    virtual QString activeDocumentFilename() = 0;
    // Opens a local file as a plain document; false when it did not open
    // (the open routine told the user why).
    virtual bool openLocalFile(const QString &path) = 0;
    // The file's text at the caret of the active document.
    virtual void insertFile(const QString &path) = 0;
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
};

} // namespace Dalvex
