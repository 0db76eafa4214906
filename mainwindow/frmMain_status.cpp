// The main window's writer of the assistant pane's output box, and its
// hand-over of console lines to the pane.
#include "mainwindow/frmMain.h"

#include "panes/OutputBox.h"
#include "panes/frmOutput.h"
#include "platform/panels/DockingPanelManager.h"

#include <QAction>

void frmMain::showAssistantPane()
{
    // The View item's check mark follows the panel: a shown panel needs nothing.
    DockingPanel *panel = m_panels ? m_panels->panel(QStringLiteral("outpanel")) : nullptr;
    if (panel && panel->isVisible())
        return;
    auto *item = findChild<QAction *>(QStringLiteral("mnuOutput"));
    if (item && item->isChecked())
        return;
    if (panel)
        m_panels->show(QStringLiteral("outpanel"));
    if (item)
        item->setChecked(true);
}

void frmMain::selectOutputPage()
{
    frmOutput *pane = assistantPane();
    // Selecting the tab that is already selected changes nothing.
    if (!pane || pane->SelectedTab() == 1)
        return;
    pane->SelectTab(1);
}

void frmMain::PutStatus(const QString &mStatus, bool IfBreak, bool IfPrompt)
{
    const QString added = StatusLineText(mStatus, IfBreak, IfPrompt);
    if (added.isEmpty())
        return;

    showAssistantPane();
    selectOutputPage();

    // The pane's box takes the lines of one burst together.
    if (frmOutput *pane = assistantPane())
        pane->txtOp()->AppendOutput(added);
}

void frmMain::ExecCommand(const QString &mCommand)
{
    showAssistantPane();
    selectOutputPage();
    if (frmOutput *pane = assistantPane())
        pane->ExecuteCommand(mCommand);
}
