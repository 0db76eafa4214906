#pragma once

#include <QPoint>
#include <QString>

class QWidget;

namespace Dalvex {

class DocumentHost;

// The file context menu of one file or folder with the editor's own entries:
// "&Open Now" on top (opens `fileName` in the host, the editor's main window;
// disabled on a folder)
// and, for a file, "&Edit With Binary Editor" among the ways of opening it.
// `owner` owns the menu; its top-left corner is at the screen point. True
// when any entry but "&Open Now" was chosen, whether or not its action then
// succeeded; false for "&Open Now", a dismissed menu, and a path that is
// empty, relative or names nothing on disk (no menu then).
bool ShowShellContextMenu(DocumentHost *host, QWidget *owner, const QString &path, const QPoint &screenPoint,
                          const QString &fileName);

} // namespace Dalvex
