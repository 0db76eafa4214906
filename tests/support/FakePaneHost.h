#pragma once

#include "core/AppState.h"
#include "panes/IndexedMenuItem.h"
#include "panes/PaneHost.h"

#include <QString>

#include <functional>

using namespace Dalvex;

// The main window as the panes' own tests stand it in: each call goes to the
// entry the test set, and an entry left empty does what a main window without
// that part would do (nothing, no document, no area, no file opened, no menu
// items, no languages, no colour chosen). Its state starts with empty
// folders; a test sets the ones its pane reads.
class FakePaneHost : public PaneHost
{
public:
    std::function<PanelArea()> PanelAreaOf;
    std::function<QString()> ActiveDocumentFilename;
    std::function<bool(const QString &path)> OpenDocumentFile;
    std::function<void(const QString &fileType)> NewDocument;
    std::function<void(const QString &path)> InsertFile;
    std::function<void(const QString &command)> ExecM;
    std::function<void(const QString &text, bool ifBreak, bool ifPrompt)> PutStatus;
    std::function<bool(QWidget *control, const QString &path, int x, int y, int shift)> FileContextMenu;
    std::function<void(const QString &caption, const QString &script)> DoScript;
    std::function<void(const QString &action, QTreeWidgetItem *row)> TaskAction;
    std::function<void(const QString &action, QTreeWidgetItem *row)> NoteAction;
    std::function<int(int startColor)> ChooseColor;
    std::function<FolderFileTree *()> ProjectTree;
    std::function<ProjectFolderHost *()> ProjectFolder;
    // The main window's items the lookup toolbox fills, and the showing of
    // the "&Lookup Tabs" submenu.
    IndexedMenuItem *InsertMenuLookupItems = nullptr;
    IndexedMenuItem *LookupTabItems = nullptr;
    std::function<void(const QPoint &at)> PopupLookupTabsMenu;
    std::function<QStringList()> LanguageNames;

    mutable AppState State;

    AppState &appState() const override { return State; }

    PanelArea panelArea(const QString &) override { return PanelAreaOf ? PanelAreaOf() : std::nullopt; }
    QString activeDocumentFilename() override { return ActiveDocumentFilename ? ActiveDocumentFilename() : QString(); }
    FolderFileTree *projectTree() override { return ProjectTree ? ProjectTree() : nullptr; }
    ProjectFolderHost *projectFolderHost() override { return ProjectFolder ? ProjectFolder() : nullptr; }
    bool openLocalFile(const QString &path) override { return OpenDocumentFile && OpenDocumentFile(path); }
    void newDocument(const QString &fileType) override
    {
        if (NewDocument)
            NewDocument(fileType);
    }
    void insertFile(const QString &path) override
    {
        if (InsertFile)
            InsertFile(path);
    }
    QString runCommand(const QString &command) override
    {
        if (ExecM)
            ExecM(command);
        return QString();
    }
    void putStatus(const QString &text, bool ifBreak, bool ifPrompt) override
    {
        if (PutStatus)
            PutStatus(text, ifBreak, ifPrompt);
    }
    bool fileContextMenu(QWidget *control, const QString &path, int x, int y, int shift) override
    {
        return FileContextMenu && FileContextMenu(control, path, x, y, shift);
    }
    bool runScript(const QString &caption, const QString &script) override
    {
        if (DoScript)
            DoScript(caption, script);
        return bool(DoScript);
    }
    void taskAction(const QString &action, QTreeWidgetItem *row) override
    {
        if (TaskAction)
            TaskAction(action, row);
    }
    void noteAction(const QString &action, QTreeWidgetItem *row) override
    {
        if (NoteAction)
            NoteAction(action, row);
    }
    void insertText(const QString &) override {}
    void loadAssistantPlugs(frmOutput &) override {}
    IndexedMenuItem &insertMenuLookupItems() override
    {
        return InsertMenuLookupItems ? *InsertMenuLookupItems : m_noItems;
    }
    IndexedMenuItem &lookupTabItems() override { return LookupTabItems ? *LookupTabItems : m_noItems; }
    void popupLookupTabsMenu(const QPoint &at) override
    {
        if (PopupLookupTabsMenu)
            PopupLookupTabsMenu(at);
    }
    QStringList languageNames() override { return LanguageNames ? LanguageNames() : QStringList(); }
    bool autoLookupChecked() override { return false; }
    void autoLookupClicked() override {}
    void openHelp() override {}
    int chooseColor(int startColor) override { return ChooseColor ? ChooseColor(startColor) : -1; }

private:
    // An item without elements that makes none.
    class NoMenuItem : public IndexedMenuItem
    {
    public:
        QAction *element(int) const override { return nullptr; }
        QAction *load(int, const QString &) override { return nullptr; }
        bool unload(int) override { return false; }
    };
    NoMenuItem m_noItems;
};
