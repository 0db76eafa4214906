/*
 * Holds the whole menu tree as one constant array of rows, each row naming its parent menu, so the
 * tree is stored flat. A row with a null parent is a menu of the bar, and a row flagged
 * MenuSubmenu is a parent that other rows name. MenuTable hands out the rows in table order,
 * FindMenuEntry looks one up by control name and element index, and isSeparator picks out the "-"
 * rows. The array has static storage in an anonymous namespace and is never written, so every span
 * and pointer handed out stays valid for the whole run and no calls need a set order.
 */
#include "mainwindow/MenuTable.h"

#include <array>
#include <cstring>

namespace Dalvex {

namespace {

using R = MenuRoute;
// The start state of an item shown with its check mark: MenuChecked | MenuCheckable is 1 | 8 = 9.
// Lookup Toolbox, Show Workdesk, Window Tabs, Status Bar and Auto Change Lookup use it alone.
// Button Labels adds MenuHidden for 1 | 8 | 2 = 11. Rows with MenuCheckable alone start unchecked,
// such as Assistant Pane, White Spaces, the "tb" and "FormatSub" elements and Lock Element.
constexpr unsigned kCheckedItem = MenuChecked | MenuCheckable;

// clang-format off
const MenuEntry kMenus[] = {
    // File
    {nullptr, "File", -1, "&File", "", 0, R::None, nullptr},
    {"File", "mnuNew", -1, "&New Document", "Ctrl+N", 0, R::Command, "new_document"},
    {"File", "mnuOpen", -1, "&Open Document", "Ctrl+O", 0, R::Command, "open_document"},
    {"File", "mnuReopen", -1, "&Re-Open Document", "", 0, R::Other, nullptr},
    {"File", "mnuCloseDocument", -1, "&Close Document", "", 0, R::Command, "close_document"},
    {"File", "mnuFNBelow", -1, "-", "", 0, R::None, nullptr},
    {"File", "mnuNewProject", -1, "&New Project", "", 0, R::Command, "new_project"},
    {"File", "Web", -1, "Open Project &Folder", "", 0, R::Command, "open_project_folder"},
    {"File", "cproj", -1, "&Close Project Folder", "", 0, R::Command, "close_project_folder"},
    {"File", "bar", -1, "-", "", 0, R::None, nullptr},
    {"File", "mnuRecent", -1, "&Open Recent", "", 0, R::Other, nullptr},
    {"File", "bar30", -1, "-", "", 0, R::None, nullptr},
    {"File", "openftp", -1, "Open From &FTP", "Ctrl+T", 0, R::Command, "open_from_ftp"},
    {"File", "saveto", -1, "Save &To FTP", "", 0, R::Command, "save_to_ftp"},
    {"File", "bar0", -1, "-", "", 0, R::None, nullptr},
    {"File", "save", -1, "&Save Document", "Ctrl+S", 0, R::Command, "save_document"},
    {"File", "saveas", -1, "Save Document &As", "", 0, R::Command, "save_document_as"},
    {"File", "saveall", -1, "Save A&ll", "", 0, R::Command, "save_all"},
    {"File", "bar1", -1, "-", "", 0, R::None, nullptr},
    {"File", "Printnow", -1, "&Print", "Ctrl+P", 0, R::Command, "print"},
    {"File", "printsetup", -1, "Printer Se&tup", "", 0, R::Command, "printer_setup"},
    {"File", "b3", -1, "-", "", 0, R::None, nullptr},
    {"File", "mnuRefreshLib", -1, "Refresh &Library Folder", "", 0, R::Command, "refresh_library_folder"},
    {"File", "mnuRefreshlook", -1, "R&efresh Lookup Folder", "", 0, R::Other, nullptr},
    {"File", "bar2", -1, "-", "", 0, R::None, nullptr},
    {"File", "properties", -1, "&Active Document Properties", "", 0, R::Command, "active_document_properties"},
    {"File", "bar3", -1, "-", "", 0, R::None, nullptr},
    {"File", "mnuexit", -1, "&Exit", "Ctrl+Q", 0, R::Command, "exit"},

    // Edit
    {nullptr, "mnuEdit", -1, "&Edit", "", 0, R::None, nullptr},
    {"mnuEdit", "undo", -1, "&Undo", "Ctrl+Z", 0, R::Command, "undo"},
    {"mnuEdit", "redo", -1, "&Redo", "Ctrl+Y", 0, R::Command, "redo"},
    {"mnuEdit", "bar7", -1, "-", "", 0, R::None, nullptr},
    {"mnuEdit", "Cut", -1, "Cu&t", "Ctrl+X", 0, R::Command, "cut"},
    {"mnuEdit", "Copy", -1, "&Copy", "Ctrl+C", 0, R::Command, "copy"},
    {"mnuEdit", "paste", -1, "&Paste", "Ctrl+V", 0, R::Command, "paste"},
    {"mnuEdit", "Delete", -1, "&Delete", "Del", 0, R::Command, "delete"},
    {"mnuEdit", "FindBar1", -1, "-", "", 0, R::None, nullptr},
    {"mnuEdit", "FindHT", -1, "&Find", "Ctrl+F", 0, R::Command, "find"},
    {"mnuEdit", "mnuEbar1", -1, "-", "", 0, R::None, nullptr},
    {"mnuEdit", "mnuComment", -1, "&Comment Block", "Shift+F8", MenuDisabled, R::Other, nullptr},
    {"mnuEdit", "mnuUncomment", -1, "&Uncomment Block", "Shift+F9", MenuDisabled, R::Other, nullptr},
    {"mnuEdit", "bar4", -1, "-", "", 0, R::None, nullptr},
    {"mnuEdit", "selectall", -1, "&Select All", "Ctrl+A", 0, R::Command, "select_all"},
    {"mnuEdit", "selectline", -1, "Select &Line", "", 0, R::Command, "select_line"},
    {"mnuEdit", "bar5", -1, "-", "", 0, R::None, nullptr},
    {"mnuEdit", "mnuESel", -1, "Export Selection To &Library", "", 0, R::Command, "export_selection_to_library"},
    {"mnuEdit", "mnuExportFile", -1, "Export &File To Library", "", 0, R::Command, "export_file_to_library"},
    {"mnuEdit", "mnuEBb0", -1, "-", "", 0, R::None, nullptr},
    {"mnuEdit", "mnuEditScript", 0, "Edit Menu Scripts", "", MenuDisabled, R::Other, nullptr},
    {"mnuEdit", "mnuEBb1", -1, "-", "", 0, R::None, nullptr},
    {"mnuEdit", "mnuClear", -1, "&Clear Output Window", "Ctrl+F11", 0, R::Command, "clear_output_window"},
    {"mnuEdit", "bar6", -1, "-", "", 0, R::None, nullptr},
    {"mnuEdit", "datetime", -1, "Date/Time", "F7", 0, R::Command, "date/time"},

    // Search
    {nullptr, "mnuSearch", -1, "&Search", "", 0, R::Command, nullptr},
    {"mnuSearch", "Find", -1, "&Find", "Ctrl+F", 0, R::Command, "find"},
    {"mnuSearch", "findnext", -1, "Find &Next", "F3", 0, R::Command, "find_next"},
    {"mnuSearch", "findprev", -1, "Find &Previous", "Ctrl+F3", 0, R::Command, "find_previous"},
    {"mnuSearch", "replace", -1, "&Replace", "Ctrl+H", 0, R::Command, "replace"},
    {"mnuSearch", "bar8", -1, "-", "", 0, R::None, nullptr},
    {"mnuSearch", "mgoto", -1, "&Goto Line...", "Ctrl+G", 0, R::Command, "goto_line"},
    {"mnuSearch", "Sbar1", -1, "-", "", 0, R::None, nullptr},
    {"mnuSearch", "mnuBM", -1, "&Set/Unset Bookmark", "Ctrl+Shift+F3", 0, R::Other, nullptr},
    {"mnuSearch", "mnuBMU", -1, "&Unset All Bookmarks", "", 0, R::Other, nullptr},
    {"mnuSearch", "mnuSbar2", -1, "-", "", 0, R::None, nullptr},
    {"mnuSearch", "mnuBMN", -1, "Next &Bookmark", "Ctrl+F7", 0, R::Other, nullptr},
    {"mnuSearch", "mnuBMP", -1, "P&revious Bookmark", "Ctrl+F8", 0, R::Other, nullptr},

    // View
    {nullptr, "view", -1, "&View", "", 0, R::Command, nullptr},
    {"view", "mnuLookup", -1, "&Lookup Toolbox", "F4", kCheckedItem, R::Command, "lookup_toolbox"},
    {"view", "mnuLookuptabs", -1, "&Lookup Tabs", "", MenuSubmenu, R::None, nullptr},
    {"mnuLookuptabs", "mnuLook", 0, "&No Tabs Found", "", MenuDisabled, R::Other, nullptr},
    {"view", "mnuVB6", -1, "-", "", 0, R::None, nullptr},
    {"view", "mnuOutput", -1, "&Assistant Pane", "Shift+F4", MenuCheckable, R::Command, "assistant_pane"},
    {"view", "manager", -1, "&Show Workdesk", "Ctrl+R", kCheckedItem, R::Command, "show_workdesk"},
    {"view", "mnuVB7", -1, "-", "", 0, R::None, nullptr},
    {"view", "mnuWindowTabs", -1, "&Window Tabs", "", kCheckedItem, R::Command, "window_tabs"},
    {"view", "mnuBv1", -1, "-", "", 0, R::None, nullptr},
    {"view", "mnuFolder", -1, "&Folders", "", MenuSubmenu, R::None, nullptr},
    {"mnuFolder", "mnuViewF", 0, "&Library Folder", "", 0, R::Other, nullptr},
    {"mnuFolder", "mnuViewF", 1, "&Assistants Folder", "", 0, R::Other, nullptr},
    {"mnuFolder", "mnuViewF", 2, "L&ookup Folder", "", 0, R::Other, nullptr},
    {"mnuFolder", "mnuViewF", 3, "&Plugins Folder", "", 0, R::Other, nullptr},
    {"mnuFolder", "mnuViewF", 4, "&Scripts Folder", "", 0, R::Other, nullptr},
    {"mnuFolder", "mnuViewF", 5, "&Project Templates Folder", "", 0, R::Other, nullptr},
    {"mnuFolder", "mnuViewF", 6, "&Console Scripts Folder", "", 0, R::Other, nullptr},
    {"view", "mnutoolbar", -1, "&Toolbars", "", MenuSubmenu, R::None, nullptr},
    {"mnutoolbar", "tb", 0, "", "", MenuCheckable, R::Toolbars, nullptr},
    {"mnutoolbar", "tb", 1, "", "", MenuCheckable, R::Toolbars, nullptr},
    {"mnutoolbar", "tb", 2, "", "", MenuCheckable, R::Toolbars, nullptr},
    {"view", "statusbar2", -1, "&Status Bar", "", kCheckedItem, R::Command, "status_bar"},
    {"view", "mnuVB0", -1, "-", "", 0, R::None, nullptr},
    {"view", "mnuBrowser", -1, "&Browser", "", 0, R::Command, "browser"},
    {"view", "bar20", -1, "-", "", 0, R::None, nullptr},
    {"view", "mnuAutoLookup", -1, "Auto Change &Lookup", "", kCheckedItem, R::Other, nullptr},
    {"view", "mnuLabels", -1, "&Button Labels", "", kCheckedItem | MenuHidden, R::Command, nullptr},
    {"view", "whitespace", -1, "&White Spaces", "", MenuCheckable, R::Command, "white_spaces"},
    {"view", "vbar1", -1, "-", "", 0, R::None, nullptr},
    {"view", "mnuViewIndentation", -1, "Allow &Language Indentation", "", MenuCheckable, R::Other, nullptr},
    {"view", "mnuGrid", -1, "Designer &Grid", "", MenuCheckable | MenuHidden, R::Other, nullptr},
    {"view", "mnuDetails", -1, "&Designer Details", "", MenuCheckable | MenuHidden, R::Other, nullptr},

    // The design view's menus
    {nullptr, "Insert", -1, "&Insert", "", 0, R::Other, nullptr},
    {"Insert", "InsertSub", 0, "Picture...", "", 0, R::Other, nullptr},
    {"Insert", "InsertSub", 1, "Hyperlink...", "Ctrl+J", 0, R::Other, nullptr},
    {"Insert", "mnuIB1", -1, "-", "", 0, R::None, nullptr},
    {"Insert", "InsertHTML", -1, "&Custom HTML", "", 0, R::Other, nullptr},
    {"Insert", "InsOther", 0, "", "", 0, R::Other, nullptr},
    {nullptr, "Format", -1, "F&ormat", "", 0, R::Other, nullptr},
    {"Format", "mnuFont", -1, "&Font", "", 0, R::Other, nullptr},
    {"Format", "mnuFB1", -1, "-", "", 0, R::None, nullptr},
    {"Format", "mnuBold", -1, "&Bold", "Ctrl+B", 0, R::Other, nullptr},
    {"Format", "mnuItalic", -1, "&Italic", "Ctrl+I", 0, R::Other, nullptr},
    {"Format", "mnuUnderline", -1, "&Underline", "Ctrl+U", 0, R::Other, nullptr},
    {"Format", "mnuFB2", -1, "-", "", 0, R::None, nullptr},
    {"Format", "FormatSub", 0, "", "", MenuCheckable, R::Other, nullptr},
    {"Format", "FormatSub", 1, "", "", MenuCheckable, R::Other, nullptr},
    {"Format", "FormatSub", 2, "", "", MenuCheckable, R::Other, nullptr},
    {"Format", "FormatSub", 3, "", "", MenuCheckable, R::Other, nullptr},
    {"Format", "FormatSub", 4, "", "", MenuCheckable, R::Other, nullptr},
    {"Format", "FormatSub", 5, "", "", MenuCheckable, R::Other, nullptr},
    {"Format", "FormatSub", 6, "", "", MenuCheckable, R::Other, nullptr},
    {"Format", "FormatSub", 7, "", "", MenuCheckable, R::Other, nullptr},
    {"Format", "FormatSub", 8, "", "", MenuCheckable, R::Other, nullptr},
    {"Format", "FormatSub", 9, "", "", MenuCheckable, R::Other, nullptr},
    {"Format", "FormatSub", 10, "", "", MenuCheckable, R::Other, nullptr},
    {"Format", "FormatSub", 11, "", "", MenuCheckable, R::Other, nullptr},
    {"Format", "FormatSub", 12, "", "", MenuCheckable, R::Other, nullptr},
    {"Format", "FormatSub", 13, "", "", MenuCheckable, R::Other, nullptr},
    {"Format", "FormatSub", 14, "", "", MenuCheckable, R::Other, nullptr},
    {"Format", "FormatSub", 15, "", "", MenuCheckable, R::Other, nullptr},
    {"Format", "mnuFR1", -1, "-", "", 0, R::None, nullptr},
    {"Format", "mnuFR", -1, "&Remove Formatting", "", 0, R::Other, nullptr},
    {nullptr, "Table", -1, "T&able", "", 0, R::Other, nullptr},
    {"Table", "TableSub", 0, "Insert Table...", "", 0, R::Other, nullptr},
    {"Table", "TableSub", 1, "-", "", 0, R::None, nullptr},
    {"Table", "TableSub", 2, "Insert Row", "", 0, R::Other, nullptr},
    {"Table", "TableSub", 3, "Insert Column", "", 0, R::Other, nullptr},
    {"Table", "TableSub", 4, "Insert Cell", "", 0, R::Other, nullptr},
    {"Table", "TableSub", 5, "-", "", 0, R::None, nullptr},
    {"Table", "TableSub", 6, "Delete Rows", "", 0, R::Other, nullptr},
    {"Table", "TableSub", 7, "Delete Columns", "", 0, R::Other, nullptr},
    {"Table", "TableSub", 8, "Delete Cells", "", 0, R::Other, nullptr},
    {"Table", "TableSub", 9, "-", "", 0, R::None, nullptr},
    {"Table", "TableSub", 10, "Merge Cells", "", 0, R::Other, nullptr},
    {"Table", "TableSub", 11, "Split Cell", "", 0, R::Other, nullptr},
    {nullptr, "D2D", -1, "&Design", "", 0, R::Other, nullptr},
    {"D2D", "D2DSub", 0, "Set  Absolute", "", 0, R::Other, nullptr},
    {"D2D", "D2DSub", 1, "Bring To Front", "", 0, R::Other, nullptr},
    {"D2D", "D2DSub", 2, "Send To Back", "", 0, R::Other, nullptr},
    {"D2D", "D2DSub", 3, "Bring Forward", "", 0, R::Other, nullptr},
    {"D2D", "D2DSub", 4, "Send Back", "", 0, R::Other, nullptr},
    {"D2D", "D2DSub", 5, "Bring Above Text", "", 0, R::Other, nullptr},
    {"D2D", "D2DSub", 6, "Send Below Text", "", 0, R::Other, nullptr},
    {"D2D", "D2DSub", 7, "-", "", 0, R::None, nullptr},
    {"D2D", "D2DSub", 8, "Lock Element", "", MenuCheckable, R::Other, nullptr},

    // Run
    {nullptr, "mnuRun", -1, "&Run", "", 0, R::None, nullptr},
    {"mnuRun", "LangCommand", 0, "&Set Compiler Options", "", 0, R::Other, nullptr},
    {"mnuRun", "mnuRunbreak1", -1, "-", "", 0, R::None, nullptr},
    {"mnuRun", "mnuExecuteBatch", -1, "&Compile Using Batch File", "Ctrl+F5", 0, R::Command, "compile_using_batch_file"},
    {"mnuRun", "mnuPrRun", -1, "&Run With Associated Program", "F6", 0, R::Command, "run_with_associated_program"},
    {"mnuRun", "mnuR0", -1, "-", "", 0, R::None, nullptr},
    {"mnuRun", "inbrowser", -1, "Show File in &Browser", "", 0, R::Command, "show_file_in_browser"},
    {"mnuRun", "mnuOpenwith", -1, "&Open File With..", "", MenuHidden, R::None, nullptr},

    // Language
    {nullptr, "language", -1, "&Language", "", 0, R::Command, nullptr},
    {"language", "lang", 0, "Normal Text", "", MenuCheckable, R::Other, nullptr},
    {"language", "lang", 1, "-", "", 0, R::None, nullptr},

    // Browser
    {nullptr, "mnuBrowserm", -1, "&Browser", "", 0, R::None, nullptr},
    {"mnuBrowserm", "mnuHome", -1, "&Home", "", 0, R::Command, "home"},
    {"mnuBrowserm", "mnuBrowb1", -1, "-", "", 0, R::None, nullptr},
    {"mnuBrowserm", "mnuBack", -1, "&Go Back", "Shift+F1", 0, R::Command, "go_back"},
    {"mnuBrowserm", "mnuForward", -1, "&Go Forward", "Shift+F2", 0, R::Command, "go_forward"},
    {"mnuBrowserm", "mnubb0", -1, "-", "", 0, R::None, nullptr},
    {"mnuBrowserm", "mnuStop", -1, "&Stop", "", 0, R::Command, "stop"},
    {"mnuBrowserm", "mnubb1", -1, "-", "", 0, R::None, nullptr},
    {"mnuBrowserm", "mnuRefresh", -1, "&Refresh", "", 0, R::Command, "refresh"},

    // Tools
    {nullptr, "mnuTools", -1, "&Tools", "", 0, R::Command, nullptr},
    {"mnuTools", "mnuLangEdit", -1, "&Language Manager", "", 0, R::Other, nullptr},
    {"mnuTools", "mnuTB1", -1, "-", "", 0, R::None, nullptr},
    {"mnuTools", "mnuOptions", -1, "&Editor Options", "", 0, R::Command, "editor_options"},
    {"mnuTools", "mnuConsoleColor", -1, "&Console Color Options", "", 0, R::Command, "console_color_options"},
    {"mnuTools", "mnuB4", -1, "-", "", 0, R::None, nullptr},
    {"mnuTools", "mnuAutosave", -1, "&Enable Autosave", "", MenuCheckable, R::Command, "enable_autosave"},
    {"mnuTools", "mnuB1", -1, "-", "", 0, R::None, nullptr},
    {"mnuTools", "mnuTasks", -1, "&Tasks", "", MenuSubmenu, R::None, nullptr},
    {"mnuTasks", "task", 0, "&Add Task", "", 0, R::Other, nullptr},
    {"mnuTasks", "task", 1, "&Open Selected Task", "", 0, R::Other, nullptr},
    {"mnuTasks", "task", 2, "&Delete Selected Task", "", 0, R::Other, nullptr},
    {"mnuTools", "mnuNotes", -1, "&Notes", "", MenuSubmenu, R::None, nullptr},
    {"mnuNotes", "note", 0, "&Add Note", "", 0, R::Other, nullptr},
    {"mnuNotes", "note", 1, "&Open Selected Note", "", 0, R::Other, nullptr},
    {"mnuNotes", "note", 2, "&Delete Selected Note", "", 0, R::Other, nullptr},

    // Plug-ins
    {nullptr, "mnuPlugins", -1, "&Plug-ins", "", 0, R::None, nullptr},
    {"mnuPlugins", "Plugin", 0, "No Plugins Found", "", MenuDisabled, R::Other, nullptr},
    {"mnuPlugins", "mnuPlugBreak", -1, "-", "", 0, R::None, nullptr},
    {"mnuPlugins", "mnuScripts", -1, "&Scripts", "", MenuSubmenu, R::None, nullptr},
    {"mnuScripts", "mnuScriptsSub", 0, "No Scripts Found", "", MenuDisabled, R::Other, nullptr},
    {"mnuScripts", "mnuScriptBreak", -1, "-", "", 0, R::None, nullptr},
    {"mnuScripts", "mnuRefreshScripts", -1, "&Refresh Scripts", "", 0, R::Other, nullptr},

    // Window
    {nullptr, "window", -1, "&Window", "", 0, R::Command, nullptr},
    {"window", "tilehor", -1, "Tile Horrizontal", "", 0, R::Command, "tile_horrizontal"},
    {"window", "tilever", -1, "Tile Vertical", "", 0, R::Command, "tile_vertical"},
    {"window", "arrangeicons", -1, "Arrange Icons", "", 0, R::Command, "arrange_icons"},
    {"window", "cascade", -1, "&Casade", "", 0, R::Command, "casade"},
    {"window", "wbar1", -1, "-", "", 0, R::None, nullptr},
    {"window", "mnuWindow", -1, "&Windows", "", MenuSubmenu, R::WindowList, nullptr},
    {"window", "bar13", -1, "-", "", 0, R::None, nullptr},
    {"window", "closeall", -1, "Close All Windows", "", 0, R::Command, "close_all_windows"},

    // Help
    {nullptr, "help", -1, "&Help", "", 0, R::None, nullptr},
    {"help", "mnuHelpChm", -1, "&Help Center (CHM)", "F1", 0, R::Other, nullptr},
    {"help", "mnuHelpB0", -1, "-", "", 0, R::None, nullptr},
    {"help", "genhelp", -1, "&Help Center (HTML)", "", 0, R::Other, nullptr},
    {"help", "mnuQst", -1, "&Quick Start Guide (HTML)", "", 0, R::Other, nullptr},
    {"help", "mnuHb5", -1, "-", "", 0, R::None, nullptr},
    {"help", "mnuSubFolder", -1, "&Understanding Sub Folders", "", 0, R::Other, nullptr},
    {"help", "mnuHb1", -1, "-", "", 0, R::None, nullptr},
    {"help", "mnuHWebsite", -1, "&Goto Product Website", "", 0, R::Other, nullptr},
    {"help", "mnuCredits", -1, "&Credits", "", 0, R::Other, nullptr},
    {"help", "mnuH2", -1, "-", "", 0, R::None, nullptr},
    {"help", "about", -1, "&About Quorbel Editor", "Ctrl+F1", 0, R::Command, "about_quorbel_editor"},

    // The picture viewer's pop-up menu; never in the bar.
    {nullptr, "mnuZoom", -1, "&Zoom", "", MenuHidden, R::None, nullptr},
    {"mnuZoom", "mnuZ", 0, "&25%", "", 0, R::Other, nullptr},
    {"mnuZoom", "mnuZ", 1, "&50%", "", 0, R::Other, nullptr},
    {"mnuZoom", "mnuZ", 2, "&75%", "", 0, R::Other, nullptr},
    {"mnuZoom", "mnuZ", 3, "&100%", "", 0, R::Other, nullptr},
    {"mnuZoom", "mnuZ", 4, "&200%", "", 0, R::Other, nullptr},
    {"mnuZoom", "mnuZ", 5, "&300%", "", 0, R::Other, nullptr},
    {"mnuZoom", "mnuZ", 6, "&500%", "", 0, R::Other, nullptr},
};
// clang-format on

} // namespace

// Decides by the caption text alone, not by name, route or index. A row is a separator exactly
// when its caption is the one-character string "-". That holds for plain rows such as "bar7" and
// equally for elements of an indexed item, such as TableSub element 1 or lang element 1. The
// caption must be a non-null string, and every row in the table supplies one.
bool MenuEntry::isSeparator() const
{
    // An empty caption is not a separator, even though it shows no text, as on the three "tb"
    // rows, the sixteen "FormatSub" rows and "InsOther". A caption merely starting with "-" does
    // not match either, since strcmp needs the whole string equal.
    return std::strcmp(caption, "-") == 0;
}

// The rows with a null parent give the bar's menus in this order: File, Edit, Search, View,
// Insert, Format, Table, Design, Run, Language, Browser, Tools, Plug-ins, Window, Help, and
// finally Zoom. Zoom carries MenuHidden. Five bar menus (Search, View, Language, Tools, Window)
// have route Command with a null target, which by MenuRoute's rule runs no registered command when
// they open.
std::span<const MenuEntry> MenuTable()
{
    // The array converts to the span implicitly, taking its length from the array's bound, so
    // adding or removing rows needs no count kept anywhere. The span points at static storage, so
    // a caller may keep it as long as it likes.
    return kMenus;
}

// A linear search over every row. The index defaults to -1, which matches only rows that are not
// elements of an indexed item. Example: ("mnuViewF", 3) finds the Plugins Folder row, while
// ("mnuViewF") finds nothing, because every mnuViewF row carries an index from 0 to 6. Single rows
// such as "Plugin", "mnuLook", "mnuScriptsSub", "InsOther", "LangCommand" and "mnuEditScript" are
// element 0, so they must be asked for with index 0.
const MenuEntry *FindMenuEntry(const char *name, int index)
{
    // Rows are visited in table order, so if a name and index pair ever appears twice, the earlier
    // row is returned and the later one can never be found.
    for (const MenuEntry &entry : kMenus) {
        // Both the name and the index must match. Names compare case-sensitively through strcmp,
        // so "Find" returns the Search menu's row while "find" returns nothing, even though "find"
        // is a command target. The name argument must be a non-null string, and every row's name
        // is non-null.
        if (std::strcmp(entry.name, name) == 0 && entry.index == index)
            return &entry;
    }
    // Returns null on no match, which includes a known name asked for with the wrong index. A
    // non-null result points into the static array and never dangles.
    return nullptr;
}

} // namespace Dalvex
