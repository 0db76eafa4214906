// The editor's commands, each declared once: the id that ExecM, scripts, the
// menu table and the toolbar keys name it by, what becomes of its failures,
// and the member that runs it.
#include "mainwindow/frmMain.h"

#include "mainwindow/CommandRegistry.h"

#include <QAction>
#include <QSignalBlocker>

namespace Dalvex {

void frmMain::registerCommands()
{
    using E = CommandErrors;
    CommandRegistry &r = *m_commands;
    // Each controller declares its own commands; the window's others follow.
    // Odd spellings are the names scripts use.
    m_files->registerCommands(r);
    m_edit->registerCommands(r);
    m_panes->registerCommands(r);
    m_windows->registerCommands(r);
    r.add({"refresh"}, this, &frmMain::Refresh);
    r.add({"toolbar", E::None});
    r.add({"browser"}, this, &frmMain::Browser);
    r.add({"compile/build/preview"}, this, &frmMain::Compile_And_Run);
    r.add({"compile_using_batch_file"}, this, &frmMain::Execute_Batch);
    r.add({"run_with_associated_program", E::Skipped, false}, this, &frmMain::Run_With_Program);
    r.add({"file_associations", E::None});
    r.add({"show_file_in_browser", E::Skipped, false}, [this] {
        Show_File_in_Browser(QString());
        return QString();
    });
    r.add({"home", E::Reported}, this, &frmMain::Home);
    r.add({"go_back"}, this, &frmMain::Go_Back);
    r.add({"go_forward"}, this, &frmMain::Go_Forward);
    r.add({"stop"}, this, &frmMain::StopBrowser);
    r.add({"binary_editor", E::Reported, false}, this, &frmMain::Binary_Editor);
    r.add({"editor_options"}, this, &frmMain::Options);
    r.add({"help_center"}, this, &frmMain::General_Help);
    r.add({"general_help"}, this, &frmMain::General_Help);
    r.add({"goto_product_website", E::Reported}, this, &frmMain::Goto_Product_Website);
    r.add({"read_product_license", E::Reported}, this, &frmMain::Read_Product_License);
    r.add({"about_quorbel_editor", E::Reported}, this, &frmMain::showabout);
    r.add({"console_color_options"}, this, &frmMain::Console_Color);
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
