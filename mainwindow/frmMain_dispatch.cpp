// The command dispatcher: every command that runs by its id goes through ExecM.
#include "mainwindow/frmMain.h"

#include "core/Forms.h"
#include "documents/DocumentDesignView.h"
#include "documents/frmDoc.h"
#include "mainwindow/CommandNames.h"
#include "mainwindow/CommandRegistry.h"
#include "platform/designview/DesignViewControl.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QTabBar>

namespace Dalvex {

QString frmMain::ExecM(const QString &menuText, QString *withoutFullStops)
{
    SkipNextCommand = false;
    const QString result = ExecCmd(menuText, withoutFullStops);
    SkipNextCommand = true;
    return result;
}

QString frmMain::ExecEntry(const Command *command)
{
    // Put off, the command reports nothing: a menu item or a button, whose
    // press has no answer to give.
    if (runAfterDesignWait([this, command] { ExecEntry(command); }))
        return QString();
    letHeldKeysIn();
    SkipNextCommand = false;
    const QString result = dispatch(command, bringDesignTextUp());
    SkipNextCommand = true;
    return result;
}

QString frmMain::ExecCmd(const QString &menuText, QString *withoutFullStops)
{
    // A command that comes in while the design view waits for its page (from
    // a plug-in, a script or a timer that the wait lets run) cannot read the
    // page there: the edits not yet taken would be missing from what it
    // reads, and a save would even show the page again without them. It runs
    // once the wait is over, as a menu item pressed then does, and so reports
    // nothing.
    const bool designWaits = activeDesignWaits();
    const int viewMode = designWaits ? 0 : bringDesignTextUp();
    if (withoutFullStops)
        *withoutFullStops = menuText;
    if (SkipNextCommand) {
        SkipNextCommand = false;
        return QString();
    }
    QString text = menuText;
    const QString name = NormaliseCommandName(text);
    if (withoutFullStops)
        *withoutFullStops = text;
    const Command *command = m_commands->find(name);
    if (designWaits && runAfterDesignWait([this, command] { ExecEntry(command); }))
        return QString();
    return dispatch(command, viewMode);
}

int frmMain::bringDesignTextUp()
{
    auto *document = qobject_cast<frmDoc *>(activeChild());
    const int viewMode = document ? document->ViewMode : 0;
    if (viewMode == 1)
        document->UpdateText();
    return viewMode;
}

void frmMain::letHeldKeysIn()
{
    if (auto *document = qobject_cast<frmDoc *>(activeChild()))
        document->designSide().letHeldKeysReachThePage();
}

bool frmMain::activeDesignWaits()
{
    auto *document = qobject_cast<frmDoc *>(activeChild());
    const DesignViewControl *view = document ? document->designSide().designView() : nullptr;
    return view && view->isWaiting();
}

bool frmMain::runAfterDesignWait(std::function<void()> action)
{
    auto *document = qobject_cast<frmDoc *>(activeChild());
    return document && document->designSide().runAfterWait(std::move(action));
}

QString frmMain::dispatch(const Command *command, int viewMode)
{
    QString result;
    if (command)
        result = runEntry(*command, viewMode);
    if (!command || command->refocus())
        refocusActiveChild();
    return result;
}

QString frmMain::runEntry(const Command &command, int viewMode)
{
    if (command.designCommand() != 0 && viewMode != 0) {
        auto *document = qobject_cast<frmDoc *>(activeChild());
        const DesignControl design(document ? document->dhEdit() : nullptr);
        if (!design.ExecCommand(command.designCommand(), command.designOption()))
            return tr("The design view cannot run this command.");
        return QString();
    }
    return m_commands->run(command);
}

void frmMain::refocusActiveChild()
{
    QMdiSubWindow *child = activeChild();
    if (!child)
        return;
    if (auto *document = qobject_cast<frmDoc *>(child)) {
        QWidget *view = document->ViewMode == 1 && document->dhEdit() ? document->dhEdit()
                                                                      : static_cast<QWidget *>(document->rt());
        view->setFocus();
        return;
    }
    child->setFocus();
}

QString frmMain::UnloadAndEnd()
{
    if (!close())
        return QString();
    QCoreApplication::quit();
    return QString();
}

} // namespace Dalvex
