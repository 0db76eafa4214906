// What the panes ask of the main window that hosts them (PaneHost).
#include "mainwindow/frmMain.h"

#include "automation/frmScript.h"
#include "documents/DocumentOpen.h"
#include "mainwindow/AssistantPlugs.h"
#include "panes/frmNotes.h"
#include "panes/frmOutput.h"
#include "panes/frmTask.h"
#include "platform/Twips.h"
#include "platform/panels/DockingPanelManager.h"

#include <QDockWidget>
#include <QMdiSubWindow>

PaneHost::PanelArea frmMain::panelArea(const QString &panel)
{
    const auto insets = m_panels ? m_panels->insets(panel) : std::nullopt;
    DockingPanel *docking = m_panels ? m_panels->panel(panel) : nullptr;
    QWidget *pane = docking && docking->dock() ? docking->dock()->widget() : nullptr;
    if (!insets || !pane)
        return std::nullopt;
    const int dpiX = pane->logicalDpiX();
    const int dpiY = pane->logicalDpiY();
    const auto [left, top, right, bottom] = *insets;
    return std::array<int, 4>{Twips::fromPixels(left, dpiX), Twips::fromPixels(top, dpiY),
                              Twips::fromPixels(left + pane->width() - right, dpiX),
                              Twips::fromPixels(top + pane->height() - bottom, dpiY)};
}

QString frmMain::activeDocumentFilename()
{
    QMdiSubWindow *child = activeChild();
    if (!child)
        return QString();
    // A document window is the child itself; other windows hold theirs inside.
    const QVariant own = child->property("Filename");
    if (own.isValid())
        return own.toString();
    QObject *document = child->widget();
    if (!document)
        return QString();
    const QVariant property = document->property("Filename");
    if (property.isValid())
        return property.toString();
    QString name;
    QMetaObject::invokeMethod(document, "Filename", Q_RETURN_ARG(QString, name));
    return name;
}

bool frmMain::openLocalFile(const QString &path)
{
    QString name = path;
    return OpenDocumentFile(name, false, false);
}

void frmMain::insertFile(const QString &path)
{
    InsertFile(path);
}

bool frmMain::fileContextMenu(QWidget *control, const QString &path, int x, int y, int shift)
{
    return FileContextMenu(control, path, x, y, shift);
}

bool frmMain::runScript(const QString &caption, const QString &script)
{
    DoScript(caption, script);
    return true;
}

// The task and note editors, made for each action over the main window.
void frmMain::taskAction(const QString &action, QTreeWidgetItem *row)
{
    if (auto *pane = assistantPane()) {
        frmTask editor(pane->lstTodo(), this);
        editor.DoAction(action, row);
    }
}

void frmMain::noteAction(const QString &action, QTreeWidgetItem *row)
{
    if (auto *pane = assistantPane()) {
        frmNotes editor(pane->lstNotes(), this);
        editor.DoAction(action, row);
    }
}

void frmMain::loadAssistantPlugs(frmOutput &pane)
{
    AssistantPlugs::LoadAssistantPlugs(pane);
}
