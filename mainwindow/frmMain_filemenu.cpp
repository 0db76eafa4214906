// The file context menus that the workdesk's trees and lists show.
#include "mainwindow/frmMain.h"

#include "documents/ShellContextMenu.h"
#include "platform/Twips.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>

#include <optional>

namespace Dalvex {

namespace {

// Where the control's mouse events arrive: a scroll area's viewport.
QWidget *clientArea(QWidget *control)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
        return area->viewport();
    return control;
}

// A point in twips of the control's client area, in pixels of that area.
QPoint clientPoint(QWidget *client, double x, double y)
{
    return Twips::pointToPixels(x, y, client->logicalDpiX(), client->logicalDpiY());
}

} // namespace

bool frmMain::FileContextMenu(QObject *objLB, const QString &FilPath, double x, double y, int Shift)
{
    Q_UNUSED(Shift);
    auto *control = qobject_cast<QWidget *>(objLB);
    if (!control)
        return false;
    QWidget *client = clientArea(control);
    const QPoint screenPoint = client->mapToGlobal(clientPoint(client, x, y));
    control->setFocus(Qt::MouseFocusReason);
    if (FilPath.isEmpty())
        return false;
    return ShowShellContextMenu(this, FilPath, screenPoint, FilPath);
}

bool frmMain::ShellContextMenu(QObject *objLB, const QString &FilPath, double x, double y, int Shift)
{
    auto *list = qobject_cast<QAbstractItemView *>(objLB);
    if (!list)
        return false;
    // Over empty space of the list there is no item, and no menu.
    if (!list->indexAt(clientPoint(list->viewport(), x, y)).isValid())
        return false;
    return FileContextMenu(objLB, FilPath, x, y, Shift);
}

} // namespace Dalvex
