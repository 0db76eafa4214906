#pragma once

#include <QString>

#include <array>
#include <functional>
#include <optional>

class frmOutput;
class QTreeWidgetItem;

// What the assistant pane asks of the rest of the editor. An entry left empty
// makes its call fail quietly.
struct AssistantHooks {
    // The full file name of the main window's active document ("" when none).
    std::function<QString()> ActiveDocumentFilename;
    // frmScript.DoScript(caption, script) on a new script host.
    std::function<bool(const QString &caption, const QString &script)> DoScript;
    // frmMain.PutStatus(text, IfBreak, IfPrompt).
    std::function<void(const QString &text, bool ifBreak, bool ifPrompt)> PutStatus;
    // The usable area of the pane's panel "outpanel": client left, client
    // top, width allowance, height allowance, in twips; nullopt when the
    // panel cannot tell.
    std::function<std::optional<std::array<int, 4>>()> PanelArea;
    // The editor's open routine for a local file (the recent-files list);
    // false when the file did not open.
    std::function<bool(const QString &path)> OpenDocumentFile;
    // frmTask.DoAction and frmNotes.DoAction: the action word ("new", "edit",
    // "check") and the list row it is about (null for "new").
    std::function<void(const QString &action, QTreeWidgetItem *row)> TaskAction;
    std::function<void(const QString &action, QTreeWidgetItem *row)> NoteAction;
    // The assistant plug-in loader.
    std::function<bool(frmOutput &pane)> LoadAssistantPlugs;
};
