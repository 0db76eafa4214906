// The main window's writer of the assistant pane's output box, and its
// hand-over of console lines to the pane.
#include "mainwindow/frmMain.h"

#include "core/Forms.h"
#include "panes/OutputBox.h"
#include "platform/panels/DockingPanelManager.h"

#include <QAction>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextCursor>

namespace Dalvex {

QWidget *frmMain::outputPane() const
{
    return Forms::find(QStringLiteral("frmOutput"));
}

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
    QWidget *pane = outputPane();
    if (!pane)
        return;
    if (!m_outputTabs || !pane->isAncestorOf(m_outputTabs))
        m_outputTabs = pane->findChild<QTabBar *>(QStringLiteral("tabs"));
    // Selecting the tab that is already selected changes nothing.
    if (m_outputTabs && m_outputTabs->currentIndex() == 0)
        return;
    QMetaObject::invokeMethod(pane, "SelectTab", Q_ARG(int, 1));
}

void frmMain::PutStatus(const QString &mStatus, bool IfBreak, bool IfPrompt)
{
    const QString added = StatusLineText(mStatus, IfBreak, IfPrompt);
    if (added.isEmpty())
        return;

    showAssistantPane();
    selectOutputPage();

    QWidget *pane = outputPane();
    if (!pane)
        return;
    if (!m_txtOp || !pane->isAncestorOf(m_txtOp))
        m_txtOp = pane->findChild<QPlainTextEdit *>(QStringLiteral("txtOp"));
    if (!m_txtOp)
        return;

    // The pane's box takes the lines of one burst together; a plain box
    // takes each at once.
    if (QMetaObject::invokeMethod(m_txtOp, "AppendOutput", Q_ARG(QString, added)))
        return;
    QTextCursor end(m_txtOp->document());
    end.movePosition(QTextCursor::End);
    end.insertText(added);
    // The caret goes to the end, so the newest line is in view.
    m_txtOp->setTextCursor(end);
}

void frmMain::ExecCommand(const QString &mCommand)
{
    showAssistantPane();
    selectOutputPage();
    if (QWidget *pane = outputPane())
        QMetaObject::invokeMethod(pane, "ExecuteCommand", Q_ARG(QString, mCommand));
}

} // namespace Dalvex
