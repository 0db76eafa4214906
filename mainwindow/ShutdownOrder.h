#pragma once

#include "core/Forms.h"

#include <QWidget>

#include <vector>

namespace Dalvex {

// The kinds of window the main window's unload closes one by one, in the
// order they go: each by the name it is reported by and a test of its class.
struct UnloadedWindowKind {
    const char *name;
    bool (*isOfKind)(const QObject *window);
};

const std::vector<UnloadedWindowKind> &WindowUnloadOrder();

// The first loaded window of that kind; null when none is loaded.
QWidget *FirstLoadedWindow(const UnloadedWindowKind &kind);

// The first loaded window of the class; null when none is loaded.
template <class Window>
Window *FirstLoaded()
{
    for (QWidget *window : Forms::loaded()) {
        if (auto *found = qobject_cast<Window *>(window))
            return found;
    }
    return nullptr;
}

} // namespace Dalvex
