#pragma once

#include "automation/AutomationHost.h"

namespace Dalvex {

class frmDoc;
class frmMain;

// The editor's side of the object model: what IConnect does to the main
// window, its workdesk and its active document, done through their own
// members. While the main window is not loaded (before its load, after its
// unload) every member but the output line and the document layer's open
// routine does nothing and answers its empty result.
class EditorAutomation : public AutomationHost
{
public:
    explicit EditorAutomation(frmMain &main);

    QWidget *mainWindow() override;
    std::optional<QString> runMenuCommand(const QString &name) override;
    bool runConsoleLine(const QString &line) override;
    void showInBrowser(const QString &address) override;
    bool openDocumentFile(const QString &fileName) override;
    void putStatus(const QString &text, bool ifBreak, bool ifPrompt) override;

    FolderFileTree *projectTree() override;
    void refreshProject() override;

    bool hasActiveDocument() override;
    int activeViewMode() override;
    QString activeFileName() override;
    QObject *activeSourceView() override;
    QObject *activeDesignView() override;
    std::optional<QVariant> runEditorCommand(int command, const QVariant &data) override;
    std::optional<QVariant> runDesignCommand(int command, int option) override;
    void insertText(const QString &text) override;
    QString activeText() override;
    void setActiveText(const QString &text) override;
    void showDesignView() override;

private:
    frmMain *loadedMain() const;
    frmDoc *activeDocument() const;

    frmMain &m_main;
};

} // namespace Dalvex
