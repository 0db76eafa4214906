#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// What the main window calls in the other parts of the editor while it
// starts, runs and shuts down. A part that is not there yet leaves its entry
// empty and the call fails quietly: the step is skipped and the next runs.
struct EditorNeighbours {
    using Step = std::function<bool()>;

    Step LoadToolBars;
    Step Inithtml;
    Step LoadPlugins;
    Step LoadScripts;
    Step LoadMenuScripts;
    Step RemoveEditorHotkeys;
    Step UnregisterAllLangs;
    Step LoadLanguages;
    Step TTLoadPanels;
    std::function<bool(bool designView, int documentIndex)> UpdateViewModeMenus;
    Step RecoverAutosaveFiles;
    Step SetMenuChecks;
    Step SaveToolBars;
    Step TTSavePanels;
    Step RegisterFileTypes;
    Step ReleaseScriptHost;
    // Asks about changed documents and closes every document window; false
    // when the user cancelled.
    std::function<bool()> CloseAllWindows;
    // Opens a file as a document (the DDE "op:" command and the command line).
    std::function<bool(const QString &fileName)> OpenDocumentFile;
    // One line in the assistant pane's output box.
    std::function<bool(const QString &text, bool ifBreak, bool ifPrompt)> PutStatus;
    // The console options dialog, shown modally; false when there is none.
    Step ShowConsoleOptions;
    // The template editor's source view shows white space.
    std::function<bool(bool shown)> SetTemplateEditorWhitespace;

    // The windows hosted in the three docking panels.
    std::function<QWidget *()> CreateWorkPane;
    std::function<QWidget *()> CreateLookupPane;
    std::function<QWidget *()> CreateOutputPane;
};

// Runs one step; an empty step fails.
inline bool RunStep(const EditorNeighbours::Step &step)
{
    return step ? step() : false;
}
