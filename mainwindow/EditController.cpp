// The Edit and Search menus' commands: clipboard, undo, selection, export to
// the library, date and time, white space, find and go to line, autosave.
#include "mainwindow/EditController.h"

#include "core/AppState.h"
#include "core/ClockText.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "core/WindowSettings.h"
#include "core/WindowSettingsTarget.h"
#include "documents/DocumentMenus.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowParts.h"
#include "panes/frmDir.h"
#include "panes/frmWork.h"
#include "platform/DialogSeam.h"
#include "platform/WholeFileWriter.h"
#include "platform/designview/DesignCommands.h"
#include "platform/explorer/FolderFileTree.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QDateTime>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>

namespace Dalvex {

namespace {

// The message for a library file that cannot be written; exportToLibrary puts a blank line after
// it and then the system's reason.
const QString kExportFailed = QStringLiteral("Unable to export the file. Try entering a valid name");

// The library file of an export: inside the folder, whether or not the
// folder's text ends with a separator.
QString libraryFilePath(const QString &folder, const QString &name)
{
    // Either separator counts, so the folder gets no second one. For example, folder "/lib/" or
    // "/lib" with the name "a" both give "/lib/a.txt".
    const bool separated = folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
    return folder + (separated ? QString() : QStringLiteral("/")) + name + QStringLiteral(".txt");
}

} // namespace

// Both the window parts and the timer are held by reference, so they must outlive the controller.
EditController::EditController(MainWindowParts &window, QTimer &autosave, QObject *parent)
    : QObject(parent), m_window(window), m_autosave(autosave)
{
}

// The white-space and autosave handlers read the checked state of their own command's action
// through the pointers kept here, so this must run before either toggle is called.
void EditController::registerCommands(CommandRegistry &commands)
{
    using E = CommandErrors;
    using C = EditController;
    commands.add({"undo"}, this, &C::undo);
    commands.add({"redo"}, this, &C::redo);
    commands.add({"cut", E::Skipped, true, DesignCmd::Cut, DesignCmd::DontPromptUser}, this, &C::cut);
    commands.add({"copy", E::Skipped, true, DesignCmd::Copy, DesignCmd::DontPromptUser}, this, &C::copy);
    commands.add({"paste", E::Skipped, true, DesignCmd::Paste, DesignCmd::DontPromptUser}, this, &C::paste);
    commands.add({"delete", E::Skipped, true, DesignCmd::Delete, DesignCmd::DontPromptUser}, this, &C::deleteSelection);
    commands.add({"select_all", E::Skipped, true, DesignCmd::SelectAll, DesignCmd::DontPromptUser}, this,
                 &C::selectAll);
    commands.add({"select_line"}, this, &C::selectLine);
    commands.add({"export_selection_to_library"}, this, &C::exportSelectionToLibrary);
    commands.add({"export_file_to_library"}, this, &C::exportFileToLibrary);
    commands.add({"date/time"}, this, &C::insertDateTime);
    m_whiteSpacesCommand = &commands.add({"white_spaces"}, this, &C::toggleWhiteSpaces);
    commands.add({"find", E::Skipped, true, DesignCmd::FindText, DesignCmd::PromptUser}, this, &C::find);
    commands.add({"find_next"}, this, &C::findNext);
    commands.add({"find_previous"}, this, &C::findPrevious);
    commands.add({"replace"}, this, &C::replace);
    commands.add({"goto_line"}, this, &C::gotoLine);
    m_autosaveCommand = &commands.add({"enable_autosave", E::Reported}, this, &C::toggleAutosave);
}

// Null when there is no document area, no active sub-window, or the active one is not a frmDoc
// holding a document slot. Every edit and search command goes through this, so with no document it
// does nothing.
SourceView *EditController::activeSourceView() const
{
    QMdiArea *area = m_window.documentArea();
    auto *document = qobject_cast<frmDoc *>(area ? area->activeSubWindow() : nullptr);
    return IsDocumentWindow(document) ? document->rt() : nullptr;
}

// The default argument is an invalid QVariant. The command's result is dropped.
void EditController::runSourceViewCommand(int command, const QVariant &argument)
{
    if (SourceView *view = activeSourceView())
        view->ExecuteCmd(command, argument);
}

void EditController::exportToLibrary(bool selection)
{
    SourceView *view = activeSourceView();
    if (!view)
        return;
    // An empty selection or an empty document returns here, before the library dialog is shown.
    const QString text = selection ? view->SelText() : view->Text();
    if (text.isEmpty())
        return;
    QString folder;
    // The dialog fills `folder` through its reference and returns the name.
    const QString name = libraryDialog().GetLibPath(folder, QStringLiteral("Export To Library"),
                                                    QStringLiteral("Select Folder To Export"),
                                                    QStringLiteral("Description"), selection, true);
    // An empty folder or name means the user cancelled.
    if (folder.isEmpty() || name.trimmed().isEmpty())
        return;
    // The message names the system's reason after its own text.
    QString why;
    // One CR LF is added after the text before it is encoded as UTF-8, so "abc" is written as
    // "abc\r\n". The file is named after the description typed in the dialog, with ".txt" added.
    if (!WholeFileWriter::writeFile(libraryFilePath(folder, name), (text + QStringLiteral("\r\n")).toUtf8(), &why)) {
        Dialogs::MsgBox(kExportFailed + QStringLiteral("\r\n\r\n") + why, vbInformation, AppTitle);
        return;
    }
    // This runs only after a successful write, so the library tree shows the new file. It is
    // skipped when the workdesk or its library tree is gone.
    frmWork *work = m_window.workdesk();
    if (work && work->fftLib())
        work->fftLib()->RefreshTree();
}

// The dialog is made on first use, parented to the frame. The QPointer becomes null if the dialog
// is destroyed, and a new one is then made here.
frmDir &EditController::libraryDialog()
{
    if (!m_libraryDialog)
        m_libraryDialog = new frmDir(m_window.appState().Folders.Library, &m_window.frame());
    frmWork *work = m_window.workdesk();
    // The tree is set again on every call, because the workdesk and its library tree may have
    // changed or gone since the last export.
    m_libraryDialog->setLibraryTree(work ? work->fftLib() : nullptr);
    return *m_libraryDialog;
}

void EditController::undo()
{
    if (SourceView *view = activeSourceView())
        view->Undo();
}

void EditController::redo()
{
    if (SourceView *view = activeSourceView())
        view->Redo();
}

void EditController::cut()
{
    if (SourceView *view = activeSourceView())
        view->Cut();
}

void EditController::copy()
{
    if (SourceView *view = activeSourceView())
        view->Copy();
}

void EditController::paste()
{
    if (SourceView *view = activeSourceView())
        view->Paste();
}

// Deleting replaces the selection with an empty string, which goes through the view's own editing.
void EditController::deleteSelection()
{
    if (SourceView *view = activeSourceView())
        view->SetSelText(QString());
}

void EditController::selectAll()
{
    runSourceViewCommand(SourceView::CmdSelectAll);
}

void EditController::selectLine()
{
    runSourceViewCommand(SourceView::CmdSelectLine);
}

void EditController::exportSelectionToLibrary()
{
    exportToLibrary(true);
}

void EditController::exportFileToLibrary()
{
    exportToLibrary(false);
}

void EditController::insertDateTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The text is the date in the locale's short format, then a slash, then LongTimeText's time.
    const QString text = QLocale().toString(now.date(), QLocale::ShortFormat) + QLatin1Char('/')
                         + LongTimeText(now.time());
    // The view may be null here; the decision for that case is left to InsertTextAtCaret.
    InsertTextAtCaret(m_window.documentWindowHost(), activeSourceView(), text);
}

