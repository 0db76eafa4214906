#pragma once

#include <QList>
#include <QString>

class QWidget;

// The program's loaded windows, found by name (the window's object name,
// such as "frmMain" or "frmAbout"). Scripts walk this collection, and the
// main window's shut-down unloads windows by name through it.
namespace Forms {

void add(QWidget *window);
QWidget *find(const QString &name);
QList<QWidget *> loaded();
// Whether the window is loaded: false once it was unloaded, also while it
// still awaits its deletion.
bool isLoaded(const QWidget *window);
// Closes and deletes the window; false when no window of that name is loaded.
bool unload(const QString &name);
bool unload(QWidget *window);
// Drops a window that unloaded itself and only waits for its deletion.
void remove(QWidget *window);
// Centres a window over its owner's frame (negative offsets allowed).
void centreOver(QWidget *window, const QWidget *owner);

} // namespace Forms
