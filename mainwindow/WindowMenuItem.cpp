/*
 * Forwards each indexed-item call to the main window and names the item by the control name given
 * at construction, so a pane reaches that item by index alone.
 */
#include "mainwindow/WindowMenuItem.h"

#include "mainwindow/MainWindowParts.h"

namespace Dalvex {

WindowMenuItem::WindowMenuItem(MainWindowParts &window, const char *controlName)
    : m_window(window), m_name(QString::fromLatin1(controlName))
{
}

QAction *WindowMenuItem::element(int index) const
{
    return m_window.menuElement(m_name, index);
}

QAction *WindowMenuItem::load(int index, const QString &caption)
{
    return m_window.loadMenuItem(m_name, index, caption);
}

bool WindowMenuItem::unload(int index)
{
    return m_window.unloadMenuItem(m_name, index);
}

} // namespace Dalvex
