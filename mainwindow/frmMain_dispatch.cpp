// The command dispatcher: every feature that runs by name goes through ExecM.
#include "mainwindow/frmMain.h"

#include "core/CallByName.h"
#include "core/Forms.h"
#include "documents/DocumentNeighbours.h"
#include "documents/frmDoc.h"
#include "mainwindow/CommandTable.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QTabBar>

namespace {

// The method of that name (letter case ignored) taking `arguments` values.
QMetaMethod findMethod(const QObject *target, const char *name, int arguments)
{
    const QMetaObject *meta = target->metaObject();
    const QByteArray wanted = QByteArray(name).toLower();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.access() == QMetaMethod::Public && method.parameterCount() == arguments
            && method.name().toLower() == wanted)
            return method;
    }
    return QMetaMethod();
}

// Runs the procedure; its text result (a failure's description) or "".
QString invokeProcedure(QObject *target, const CommandEntry &entry)
{
    const int arguments = entry.argument == CommandArgument::None ? 0 : 1;
    const QMetaMethod method = findMethod(target, entry.procedure, arguments);
    if (!method.isValid())
        return QString();
    QString text;
    QVariant variant;
    bool ok = false;
    const bool flag = true;
    const QString empty;
    auto call = [&](auto returnArgument) {
        switch (entry.argument) {
        case CommandArgument::None: return method.invoke(target, Qt::DirectConnection, returnArgument);
        case CommandArgument::True: return method.invoke(target, Qt::DirectConnection, returnArgument, Q_ARG(bool, flag));
        case CommandArgument::EmptyText:
            return method.invoke(target, Qt::DirectConnection, returnArgument, Q_ARG(QString, empty));
        }
        return false;
    };
    switch (method.returnMetaType().id()) {
    case QMetaType::QString:
        ok = call(Q_RETURN_ARG(QString, text));
        return ok ? text : QString();
    case QMetaType::QVariant:
        ok = call(Q_RETURN_ARG(QVariant, variant));
        return ok && variant.typeId() == QMetaType::QString ? variant.toString() : QString();
    default:
        call(QGenericReturnArgument());
        return QString();
    }
}

} // namespace

QString frmMain::ExecM(QString &menuText)
{
    SkipNextCommand = false;
    const QString result = ExecCmd(menuText);
    SkipNextCommand = true;
    return result;
}

QString frmMain::ExecM(const QString &menuText)
{
    QString text = menuText;
    return ExecM(text);
}

QString frmMain::ExecCmd(const QString &menuText)
{
    QString text = menuText;
    return ExecCmd(text);
}

QString frmMain::ExecCmd(QString &menuText)
{
    QMdiSubWindow *child = activeChild();
    const QVariant mode = child ? child->property("ViewMode") : QVariant();
    const int viewMode = mode.isValid() ? mode.toInt() : 0;
    if (viewMode == 1)
        CallByName(child, "UpdateText");

    if (SkipNextCommand) {
        SkipNextCommand = false;
        return QString();
    }

    const QString name = NormaliseCommandName(menuText);
    const CommandEntry *entry = FindCommand(name);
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
        const auto &design = documentNeighbours().DesignCommand;
        if (!document || !design || !design(*document, entry.designCommand, entry.designOption))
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
    if (QWidget *loaded = Forms::find(name))
        return loaded;
    if (name == QLatin1String("frmWelcomeMain") && m_neighbours.CreateWelcomeDialog)
        return m_neighbours.CreateWelcomeDialog();
    return nullptr;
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
