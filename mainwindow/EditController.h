#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QTimer;
class SourceView;

namespace Dalvex {

class Command;
class CommandRegistry;
class MainWindowParts;
class frmDir;

// The Edit and Search menus' commands on the active document's source view
// (undo, the clipboard, selection, find, replace, go to line, the date and
// time), the exports to the library, View > White Spaces and Tools > Enable
// Autosave.
class EditController : public QObject
{
    Q_OBJECT
public:
    // `autosave` is the main window's timer of the autosave copies.
    EditController(MainWindowParts &window, QTimer &autosave, QObject *parent = nullptr);

    // Declares the edit, search, white-space and autosave commands.
    void registerCommands(CommandRegistry &commands);

    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void deleteSelection();
    void selectAll();
    void selectLine();
    void exportSelectionToLibrary();
    void exportFileToLibrary();
    // Inserts the date and the time at the caret.
    void insertDateTime();
    // Shows the white space in every document and the template editor, or
    // hides it, and keeps the choice.
    void toggleWhiteSpaces();
    void find();
    void findNext();
    void findPrevious();
    void replace();
    void gotoLine();
    // Switches the autosave copies on or off; the reason when the setting
    // cannot be kept.
    QString toggleAutosave();

private:
    SourceView *activeSourceView() const;
    void runSourceViewCommand(int command, const QVariant &argument = QVariant());
    // The selection's or the whole text's export: the library dialog asks
    // for a name and a folder of the library.
    void exportToLibrary(bool selection);
    // The library dialog of the exports: one instance, kept with the main
    // window, so the folder of its last OK stays.
    frmDir &libraryDialog();

    MainWindowParts &m_window;
    QTimer &m_autosave;
    const Command *m_whiteSpacesCommand = nullptr;
    const Command *m_autosaveCommand = nullptr;
    QPointer<frmDir> m_libraryDialog;
};

} // namespace Dalvex
