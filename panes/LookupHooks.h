#pragma once

#include <QString>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QMenu;

namespace Dalvex {

// What the lookup toolbox asks of the rest of the editor. Each entry that is
// not there makes its call fail quietly.
struct LookupHooks {
    // The main window's indexed menu items: element `index` of the item
    // `name`, a new element after the last one, and its removal.
    std::function<QAction *(const QString &name, int index)> MenuElement;
    std::function<QAction *(const QString &name, int index, const QString &caption)> LoadMenuItem;
    std::function<bool(const QString &name, int index)> UnloadMenuItem;
    // A submenu of the main window by its item's name ("mnuLookuptabs").
    std::function<QMenu *(const QString &name)> Menu;
    // The captions of the Language menu's items, item 0 ("Normal Text") left out.
    std::function<QStringList()> LanguageNames;
    // InsertTextAtCaret for the active document; nothing without one.
    std::function<void(const QString &text)> InsertText;
    // frmScript.DoScript(caption, script) on a new script host.
    std::function<void(const QString &caption, const QString &script)> DoScript;
    // frmMain.ExecM with a toolbar key.
    std::function<void(const QString &command)> ExecM;
    // Whether "Auto Change &Lookup" carries its check mark.
    std::function<bool()> AutoLookupChecked;
    // frmMain.mnuAutoLookup_Click.
    std::function<void()> AutoLookupClick;
    // The usable area of the panel "lookpanel" in twips; nullopt when it cannot tell.
    std::function<std::optional<std::array<int, 4>>()> PanelArea;
};

} // namespace Dalvex
