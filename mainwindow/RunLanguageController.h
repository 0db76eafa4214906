#pragma once

#include <QObject>
#include <QString>

namespace Dalvex {

class CommandRegistry;
class DocumentHost;
class MainWindowParts;
class PaneHost;

// The main window's Run and Language menus: the active language's run
// commands, the project's batch file and the associated program; the
// language chosen for the active document, the lookup items of the Insert
// and View menus, the indentation and auto-lookup toggles and the Language
// Manager. It keeps the Run menu's language items and the Language menu's
// check marks in step with the active document.
class RunLanguageController : public QObject
{
    Q_OBJECT
public:
    RunLanguageController(DocumentHost &documents, PaneHost &panes, MainWindowParts &window, QObject *parent = nullptr);

    // Declares the Run menu's commands.
    void registerCommands(CommandRegistry &registry);
    // The languages the reload adds to the Language menu reach
    // languageClicked; the Run menu's first item starts as the guidance item.
    void installMenuHandlers();

    // Rebuilds the Run menu's language items from the definition of the
    // active document's language (without a document: the checked one).
    void resetRunMenu();
    // Runs the Run menu's language item `index` on the active document.
    void runLanguageCommand(int index);
    void compileAndRun();
    void compileWithBatchFile();
    void runWithAssociatedProgram();

    // The Language menu's item `index` for the active document.
    void languageClicked(int index);
    // Gives the active document the language by its name ("Normal Text": none).
    void setLanguage(const QString &languageName);
    void autoLookupClicked();
    void lookupItemClicked(int index);
    void insertOtherClicked(int index);
    void indentationClicked();
    void languageManagerClicked();

private:
    void checkLanguageItem(const QString &language);
    void batchFinished(int exitCode);

    DocumentHost &m_documents;
    PaneHost &m_panes;
    MainWindowParts &m_window;
};

} // namespace Dalvex
