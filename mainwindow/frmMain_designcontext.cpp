// The design view's context menu: the document window forwards its design
// view's request and, later, the user's choice; both act on the design view
// of the window that asked.
#include "mainwindow/frmMain.h"

namespace Dalvex {

void frmMain::dhEdit_ShowContextMenu(int x, int y)
{
    dhEdit_ShowContextMenu(nullptr, x, y);
}

void frmMain::dhEdit_ShowContextMenu(QObject *window, int, int)
{
    m_designContextMenu.show(designControlOf(window));
}

void frmMain::dhEdit_ContextMenuAction(int itemIndex)
{
    dhEdit_ContextMenuAction(nullptr, itemIndex);
}

void frmMain::dhEdit_ContextMenuAction(QObject *window, int itemIndex)
{
    m_designContextMenu.act(designControlOf(window), itemIndex);
}

} // namespace Dalvex
