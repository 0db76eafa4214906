#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace Dalvex {

class CommandRegistry;
class MainWindowParts;
class PaneController;
class WindowController;
class frmWelcomeMain;

// The documents and their files: the File menu's commands (new, open,
// close, project folders, FTP, save, print, refresh, properties), the file
// context menus of the workdesk, inserting a file, re-opening the active
// document, the recent-files list, the task and note items and the stress
// test.
class FileController : public QObject
{
    Q_OBJECT
public:
    FileController(MainWindowParts &window, PaneController &panes, WindowController &windows,
                   QObject *parent = nullptr);

    // Declares the File menu's commands.
    void registerCommands(CommandRegistry &commands);

    QString newProject();
    QString newDocument();
    // A new text document at once, without the welcome dialog.
    QString newTextDocument();
    void openDocument();
    void closeDocument();
    QString openProjectFolder();
    void closeProjectFolder();
    QString openFromFtp();
    void saveToFtp();
    void saveDocument();
    void saveDocumentAs();
    QString saveAll();
    void print();
    void printerSetup();
    QString refreshLookupFolder();
    // The reason when the library tree could not be refreshed.
    QString refreshLibraryFolder();
    void showDocumentProperties();

    // The file context menu of `path` at x, y: twips of the client area of
    // the control (a scroll area's viewport), which gets the focus first.
    // True when an entry other than "&Open Now" was chosen, so the caller
    // refreshes its view; false for "&Open Now", a dismissed menu, a control
    // that is no window, and a path that names nothing (no menu).
    bool fileContextMenu(QObject *control, const QString &path, double x, double y);
    // The same for a list: only over one of its items (else false, no menu,
    // and the focus stays where it was).
    bool listContextMenu(QObject *list, const QString &path, double x, double y);

    // Inserts the whole text file at the caret of the active document, each
    // line ending in CR LF; a file that cannot be read gives a message.
    void insertFile(const QString &path);
    // Shows the assistant pane's recent-files list.
    void showRecentFiles();
    // Loads the active document's file again, dropping the changes since the
    // last save; the file is checked before the window closes.
    void reopenDocument();
    // The task and note items (0 add, 1 open, 2 delete) run the assistant
    // pane's actions on its Tasks or Notes page.
    void taskItemClicked(int index);
    void noteItemClicked(int index);
    // Opens the number of new documents asked for, closes every window and
    // reports both times.
    void stressTest();

private:
    // The loaded welcome dialog, else a new one.
    frmWelcomeMain *welcomeDialog();

    MainWindowParts &m_window;
    PaneController &m_panes;
    WindowController &m_windows;
};

} // namespace Dalvex
