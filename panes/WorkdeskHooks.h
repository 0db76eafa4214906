#pragma once

#include <QString>

#include <array>
#include <functional>
#include <optional>

class QWidget;
class FolderFileTree;

// What the workdesk asks of the rest of the editor. An entry left empty makes
// its call fail quietly.
struct WorkdeskHooks {
    // Opens a file of the project tree as a plain local document.
    std::function<bool(const QString &path)> OpenDocumentFile;
    // frmMain.InsertFile: the file's text at the caret of the active document.
    std::function<void(const QString &path)> InsertFile;
    // frmMain.ExecM with a toolbar key as stored.
    std::function<void(const QString &command)> ExecM;
    // frmMain.FileContextMenu for a node of a tree (key = its full path),
    // x and y in twips of the tree; true when a command was carried out.
    std::function<bool(FolderFileTree *tree, const QString &key, int x, int y, int shift)> FileContextMenu;
    // frmScript.DoScript(caption, script) on a new script host.
    std::function<void(const QString &caption, const QString &script)> DoScript;
    // The usable area of the panel "workpanel": client left, client top,
    // width allowance, height allowance, in twips; nullopt when it cannot tell.
    std::function<std::optional<std::array<int, 4>>()> PanelArea;
    // The All Files page's explorer (folder tree over a file list), made on
    // the pane; null: the page stays empty.
    std::function<QWidget *(QWidget *parent)> CreateFileExplorer;
};
