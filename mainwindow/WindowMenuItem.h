#pragma once

#include "panes/IndexedMenuItem.h"

#include <QString>

namespace Dalvex {

class MainWindowParts;

// An indexed item of the main window's menus, as a pane fills it: the item
// that the window's menu table declares under that control name.
class WindowMenuItem : public IndexedMenuItem
{
public:
    WindowMenuItem(MainWindowParts &window, const char *controlName);

    QAction *element(int index) const override;
    QAction *load(int index, const QString &caption) override;
    bool unload(int index) override;

private:
    MainWindowParts &m_window;
    const QString m_name;
};

} // namespace Dalvex
