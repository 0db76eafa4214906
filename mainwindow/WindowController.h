#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class QMimeData;

namespace Dalvex {

class Command;
class CommandRegistry;
class MainWindowParts;

// The arrangement of the document windows: the Window menu's tiling,
// cascading and closing of every window, the window tabs, the View items
// of the status bar and the tab strip, and files dropped on the frame.
class WindowController : public QObject
{
    Q_OBJECT
public:
    WindowController(MainWindowParts &window, QObject *parent = nullptr);

    // Declares the window and bar commands.
    void registerCommands(CommandRegistry &commands);

    void tileHorizontally();
    void tileVertically();
    void arrangeIcons();
    void cascade();
    // Asks about changed documents, then closes every document window, the
    // browser window and the picture viewer; false when the user cancelled.
    bool closeAllWindows();
    // View > Status Bar and View > Window Tabs: each item's check mark
    // shows or hides its bar.
    QString toggleStatusBar();
    QString toggleWindowTabs();

    // The window tab strip's selection changed or its selected tab was
    // clicked: that tab's window comes forward.
    void windowTabClicked();
    // Selects a tab; the one already selected is clicked again.
    void selectWindowTab(int index);

    // The picture key of a file's type by its extension.
    static QString FileIconKey(const QString &filename);
    // Drag-over: whether the data may be dropped (local files only).
    static bool acceptsDrop(const QMimeData *data);
    // Opens every local file of the data, in order.
    void dropFiles(const QMimeData *data);

private:
    MainWindowParts &m_window;
    const Command *m_statusBarCommand = nullptr;
    const Command *m_windowTabsCommand = nullptr;
};

} // namespace Dalvex
