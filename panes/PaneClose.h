#pragma once

#include "core/Forms.h"

#include <QCloseEvent>
#include <QWidget>

namespace PaneClose {

// A docked pane lives until the program's shut-down unloads it (which takes it
// out of the loaded windows first): a close asked of it before then (the
// window's own close command) is refused. Otherwise the pane unloads, once,
// through `unload`, and closes.
template <typename Unload>
void handle(QWidget *pane, bool unloaded, QCloseEvent *event, Unload unload)
{
    if (!unloaded && Forms::isLoaded(pane)) {
        event->ignore();
        return;
    }
    if (!unloaded)
        unload();
    event->accept();
}

} // namespace PaneClose
