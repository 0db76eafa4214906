#pragma once

#include "core/GuardedHost.h"

#include <QDialog>

class FolderFileTree;

namespace Dalvex {

class ProjectFolderHost;

// "Load Project Directory": the user picks a folder in a folder tree and it
// becomes the workdesk's project folder.
class frmLoad : public QDialog
{
    Q_OBJECT
public:
    // The workdesk (null: none) whose project tree the dialog starts at and
    // roots at the chosen folder.
    explicit frmLoad(ProjectFolderHost *workdesk, QWidget *parent = nullptr);
    ~frmLoad() override;

    FolderFileTree *fftMain() const { return m_tree; }

    void cmdNew_Click();
    // Each step that fails is skipped and the next runs.
    void cmdLoad_Click();
    void cmdCancel_Click();

    // Makes the folder the project folder: the file dialogs start in it, the
    // workdesk's project tree is rooted at it with its files, it is stored as
    // "Workdir"/"Path" and becomes the current folder. A failing step is
    // skipped.
    // Without a workdesk the tree's step is skipped.
    static void UseProjectFolder(ProjectFolderHost *workdesk, const QString &selected);

private:
    // The folder the tree opens at: the workdesk's project folder, else the
    // stored one.
    QString startFolder() const;

    // A workdesk closed while the dialog stands counts as none.
    GuardedHost<ProjectFolderHost> m_workdesk;
    FolderFileTree *m_tree;
};

} // namespace Dalvex
