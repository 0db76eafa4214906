/*
 * Places the document area's child windows in strips or in rows along the bottom, sized from the
 * area's viewport. Both tilings share one helper that takes the visible, unminimised windows in
 * creation order and lays them edge to edge. The icon arrangement walks the same order but takes
 * only the minimised windows.
 */
#include "mainwindow/MdiArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace Dalvex {

namespace MdiArrangement {

namespace {

QList<QMdiSubWindow *> openWindows(QMdiArea &area)
{
    QList<QMdiSubWindow *> out;
    for (QMdiSubWindow *window : area.subWindowList(QMdiArea::CreationOrder)) {
        if (window->isVisible() && !window->isMinimized())
            out << window;
    }
    return out;
}

// Splits `total` pixels into `parts` strips whose sizes differ by one at most.
void tile(QMdiArea &area, bool horizontal)
{
    const QList<QMdiSubWindow *> windows = openWindows(area);
    if (windows.isEmpty())
        return;
    const QRect room = area.viewport()->rect();
    const int parts = int(windows.size());
    const int total = horizontal ? room.height() : room.width();
    int offset = 0;
    for (int i = 0; i < parts; ++i) {
        // The first total % parts strips get one extra pixel: 10 pixels over 3 windows give 4, 3
        // and 3, ending exactly at 10.
        const int size = total / parts + (i < total % parts ? 1 : 0);
        QMdiSubWindow *window = windows.at(i);
        // The window leaves its maximised state before its strip's geometry is set.
        if (window->isMaximized())
            window->showNormal();
        if (horizontal)
            window->setGeometry(0, offset, room.width(), size);
        else
            window->setGeometry(offset, 0, size, room.height());
        offset += size;
    }
}

} // namespace

void tileHorizontally(QMdiArea &area)
{
    tile(area, true);
}

void tileVertically(QMdiArea &area)
{
    tile(area, false);
}

void arrangeIcons(QMdiArea &area)
{
    const QRect room = area.viewport()->rect();
    int x = 0;
    int y = room.height();
    for (QMdiSubWindow *window : area.subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized() || !window->isVisible())
            continue;
        const QSize size = window->size();
        // The x > 0 test keeps an icon wider than the area on its own row instead of leaving an
        // empty row: with a 300-pixel width and 160-pixel icons, the second icon starts a new row
        // above.
        if (x > 0 && x + size.width() > room.width()) {
            x = 0;
            y -= size.height();
        }
        window->move(x, y - size.height());
        x += size.width();
    }
}

} // namespace MdiArrangement

} // namespace Dalvex
