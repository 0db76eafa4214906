#pragma once

namespace Dalvex {

// What a document window shows: its "ViewMode", the number of the tab chosen
// below it less one. Scripts, plug-ins and the menus see the number itself
// (frmDoc::ViewMode stays an int); -1 where a number is asked for means "the
// active window's".
enum ViewMode : int {
    ViewModeEdit = 0,   // the source view ("Edit" tab)
    ViewModeDesign = 1, // the design view ("Design" tab)
};

} // namespace Dalvex
