#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class QWidget;

namespace Dalvex {

class CommandRegistry;
class MainWindowParts;
class PaneHost;

// The Tools and Help menus' commands: the binary editor, the editor
// options, the console colours, the help documents, the product website and
// licence, the About and Credits boxes, and View > Folders.
class HelpToolsController : public QObject
{
    Q_OBJECT
public:
    HelpToolsController(QWidget &window, PaneHost &panes, MainWindowParts &parts, QObject *parent = nullptr);

    // Declares the Tools and Help menus' commands.
    void registerCommands(CommandRegistry &registry);

    // Starts the binary editor without a file; "" or why it could not start.
    QString startBinaryEditor();
    void editOptions();
    void editConsoleColours();
    // Opens one of the program's help pages in the help-page window; a page
    // that cannot be found gives a message.
    void showHelpDocument(const QVariant &document);
    void showHelpCentre();
    void showQuickStart();
    void showFolderHelp();
    // The compiled help is not shipped: its item shows the HTML help centre.
    void showCompiledHelp();
    void openProductWebsite();
    void showLicense();
    void showAbout();
    void showCredits();
    // Opens the program folder's subfolder of View > Folders item `index`.
    void openProgramFolder(int index);

private:
    QWidget &m_window;
    PaneHost &m_panes;
    MainWindowParts &m_parts;
};

} // namespace Dalvex
