// The command dispatcher: every feature that runs by name goes through ExecM.
#include "mainwindow/frmMain.h"

#include "core/Forms.h"
#include "documents/frmDoc.h"
#include "mainwindow/CommandTable.h"
#include "panes/frmWelcomeMain.h"
#include "platform/NamedMembers.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QTabBar>

namespace Dalvex {

namespace {

// Runs the procedure; its text result (a failure's description) or "".
QString invokeProcedure(QObject *target, const CommandEntry &entry)
{
    const int arguments = entry.argument == CommandArgument::None ? 0 : 1;
    const QString procedure = QString::fromLatin1(entry.procedure);
    const NamedMembers::Member *member = NamedMembers::find(target->metaObject(), procedure);
    const QMetaMethod method = member ? NamedMembers::chooseMethod(target->metaObject(), *member, arguments, procedure)
                                      : QMetaMethod();
    if (!method.isValid() || method.parameterCount() != arguments)
        return QString();
    NamedMembers::MethodCall call(method);
    if (!call.callable())
        return QString();
    if (entry.argument == CommandArgument::True && !call.setArgument(0, true))
        return QString();
    if (entry.argument == CommandArgument::EmptyText && !call.setArgument(0, QString()))
        return QString();
    const QVariant result = call.invoke(target);
    return result.typeId() == QMetaType::QString ? result.toString() : QString();
}

} // namespace

QString frmMain::ExecM(const QString &menuText, QString *withoutFullStops)
{
    SkipNextCommand = false;
    const QString result = ExecCmd(menuText, withoutFullStops);
    SkipNextCommand = true;
    return result;
}

QString frmMain::ExecEntry(const CommandEntry *entry)
{
    SkipNextCommand = false;
    const QString result = dispatch(entry, bringDesignTextUp());
    SkipNextCommand = true;
    return result;
}

QString frmMain::ExecCmd(const QString &menuText, QString *withoutFullStops)
{
    const int viewMode = bringDesignTextUp();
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
    return dispatch(FindCommand(name), viewMode);
}

int frmMain::bringDesignTextUp()
{
    auto *document = qobject_cast<frmDoc *>(activeChild());
    const int viewMode = document ? document->ViewMode : 0;
    if (viewMode == 1)
        document->UpdateText();
    return viewMode;
}

QString frmMain::dispatch(const CommandEntry *entry, int viewMode)
{
    QString result;
    if (entry)
        result = runCommand(*entry, viewMode);
    if (!entry || entry->refocus)
        refocusActiveChild();
    return result;
}

QString frmMain::runCommand(const CommandEntry &entry, int viewMode)
{
    if (entry.designCommand != 0 && viewMode != 0) {
        auto *document = qobject_cast<frmDoc *>(activeChild());
        const DesignControl design(document ? document->dhEdit() : nullptr);
        if (!design.ExecCommand(entry.designCommand, entry.designOption))
            return tr("The design view cannot run this command.");
        return QString();
    }
    if (!entry.procedure)
        return QString();
    QObject *target = this;
    if (entry.window) {
        target = formOnDemand(QString::fromLatin1(entry.window));
        if (!target)
            return QString();
    }
    const QString failure = invokeProcedure(target, entry);
    return entry.errors == CommandErrors::Reported ? failure : QString();
}

QWidget *frmMain::formOnDemand(const QString &name)
{
    // The command table names the window its procedure belongs to.
    if (QWidget *loaded = Forms::find(name))
        return loaded;
    if (name == QLatin1String("frmWelcomeMain"))
        return welcomeDialog();
    return nullptr;
}

frmWelcomeMain *frmMain::welcomeDialog()
{
    for (QWidget *window : Forms::loaded()) {
        if (auto *welcome = qobject_cast<frmWelcomeMain *>(window))
            return welcome;
    }
    return new frmWelcomeMain(*this, this);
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
