#pragma once

#include <QString>

#include <array>
#include <functional>
#include <optional>

class frmOutput;

// What the assistant pane asks of the rest of the editor. Each entry that is
// not there yet (a part still to come) makes its call fail quietly.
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
    // The recent-files list's SetIcons (drops vanished files, sets icons).
    std::function<bool(frmOutput &pane, int index)> SetIcons;
    // The task list's column-click sort (column counted from 0).
    std::function<bool(frmOutput &pane, int column)> SortTasks;
    // The assistant plug-in loader.
    std::function<bool(frmOutput &pane)> LoadAssistantPlugs;
};
