#pragma once

class QAction;
class QString;

namespace Dalvex {

// One indexed item of the main window's menus that a pane fills at run time:
// a row of elements that share one handler and differ by their index.
// Element 0 comes with the window; the pane adds the elements from 1 on,
// each after the last one, and removes them again.
class IndexedMenuItem
{
public:
    virtual ~IndexedMenuItem() = default;

    // Element `index`, or null when there is none.
    virtual QAction *element(int index) const = 0;
    // A new element `index` with that caption ("-" makes a separator), placed
    // after the last one; null when it exists or cannot be made.
    virtual QAction *load(int index, const QString &caption) = 0;
    // Removes an element made at run time (never element 0); false when
    // there is none.
    virtual bool unload(int index) = 0;
};

} // namespace Dalvex
