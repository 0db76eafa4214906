#pragma once

#include <QList>
#include <QStringList>

namespace Dalvex {

class DesignControl;

// The design view's context menu: built afresh from the view's command
// states at every request, handed to the view, and the chosen entry's index
// turned back into a design command. The sections of the last build stay
// until the next one, so an index is read against the menu the user saw.
class DesignContextMenu
{
public:
    // The fixed entries "Cut" to "Remove Hyperlink", then the
    // absolute-position section when the view can position the selection,
    // then the table section when it can insert a row there.
    struct Menu {
        QStringList captions; // an empty caption is a separator
        QList<int> states;    // 0 available, 2 greyed out
    };

    // Builds the menu for the view's selection and hands it to the view.
    Menu show(const DesignControl &design);
    // Runs the command of entry `itemIndex` of the last menu built; a
    // separator or an index outside that menu runs nothing.
    void act(const DesignControl &design, int itemIndex) const;

    bool CtxAbsolute = false;
    bool CtxIsAbsolute = false;
    bool CtxTable = false;
    int CtxBase = 9;
    int CtxAbsCount = 0;
    int CtxTableCount = 0;
};

} // namespace Dalvex
