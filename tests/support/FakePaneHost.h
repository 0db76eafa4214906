#pragma once

#include "panes/PaneHost.h"

#include <QString>

#include <functional>

using namespace Dalvex;

// The main window as the panes' own tests stand it in: each call goes to the
// entry the test set, and an entry left empty does what a main window without
// that part would do (nothing, no document, no area, no file opened).
class FakePaneHost : public PaneHost
{
public:
    std::function<PanelArea()> PanelAreaOf;
    std::function<QString()> ActiveDocumentFilename;
    std::function<bool(const QString &path)> OpenDocumentFile;
    std::function<void(const QString &path)> InsertFile;
    std::function<void(const QString &command)> ExecM;
    std::function<void(const QString &text, bool ifBreak, bool ifPrompt)> PutStatus;
    std::function<bool(QWidget *control, const QString &path, int x, int y, int shift)> FileContextMenu;
    std::function<void(const QString &caption, const QString &script)> DoScript;
    std::function<void(const QString &action, QTreeWidgetItem *row)> TaskAction;
    std::function<void(const QString &action, QTreeWidgetItem *row)> NoteAction;

    PanelArea panelArea(const QString &) override { return PanelAreaOf ? PanelAreaOf() : std::nullopt; }
    QString activeDocumentFilename() override { return ActiveDocumentFilename ? ActiveDocumentFilename() : QString(); }
    bool openLocalFile(const QString &path) override { return OpenDocumentFile && OpenDocumentFile(path); }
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
    void loadAssistantPlugs(frmOutput &) override {}
};
