#pragma once

#include <span>

namespace Dalvex {

// How a click on a menu item (or the opening of a top-level menu) reaches
// its feature.
enum class MenuRoute {
    None,       // nothing happens (a separator, a submenu, an empty handler)
    Command,    // the dispatcher runs the registered command of id `target`,
                // whatever the caption says; without a target it runs no
                // command and only does what it does for every command
    Other,      // the main window's handler of that item name (frmMain::otherMenuHandler)
    Toolbars,   // View > Toolbars: shows and hides a band
    WindowList, // the list of open child windows
};

enum MenuState : unsigned {
    MenuChecked = 1,
    MenuHidden = 2,
    MenuDisabled = 4,
    MenuCheckable = 8,
    MenuSubmenu = 16,
};

// One row of the menu tree: its parent menu (null for a menu of the bar),
// control name, element index (-1 when it is no element of an indexed item),
// caption ("-" a separator), shortcut, state at start and route.
struct MenuEntry {
    const char *parent;
    const char *name;
    int index;
    const char *caption;
    const char *shortcut;
    unsigned state;
    MenuRoute route;
    const char *target;

    bool isMenu() const { return parent == nullptr || (state & MenuSubmenu) != 0; }
    bool isSeparator() const;
};

// The whole menu bar, in display order.
std::span<const MenuEntry> MenuTable();
// The row of that control name (and element), or null.
const MenuEntry *FindMenuEntry(const char *name, int index = -1);

} // namespace Dalvex