void EditController::toggleWhiteSpaces()
{
    QAction *item = m_whiteSpacesCommand->action();
    // The new state is the opposite of the current check mark. The mark is set only after every
    // document has been updated.
    const bool show = !item->isChecked();
    // The document table is indexed from 1 to kMaxDocumentWindows inclusive. Empty or non-document
    // slots are skipped.
    for (int slot = 1; slot <= kMaxDocumentWindows; ++slot) {
        if (frmDoc *document = m_window.documentTable().DocumentWindows[slot]; IsDocumentWindow(document))
            document->rt()->SetDisplayWhitespace(show);
    }
    item->setChecked(show);
    WindowSettingsTarget &settings = m_window.viewSettingsTarget();
    settings.setTemplateEditorShowsWhitespace(true);
    SaveWhitespaceSetting(settings);
}

void EditController::find()
{
    runSourceViewCommand(SourceView::CmdFind);
}

void EditController::findNext()
{
    runSourceViewCommand(SourceView::CmdFindNext);
}

void EditController::findPrevious()
{
    runSourceViewCommand(SourceView::CmdFindPrevious);
}

void EditController::replace()
{
    runSourceViewCommand(SourceView::CmdFindReplace);
}

void EditController::gotoLine()
{
    runSourceViewCommand(SourceView::CmdGotoLine, -1);
}

QString EditController::toggleAutosave()
{
    QAction *item = m_autosaveCommand->action();
    item->setChecked(!item->isChecked());
    const bool on = item->isChecked();
    // The check mark is flipped before the save. When the save fails, the returned text is the
    // error and the timer is left as it was. An empty string means success.
    if (!SaveSetting(SettingsKeys::Autosave, on))
        return tr("The autosave setting cannot be written.");
    // The timer is started or stopped only after the setting has been written.
    on ? m_autosave.start() : m_autosave.stop();
    return QString();
}

} // namespace Dalvex
