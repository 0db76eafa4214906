// The editor's commands, each declared once: the id that ExecM, scripts, the
// menu table and the toolbar keys name it by, what becomes of its failures,
// and the member that runs it.
#include "mainwindow/frmMain.h"

#include "mainwindow/BrowserController.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/HelpToolsController.h"
#include "mainwindow/RunLanguageController.h"

#include <QAction>
#include <QSignalBlocker>

namespace Dalvex {

void frmMain::registerCommands()
{
    using E = CommandErrors;
    CommandRegistry &r = *m_commands;
    // Each controller declares its own commands, in the order ExecM has
    // always compared them; odd spellings are the names scripts use.
    m_files->registerCommands(r);
    m_edit->registerCommands(r);
    m_panes->registerCommands(r);
    m_windows->registerCommands(r);
    r.add({"toolbar", E::None});
    r.add({"file_associations", E::None});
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
