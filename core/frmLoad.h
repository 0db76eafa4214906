#pragma once

#include <QDialog>

class FolderFileTree;

namespace Dalvex {

// "Load Project Directory": the user picks a folder in a folder tree and it
// becomes the workdesk's project folder.
class frmLoad : public QDialog
{
    Q_OBJECT
public:
    explicit frmLoad(QWidget *parent = nullptr);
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
    static void UseProjectFolder(const QString &selected);

private:
    // The folder the tree opens at: the workdesk's project folder, else the
    // stored one.
    static QString startFolder();

    FolderFileTree *m_tree;
};

} // namespace Dalvex
