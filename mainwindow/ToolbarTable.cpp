/*
 * Holds the standard toolbar's buttons, in display order, and the drop-down items of two of them
 * as constant tables. They are handed out as spans over static arrays. A row with a null key is a
 * separator gap. A "w" tag marks a button that needs a document. Only "new_documenttb" and
 * "open_document" have dropDown set, and they are the only buttons that kMenus rows name in their
 * first field.
 */
#include "mainwindow/ToolbarTable.h"

namespace Dalvex {

namespace {

// clang-format off
const ToolbarButton kButtons[] = {
    {"new_documenttb", "New", "New Document", "new", "", true},
    {nullptr, "", "", "", "", false},
    {"open_document", "Open", "Open", "openfile", "", true},
    {"open_project_folder", "", "Open Project Folder", "open", "", false},
    {nullptr, "", "", "", "", false},
    {"close_document", "Close", "Close Active Document", "close", "w", false},
    {nullptr, "", "", "", "", false},
    {"save_document", "Save", "Save Document", "save", "w", false},
    {"save_all", "", "Save All Open Files", "saveall", "w", false},
    {"print", "Print", "Print Document", "print", "w", false},
    {nullptr, "", "", "", "", false},
    {"undo", "Undo", "Undo", "undo", "w", false},
    {"redo", "Redo", "Redo", "redo", "w", false},
    {nullptr, "", "", "", "", false},
    {"cut", "Cut", "Cut", "cut", "w", false},
    {"copy", "Copy", "Copy", "copy", "w", false},
    {"paste", "Paste", "Paste", "paste", "w", false},
    {"Delete", "Clear", "Clear", "del", "w", false},
    {nullptr, "", "", "", "", false},
    {"find", "Find", "Find", "find", "w", false},
    {nullptr, "", "", "", "", false},
    {"compile/build/preview", "Run", "Compile, Build or Preview The File", "go", "w", false},
    {"show_file_in_browser", "Preview", "Show File In Browser", "prev", "w", false},
    {nullptr, "", "", "", "", false},
    {"editor_options", "Options", "View Options", "prop", "", false},
    {nullptr, "", "", "", "", false},
    {"show_workdesk", "", "Toggles Workdesk", "filev", "", false},
    {"lookup_toolbox", "Work", "Toggle Lookup Toolbox", "work", "", false},
    {"assistant_pane", "Files", "Toggles Assistant Pane", "files", "", false},
    {nullptr, "", "", "", "", false},
    {"general_help", "Help", "Show Help", "help", "", false},
};

// The first field ties a row to its button, and several rows may share one button; rows with text
// "-" still carry a key and tag field.
const ToolbarMenuItem kMenus[] = {
    {"new_documenttb", "Text Document", "", "txt"},
    {"new_documenttb", "-", "", ""},
    {"open_document", "&Open Document", "open_document", ""},
    {"open_document", "-", "br1", ""},
    {"open_document", "Open From &FTP", "open_from_ftp", ""},
};
// clang-format on

} // namespace

std::span<const ToolbarButton> StandardToolbar()
{
    // The span takes its length from the array, so adding a row to kButtons needs no change here.
    return kButtons;
}

std::span<const ToolbarMenuItem> StandardToolbarMenus()
{
    return kMenus;
}

} // namespace Dalvex
