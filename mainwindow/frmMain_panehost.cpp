// What the panes ask of the main window that hosts them (PaneHost).
#include "mainwindow/frmMain.h"

#include "core/AppState.h"
#include "automation/frmScript.h"
#include "documents/DocumentMenus.h"
#include "documents/DocumentOpen.h"
#include "documents/frmDoc.h"
#include "mainwindow/AssistantPlugs.h"
#include "panes/frmNotes.h"
#include "panes/frmOutput.h"
#include "panes/frmWork.h"
#include "platform/explorer/FolderFileTree.h"
#include "panes/frmTask.h"
#include "platform/Twips.h"
#include "platform/panels/DockingPanelManager.h"

#include <QAction>
#include <QDockWidget>
#include <QMdiSubWindow>

namespace Dalvex {

// Gives a docked panel's inner rectangle in twips as left, top, right, bottom, using each axis's
// own DPI. With insets (4, 20, 4, 4) on a 200×300 pane, the pixel edges are 4, 20, 200 and 316
// before conversion. It is empty without a panel manager, without insets, or without a dock
// widget.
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
    // The file name is a property of the window ("" for one without a file).
    const QVariant own = child->property("Filename");
    if (own.isValid())
        return own.toString();
    // Falls back to the window's inner widget; a child with neither property gives an empty
    // string.
    QObject *document = child->widget();
    return document ? document->property("Filename").toString() : QString();
}

FolderFileTree *frmMain::projectTree()
{
    frmWork *work = workdesk();
    // Null while there is no workdesk or it has no tree.
    return work ? work->fftMain() : nullptr;
}

ProjectFolderHost *frmMain::projectFolderHost()
{
    return workdesk();
}

bool frmMain::openLocalFile(const QString &path)
{
    QString name = path;
    return OpenDocumentFile(this, name, false, false);
}

void frmMain::newDocument(const QString &fileType)
{
    CreateNewDocument(this, fileType);
}

void frmMain::insertFile(const QString &path)
{
    InsertFile(path);
}

void frmMain::insertText(const QString &text)
{
    if (SourceView *view = activeSourceView())
        InsertTextAtCaret(this, view, text);
}

bool frmMain::fileContextMenu(QWidget *control, const QString &path, int x, int y, int shift)
{
    return FileContextMenu(control, path, x, y, shift);
}

bool frmMain::runScript(const QString &caption, const QString &script)
{
    // Always reports success, whatever the script does.
    DoScript(&automation(), caption, script);
    return true;
}

// The task and note editors, made for each action over the main window.
void frmMain::taskAction(const QString &action, QTreeWidgetItem *row)
{
    // Each editor lives only for this one action; nothing happens without the assistant pane.
    if (auto *pane = assistantPane()) {
        frmTask editor(pane->lstTodo(), m_state.Folders.TaskCategoriesFile, this);
        editor.DoAction(action, row);
    }
}

void frmMain::noteAction(const QString &action, QTreeWidgetItem *row)
{
    if (auto *pane = assistantPane()) {
        frmNotes editor(pane->lstNotes(), m_state.Folders.NoteCategoriesFile, this);
        editor.DoAction(action, row);
    }
}

void frmMain::loadAssistantPlugs(frmOutput &pane)
{
    AssistantPlugs::LoadAssistantPlugs(pane, &automation());
}

QStringList frmMain::languageNames()
{
    QStringList names;
    const QList<QAction *> items = languageMenuItems();
    // Element 0 is skipped, and separators become "-"; items (first, C, separator, Java) give C,
    // -, Java.
    for (qsizetype i = 1; i < items.size(); ++i)
        names << (items.at(i)->isSeparator() ? QStringLiteral("-") : items.at(i)->text());
    return names;
}

bool frmMain::autoLookupChecked()
{
    QAction *item = menuItem(QStringLiteral("mnuAutoLookup"));
    // False when the table has no such item.
    return item && item->isChecked();
}

void frmMain::popupLookupTabsMenu(const QPoint &at)
{
    // Nothing pops up when no menu has that name.
    if (QMenu *tabs = menu(QStringLiteral("mnuLookuptabs")))
        tabs->popup(at);
}

} // namespace Dalvex
