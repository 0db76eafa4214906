// The editor's commands, each declared once: the id that ExecM, scripts, the
// menu table and the toolbar keys name it by, what becomes of its failures,
// and the member that runs it.
#include "mainwindow/frmMain.h"

#include "mainwindow/BrowserController.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/HelpToolsController.h"
#include "mainwindow/RunLanguageController.h"
#include "panes/frmWelcomeMain.h"
#include "platform/designview/DesignCommands.h"

#include <QAction>
#include <QSignalBlocker>

namespace Dalvex {

void frmMain::registerCommands()
{
    using E = CommandErrors;
    CommandRegistry &r = *m_commands;
    // Ids in the order ExecM has always compared them; odd spellings are the
    // names scripts use.
    r.add({"new_project", E::Reported}, [this] {
        welcomeDialog()->ShowNewProj(true);
        return QString();
    });
    r.add({"new_document", E::Reported}, this, &frmMain::New_Document);
    r.add({"new_documenttb", E::Reported}, this, &frmMain::New_Documenttb);
    r.add({"open_document"}, this, &frmMain::Open_Document);
    r.add({"close_document"}, this, &frmMain::Close_Document);
    r.add({"open_project_folder", E::Reported}, this, &frmMain::Open_Project_Folder);
    r.add({"close_project_folder"}, this, &frmMain::Close_Project_Folder);
    r.add({"open_from_ftp", E::Reported}, this, &frmMain::Open_From_FTP);
    r.add({"save_to_ftp"}, this, &frmMain::Save_To_FTP);
    r.add({"save_document"}, this, &frmMain::Save_Document);
    r.add({"save_document_as"}, this, &frmMain::Save_Document_As);
    r.add({"save_all", E::Reported}, this, &frmMain::Save_All);
    r.add({"print"}, this, &frmMain::PrintFile);
    r.add({"printer_setup"}, this, &frmMain::Printer_Setup);
    r.add({"refresh_lookup_folder", E::Reported}, this, &frmMain::Refresh_lookup_Folder);
    r.add({"refresh_library_folder", E::Reported}, this, &frmMain::Refresh_Library_Folder);
    r.add({"active_document_properties"}, this, &frmMain::Active_Document_Properties);
    r.add({"undo"}, this, &frmMain::undofile);
    r.add({"redo"}, this, &frmMain::redofile);
    r.add({"cut", E::Skipped, true, DesignCmd::Cut, DesignCmd::DontPromptUser}, this, &frmMain::cutfile);
    r.add({"copy", E::Skipped, true, DesignCmd::Copy, DesignCmd::DontPromptUser}, this, &frmMain::copyfile);
    r.add({"paste", E::Skipped, true, DesignCmd::Paste, DesignCmd::DontPromptUser}, this, &frmMain::pastefile);
    r.add({"delete", E::Skipped, true, DesignCmd::Delete, DesignCmd::DontPromptUser}, this, &frmMain::deletefile);
    r.add({"select_all", E::Skipped, true, DesignCmd::SelectAll, DesignCmd::DontPromptUser}, this,
          &frmMain::Select_All);
    r.add({"select_line"}, this, &frmMain::Select_Line);
    r.add({"export_selection_to_library"}, this, &frmMain::Export_Selection_To_Library);
    r.add({"export_file_to_library"}, this, &frmMain::Export_File_To_Library);
    r.add({"clear_output_window", E::Reported}, this, &frmMain::Clear_Output_Window);
    r.add({"date/time"}, this, &frmMain::datetimefile);
    r.add({"lookup_toolbox"}, this, &frmMain::Lookup_Toolbar);
    r.add({"show_workdesk"}, this, &frmMain::Show_Workdesk);
    r.add({"assistant_pane"}, this, &frmMain::Assistor_Pane);
    r.add({"toolbar", E::None});
    r.add({"status_bar", E::Reported}, this, &frmMain::Status_Bar);
    r.add({"window_tabs", E::Reported}, this, &frmMain::window_tabs);
    r.add({"white_spaces"}, this, &frmMain::White_Spaces);
    r.add({"find", E::Skipped, true, DesignCmd::FindText, DesignCmd::PromptUser}, this, &frmMain::findfile);
    r.add({"find_next"}, this, &frmMain::Find_Next);
    r.add({"find_previous"}, this, &frmMain::Find_Previous);
    r.add({"replace"}, this, &frmMain::replacefile);
    r.add({"goto_line"}, this, &frmMain::Goto_Line);
    r.add({"enable_autosave", E::Reported}, this, &frmMain::Enable_Autosave);
    r.add({"file_associations", E::None});
    r.add({"tile_horrizontal", E::Reported}, this, &frmMain::Tile_Horrizontal);
    r.add({"tile_vertical", E::Reported}, this, &frmMain::Tile_Vertical);
    r.add({"arrange_icons", E::Reported}, this, &frmMain::Arrange_Icons);
    r.add({"casade", E::Reported}, this, &frmMain::Casade);
    r.add({"close_all_windows"}, this, &frmMain::Close_All_Windows);
    // The commands the controllers own.
    m_runLanguages->registerCommands(r);
    m_browser->registerCommands(r);
    m_helpTools->registerCommands(r);
    // The last of them all, as it has always been.
    r.add({"exit", E::Reported}, this, &frmMain::UnloadAndEnd);
}

const Command *frmMain::findCommand(const QString &id) const
{
    return m_commands->find(id);
}

void frmMain::commandActionTriggered(QAction *action, const Command &command)
{
    // A check mark changes only where a handler changes it.
    if (action->isCheckable()) {
        const QSignalBlocker blocker(action);
        action->setChecked(!action->isChecked());
    }
    ExecEntry(&command);
}

} // namespace Dalvex
