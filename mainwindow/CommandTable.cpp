/*
 * Holds the fixed table of features that run by name, and the lookups over it. FindCommand
 * searches the table by exact name. SetActionCommand and ActionCommand store an entry's position
 * in the table as a dynamic property on a QAction and read it back, so the link survives any
 * caption change. NormaliseCommandName turns a menu caption or toolbar key into the lowercase,
 * underscore-joined form that the table's names are written in, so its result can be handed to
 * FindCommand.
 */
#include "mainwindow/CommandTable.h"

#include <QAction>

#include <array>

namespace Dalvex {

namespace {

using E = CommandErrors;
using A = CommandArgument;

// Every feature that runs by name, in the order the names are compared.
const std::array kCommands = {
    CommandEntry{"new_project", "frmWelcomeMain", "ShowNewProj", 0, 0, true, E::Reported, A::True},
    CommandEntry{"new_document", nullptr, "New_Document", 0, 0, true, E::Reported},
    CommandEntry{"new_documenttb", nullptr, "New_Documenttb", 0, 0, true, E::Reported},
    CommandEntry{"open_document", nullptr, "Open_Document", 0, 0, true, E::Skipped},
    CommandEntry{"close_document", nullptr, "Close_Document", 0, 0, true, E::Skipped},
    CommandEntry{"open_project_folder", nullptr, "Open_Project_Folder", 0, 0, true, E::Reported},
    CommandEntry{"close_project_folder", nullptr, "Close_Project_Folder", 0, 0, true, E::Skipped},
    CommandEntry{"open_from_ftp", nullptr, "Open_From_FTP", 0, 0, true, E::Reported},
    CommandEntry{"save_to_ftp", nullptr, "Save_To_FTP", 0, 0, true, E::Skipped},
    CommandEntry{"save_document", nullptr, "Save_Document", 0, 0, true, E::Skipped},
    CommandEntry{"save_document_as", nullptr, "Save_Document_As", 0, 0, true, E::Skipped},
    CommandEntry{"save_all", nullptr, "Save_All", 0, 0, true, E::Reported},
    CommandEntry{"print", nullptr, "PrintFile", 0, 0, true, E::Skipped},
    CommandEntry{"printer_setup", nullptr, "Printer_Setup", 0, 0, true, E::Skipped},
    CommandEntry{"refresh", nullptr, "Refresh", 0, 0, true, E::Skipped},
    CommandEntry{"refresh_lookup_folder", nullptr, "Refresh_lookup_Folder", 0, 0, true, E::Reported},
    CommandEntry{"refresh_library_folder", nullptr, "Refresh_Library_Folder", 0, 0, true, E::Reported},
    CommandEntry{"active_document_properties", nullptr, "Active_Document_Properties", 0, 0, true, E::Skipped},
    CommandEntry{"undo", nullptr, "undofile", 0, 0, true, E::Skipped},
    CommandEntry{"redo", nullptr, "redofile", 0, 0, true, E::Skipped},
    CommandEntry{"cut", nullptr, "cutfile", 5003, 2, true, E::Skipped},
    CommandEntry{"copy", nullptr, "copyfile", 5002, 2, true, E::Skipped},
    CommandEntry{"paste", nullptr, "pastefile", 5032, 2, true, E::Skipped},
    CommandEntry{"delete", nullptr, "deletefile", 5004, 2, true, E::Skipped},
    CommandEntry{"select_all", nullptr, "Select_All", 5035, 2, true, E::Skipped},
    CommandEntry{"select_line", nullptr, "Select_Line", 0, 0, true, E::Skipped},
    CommandEntry{"export_selection_to_library", nullptr, "Export_Selection_To_Library", 0, 0, true, E::Skipped},
    CommandEntry{"export_file_to_library", nullptr, "Export_File_To_Library", 0, 0, true, E::Skipped},
    CommandEntry{"clear_output_window", nullptr, "Clear_Output_Window", 0, 0, true, E::Reported},
    CommandEntry{"date/time", nullptr, "datetimefile", 0, 0, true, E::Skipped},
    CommandEntry{"lookup_toolbox", nullptr, "Lookup_Toolbar", 0, 0, true, E::Skipped},
    CommandEntry{"show_workdesk", nullptr, "Show_Workdesk", 0, 0, true, E::Skipped},
    CommandEntry{"assistant_pane", nullptr, "Assistor_Pane", 0, 0, true, E::Skipped},
    CommandEntry{"toolbar", nullptr, nullptr, 0, 0, true, E::None},
    CommandEntry{"status_bar", nullptr, "Status_Bar", 0, 0, true, E::Reported},
    CommandEntry{"window_tabs", nullptr, "window_tabs", 0, 0, true, E::Reported},
    CommandEntry{"browser", nullptr, "Browser", 0, 0, true, E::Skipped},
    CommandEntry{"white_spaces", nullptr, "White_Spaces", 0, 0, true, E::Skipped},
    CommandEntry{"find", nullptr, "findfile", 5008, 1, true, E::Skipped},
    CommandEntry{"find_next", nullptr, "Find_Next", 0, 0, true, E::Skipped},
    CommandEntry{"find_previous", nullptr, "Find_Previous", 0, 0, true, E::Skipped},
    CommandEntry{"replace", nullptr, "replacefile", 0, 0, true, E::Skipped},
    CommandEntry{"goto_line", nullptr, "Goto_Line", 0, 0, true, E::Skipped},
    CommandEntry{"compile/build/preview", nullptr, "Compile_And_Run", 0, 0, true, E::Skipped},
    CommandEntry{"compile_using_batch_file", nullptr, "Execute_Batch", 0, 0, true, E::Skipped},
    CommandEntry{"enable_autosave", nullptr, "Enable_Autosave", 0, 0, true, E::Reported},
    CommandEntry{"run_with_associated_program", nullptr, "Run_With_Program", 0, 0, false, E::Skipped},
    CommandEntry{"file_associations", nullptr, nullptr, 0, 0, true, E::None},
    CommandEntry{"show_file_in_browser", nullptr, "Show_File_in_Browser", 0, 0, false, E::Skipped, A::EmptyText},
    CommandEntry{"home", nullptr, "Home", 0, 0, true, E::Reported},
    CommandEntry{"go_back", nullptr, "Go_Back", 0, 0, true, E::Skipped},
    CommandEntry{"go_forward", nullptr, "Go_Forward", 0, 0, true, E::Skipped},
    CommandEntry{"stop", nullptr, "StopBrowser", 0, 0, true, E::Skipped},
    CommandEntry{"binary_editor", nullptr, "Binary_Editor", 0, 0, false, E::Reported},
    CommandEntry{"editor_options", nullptr, "Options", 0, 0, true, E::Skipped},
    CommandEntry{"tile_horrizontal", nullptr, "Tile_Horrizontal", 0, 0, true, E::Reported},
    CommandEntry{"tile_vertical", nullptr, "Tile_Vertical", 0, 0, true, E::Reported},
    CommandEntry{"arrange_icons", nullptr, "Arrange_Icons", 0, 0, true, E::Reported},
    CommandEntry{"casade", nullptr, "Casade", 0, 0, true, E::Reported},
    CommandEntry{"close_all_windows", nullptr, "Close_All_Windows", 0, 0, true, E::Skipped},
    CommandEntry{"help_center", nullptr, "General_Help", 0, 0, true, E::Skipped},
    CommandEntry{"general_help", nullptr, "General_Help", 0, 0, true, E::Skipped},
    CommandEntry{"goto_product_website", nullptr, "Goto_Product_Website", 0, 0, true, E::Reported},
    CommandEntry{"read_product_license", nullptr, "Read_Product_License", 0, 0, true, E::Reported},
    CommandEntry{"about_quorbel_editor", nullptr, "showabout", 0, 0, true, E::Reported},
    CommandEntry{"console_color_options", nullptr, "Console_Color", 0, 0, true, E::Skipped},
    CommandEntry{"exit", nullptr, "UnloadAndEnd", 0, 0, true, E::Reported},
};

} // namespace

// The span views the static array, so it stays valid for the life of the program and lists the
// entries in the same order FindCommand compares them.
std::span<const CommandEntry> CommandTable()
{
    return kCommands;
}

const CommandEntry *FindCommand(const QString &name)
{
    // A linear scan in table order that returns the first entry whose name matches.
    for (const CommandEntry &entry : kCommands) {
        // The comparison is exact and case-sensitive, so "Undo" finds nothing while "undo" finds
        // its entry.
        if (name == QLatin1String(entry.name))
            return &entry;
    }
    // An unknown or empty name yields null rather than a default entry.
    return nullptr;
}

namespace {

// The dynamic property name under which an action carries its entry's index into kCommands.
const char *const kCommandProperty = "CommandId";

} // namespace

void SetActionCommand(QAction *action, const CommandEntry *entry)
{
    // The index is the pointer difference from the array's start, so `entry` must point into
    // kCommands; for "undo" it is 18. A null entry stores an invalid QVariant, which removes the
    // property, so ActionCommand then yields null. `action` itself must not be null, since it is
    // dereferenced here.
    action->setProperty(kCommandProperty, entry ? QVariant(int(entry - kCommands.data())) : QVariant());
}

const CommandEntry *ActionCommand(const QAction *action)
{
    // Unlike the setter, a null action is accepted here and treated as carrying no entry.
    const QVariant id = action ? action->property(kCommandProperty) : QVariant();
    // An action that was never marked, or whose mark was cleared, has no valid property.
    if (!id.isValid())
        return nullptr;
    // A property set to something that does not convert to an int reads as 0 here.
    const int index = id.toInt();
    // The bounds check turns an index outside the table into null instead of a read past the
    // array.
    return index >= 0 && index < int(kCommands.size()) ? &kCommands[size_t(index)] : nullptr;
}

QString NormaliseCommandName(QString &menuText)
{
    // This edits the caller's own string, so its caption loses every "." as well (a trailing "..."
    // included), before any copy is taken.
    menuText.remove(QLatin1Char('.'));
    // Only the copy loses "&" and blanks, so the caller keeps its accelerator marks and spacing.
    QString name = menuText;
    name.remove(QLatin1Char('&'));
    // Only plain blanks become underscores; other characters such as "/" stay, which is why names
    // like "date/time" can still match.
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    // For example, "Save Document &As..." leaves "Save Document &As" in the caller's text and
    // returns "save_document_as", which FindCommand finds.
    return name.toLower();
}

} // namespace Dalvex
