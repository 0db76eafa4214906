// The View items of the three docking panels, the assistant pane's pages and
// the writer of its output box.
#include "mainwindow/PaneController.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowParts.h"
#include "panes/OutputBox.h"
#include "panes/frmOutput.h"
#include "platform/panels/DockingPanelManager.h"

#include <QAction>

namespace Dalvex {

namespace {

const QString kAssistantPanel = QStringLiteral("outpanel");

} // namespace

PaneController::PaneController(MainWindowParts &window, QObject *parent) : QObject(parent), m_window(window) {}

void PaneController::registerCommands(CommandRegistry &commands)
{
    using E = CommandErrors;
    m_lookupCommand = &commands.add({"lookup_toolbox"}, this, &PaneController::toggleLookupPanel);
    m_workdeskCommand = &commands.add({"show_workdesk"}, this, &PaneController::toggleWorkdeskPanel);
    m_assistantCommand = &commands.add({"assistant_pane"}, this, &PaneController::toggleAssistantPanel);
    commands.add({"clear_output_window", E::Reported}, this, &PaneController::clearOutputWindow);
}

// The View item mirrors its panel: checked, the panel goes; else it comes.
bool PaneController::togglePanel(const Command *item, const QString &panel)
{
    QAction *mirror = item ? item->action() : nullptr;
    DockingPanelManager *panels = m_window.panelManager();
    if (!mirror || !panels)
        return false;
    return mirror->isChecked() ? panels->hide(panel) : panels->show(panel);
}

void PaneController::toggleLookupPanel()
{
    togglePanel(m_lookupCommand, QStringLiteral("lookpanel"));
}

void PaneController::toggleWorkdeskPanel()
{
    togglePanel(m_workdeskCommand, QStringLiteral("workpanel"));
}

void PaneController::toggleAssistantPanel()
{
    togglePanel(m_assistantCommand, kAssistantPanel);
}

QString PaneController::clearOutputWindow()
{
    frmOutput *pane = m_window.assistantPane();
    if (!pane)
        return tr("The output box is not loaded.");
    pane->txtOp()->ClearOutput();
    return QString();
}

QAction *PaneController::assistantPaneItem() const
{
    return m_assistantCommand ? m_assistantCommand->action() : nullptr;
}

void PaneController::showAssistantPane()
{
    // The View item's check mark follows the panel: a shown panel needs nothing.
    DockingPanelManager *panels = m_window.panelManager();
    DockingPanel *panel = panels ? panels->panel(kAssistantPanel) : nullptr;
    if (panel && panel->isVisible())
        return;
    QAction *item = assistantPaneItem();
    if (item && item->isChecked())
        return;
    if (panel)
        panels->show(kAssistantPanel);
    if (item)
        item->setChecked(true);
}

void PaneController::selectOutputPage()
{
    frmOutput *pane = m_window.assistantPane();
    // Selecting the tab that is already selected changes nothing.
    if (!pane || pane->SelectedTab() == 1)
        return;
    pane->SelectTab(1);
}

frmOutput *PaneController::showAssistantPage(int tab)
{
    showAssistantPane();
    frmOutput *pane = m_window.assistantPane();
    if (pane)
        pane->SelectTab(tab);
    return pane;
}

void PaneController::putStatus(const QString &status, bool ifBreak, bool ifPrompt)
{
    const QString added = StatusLineText(status, ifBreak, ifPrompt);
    if (added.isEmpty())
        return;

    showAssistantPane();
    selectOutputPage();

    // The pane's box takes the lines of one burst together.
    if (frmOutput *pane = m_window.assistantPane())
        pane->txtOp()->AppendOutput(added);
}

void PaneController::runConsoleCommand(const QString &command)
{
    showAssistantPane();
    selectOutputPage();
    if (frmOutput *pane = m_window.assistantPane())
        pane->ExecuteCommand(command);
}

} // namespace Dalvex
