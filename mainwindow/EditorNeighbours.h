#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// What the main window calls in the other parts of the editor while it
// starts, runs and shuts down. An entry left empty makes its call fail
// quietly: the step is skipped and the next runs.
struct EditorNeighbours {
    using Step = std::function<bool()>;

    // The main window's own steps (LoadToolBars, TTLoadPanels, SetMenuChecks,
    // SaveToolBars, TTSavePanels) run its own members while their entries are
    // empty; an entry set here runs instead.
    Step LoadToolBars;
    Step Inithtml;
    Step LoadPlugins;
    Step LoadScripts;
    Step LoadMenuScripts;
    Step RemoveEditorHotkeys;
    Step UnregisterAllLangs;
    Step LoadLanguages;
    Step TTLoadPanels;
    // Makes the menus follow the active document; empty: the documents' own routine.
    std::function<bool(bool enabled, int viewMode)> UpdateViewModeMenus;
    Step RecoverAutosaveFiles;
    Step SetMenuChecks;
    Step SaveToolBars;
    Step TTSavePanels;
    Step RegisterFileTypes;
    // At later starts: brings the desktop files of an earlier run up to date.
    Step RefreshDesktopFiles;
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

    // Menu items whose handlers belong to other parts of the editor, by the
    // item's control name (a top-level menu's own name for its opening);
    // `index` is the element of an indexed item, -1 otherwise. An item with
    // no entry does nothing.
    QHash<QString, std::function<bool(int index)>> MenuClick;
    // The library dialog: asks for a name and a folder of the library
    // (`selection` true for the selection's export); false when it failed.
    // An empty folder means the user cancelled.
    std::function<bool(bool selection, QString &name, QString &folder)> GetLibPath;
    // The Language Manager: its guidance for a file extension that has no
    // language or no run command (`frmLang.SetLanguage`), and the manager
    // shown modally. Empty: the window "frmLang" is asked by name.
    std::function<bool(const QString &extension)> SetLanguageGuidance;
    Step ShowLanguageManager;

    // The windows hosted in the three docking panels.
    std::function<QWidget *()> CreateWorkPane;
    std::function<QWidget *()> CreateLookupPane;
    std::function<QWidget *()> CreateOutputPane;
    // The welcome dialog "frmWelcomeMain", made when it is not loaded (it
    // unloads itself whenever it closes); null when there is none.
    std::function<QWidget *()> CreateWelcomeDialog;
};

// Runs one step; an empty step fails.
inline bool RunStep(const EditorNeighbours::Step &step)
{
    return step ? step() : false;
}
