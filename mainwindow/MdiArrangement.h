#pragma once

class QMdiArea;

namespace Dalvex {

// The window arrangements of the document area beside Qt's cascade.
namespace MdiArrangement {

// The open (not minimised) child windows, each the area's full width, one
// under the other.
void tileHorizontally(QMdiArea &area);
// The open child windows, each the area's full height, side by side.
void tileVertically(QMdiArea &area);
// The minimised child windows in a row along the bottom of the area, left to
// right, starting a new row above when one is full.
void arrangeIcons(QMdiArea &area);

} // namespace MdiArrangement

} // namespace Dalvex
