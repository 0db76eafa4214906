// The Edit, View and Search menus' commands: clipboard, undo, selection,
// export to the library, date and time, panels, status bar, window tabs,
// white space, find and go to line, autosave.
#include "mainwindow/frmMain.h"

#include "core/ClockText.h"

#include "core/AppState.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "core/WindowSettings.h"
#include "documents/DocumentMenus.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "panes/OutputBox.h"
#include "panes/frmDir.h"
#include "panes/frmOutput.h"
#include "panes/frmWork.h"
#include "platform/DialogSeam.h"
#include "platform/explorer/FolderFileTree.h"
#include "platform/panels/DockingPanelManager.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QDateTime>
#include <QLocale>
#include <QMdiSubWindow>
#include <QSaveFile>
#include <QStatusBar>

namespace Dalvex {

namespace {

// Shown when opening, writing or committing the export file fails.
const QString kExportFailed = QStringLiteral("Unable to export the file. Try entering a valid name");

// The library file of an export: inside the folder, whether or not the
// folder's text ends with a separator.
QString libraryFilePath(const QString &folder, const QString &name)
{
    // Both slash kinds count as a trailing separator: "C:\Lib\" and "notes" give
    // "C:\Lib\notes.txt", while "/home/lib" and "notes" give "/home/lib/notes.txt".
    const bool separated = folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
    return folder + (separated ? QString() : QStringLiteral("/")) + name + QStringLiteral(".txt");
}

} // namespace

// The selection's or the whole text's export: the library dialog asks for a
// name and a folder of the library; an empty folder or name means the user
// cancelled.
void frmMain::exportToLibrary(bool selection)
{
    SourceView *view = activeSourceView();
    if (!view)
        return;
    const QString text = selection ? view->SelText() : view->Text();
    // An empty selection or empty document exports nothing and shows no dialog.
    if (text.isEmpty())
        return;
    QString folder;
    // The folder comes back through the out parameter and the name as the return value.
    const QString name = libraryDialog().GetLibPath(folder, QStringLiteral("Export To Library"),
                                                    QStringLiteral("Select Folder To Export"),
                                                    QStringLiteral("Description"), selection, true);
    // A name of blanks alone is taken as a cancel, like an empty one.
    if (folder.isEmpty() || name.trimmed().isEmpty())
        return;
    // QSaveFile replaces the target only on commit, so an export that fails part way leaves any
    // earlier file of that name as it was.
    QSaveFile file(libraryFilePath(folder, name));
    // The text gets a trailing CR LF and is written as UTF-8; open, write and commit must each
    // succeed, and a later step is skipped once an earlier one fails.
    const bool written = file.open(QIODevice::WriteOnly) && file.write((text + QStringLiteral("\r\n")).toUtf8()) >= 0
                         && file.commit();
    if (!written) {
        Dialogs::MsgBox(kExportFailed, vbInformation, AppTitle);
        return;
    }
    // The library tree is refreshed so the new file shows up in the workdesk.
    frmWork *work = workdesk();
    if (work && work->fftLib())
        work->fftLib()->RefreshTree();
}

frmDir &frmMain::libraryDialog()
{
    // The dialog is made once and kept for the window's life; the library tree is attached again
    // on each call because the workdesk may have been unloaded since.
    if (!m_libraryDialog)
        m_libraryDialog = new frmDir(m_state.Folders.Library, this);
    frmWork *work = workdesk();
    m_libraryDialog->setLibraryTree(work ? work->fftLib() : nullptr);
    return *m_libraryDialog;
}

SourceView *frmMain::activeSourceView() const
{
    auto *document = qobject_cast<frmDoc *>(activeChild());
    // Only a real document window yields a view, so every edit command below does nothing while
    // another kind of child window is active.
    return IsDocumentWindow(document) ? document->rt() : nullptr;
}

void frmMain::undofile()
{
    if (SourceView *view = activeSourceView())
        view->Undo();
}

void frmMain::redofile()
{
    if (SourceView *view = activeSourceView())
        view->Redo();
}

void frmMain::cutfile()
{
    if (SourceView *view = activeSourceView())
        view->Cut();
}

void frmMain::copyfile()
{
    if (SourceView *view = activeSourceView())
        view->Copy();
}

void frmMain::pastefile()
{
    if (SourceView *view = activeSourceView())
        view->Paste();
}

void frmMain::deletefile()
{
    // Delete replaces the selection with empty text.
    if (SourceView *view = activeSourceView())
        view->SetSelText(QString());
}

void frmMain::Select_All()
{
    if (SourceView *view = activeSourceView())
        view->ExecuteCmd(SourceView::CmdSelectAll);
}

void frmMain::Select_Line()
{
    if (SourceView *view = activeSourceView())
        view->ExecuteCmd(SourceView::CmdSelectLine);
}

void frmMain::Export_Selection_To_Library()
{
    exportToLibrary(true);
}

void frmMain::Export_File_To_Library()
{
    exportToLibrary(false);
}

QString frmMain::Clear_Output_Window()
{
    frmOutput *pane = assistantPane();
    // Returns the message text on failure and an empty string on success.
    if (!pane)
        return tr("The output box is not loaded.");
    pane->txtOp()->ClearOutput();
    return QString();
}

void frmMain::datetimefile()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Joins the locale's short date and the long time text with a slash.
    const QString text = QLocale().toString(now.date(), QLocale::ShortFormat) + QLatin1Char('/')
                         + LongTimeText(now.time());
    InsertTextAtCaret(activeSourceView(), text);
}

bool frmMain::togglePanel(const char *item, const char *key)
{
    // The menu item's check mark mirrors the panel: a checked item hides its panel and an
    // unchecked one shows it. Gives false when the item is missing, and otherwise passes on the
    // panel manager's result.
    QAction *mirror = menuItem(QString::fromLatin1(item));
    if (!mirror)
        return false;
    const QString panel = QString::fromLatin1(key);
    return mirror->isChecked() ? m_panels->hide(panel) : m_panels->show(panel);
}

void frmMain::Lookup_Toolbar()
{
    togglePanel("mnuLookup", "lookpanel");
}

void frmMain::Show_Workdesk()
{
    togglePanel("manager", "workpanel");
}

void frmMain::Assistor_Pane()
{
    togglePanel("mnuOutput", "outpanel");
}

QString frmMain::Status_Bar()
{
    // The check mark flips first, so the status bar then takes its new state, and the resize lays
    // the frame out again around it.
    m_statusbar2->setChecked(!m_statusbar2->isChecked());
    statusBar()->setVisible(m_statusbar2->isChecked());
    MDIForm_Resize();
    return QString();
}

QString frmMain::window_tabs()
{
    m_mnuWindowTabs->setChecked(!m_mnuWindowTabs->isChecked());
    // Tabs on give the file tab strip a height of 400; tabs off give 0.
    setFileTabStripHeight(m_mnuWindowTabs->isChecked() ? 400 : 0);
    return QString();
}

void frmMain::White_Spaces()
{
    // The new state is the inverse of the check mark as it is before the toggle.
    const bool show = !m_whitespace->isChecked();
    // Document slots run from 1 to kMaxDocumentWindows, so slot 0 is never visited.
    for (int slot = 1; slot <= kMaxDocumentWindows; ++slot) {
        if (frmDoc *document = m_documents.DocumentWindows[slot]; IsDocumentWindow(document))
            document->rt()->SetDisplayWhitespace(show);
    }
    m_whitespace->setChecked(show);
    setTemplateEditorShowsWhitespace(true);
    // Saved after the check mark changes, so the stored value is the new state.
    SaveWhitespaceSetting(*this);
}

void frmMain::findfile()
{
    if (SourceView *view = activeSourceView())
        view->ExecuteCmd(SourceView::CmdFind);
}

void frmMain::Find_Next()
{
    if (SourceView *view = activeSourceView())
        view->ExecuteCmd(SourceView::CmdFindNext);
}

void frmMain::Find_Previous()
{
    if (SourceView *view = activeSourceView())
        view->ExecuteCmd(SourceView::CmdFindPrevious);
}

void frmMain::replacefile()
{
    if (SourceView *view = activeSourceView())
        view->ExecuteCmd(SourceView::CmdFindReplace);
}

void frmMain::Goto_Line()
{
    if (SourceView *view = activeSourceView())
        view->ExecuteCmd(SourceView::CmdGotoLine, -1);
}

QString frmMain::Enable_Autosave()
{
    m_mnuAutosave->setChecked(!m_mnuAutosave->isChecked());
    const bool on = m_mnuAutosave->isChecked();
    // When the write fails, the message is returned before the timer is started or stopped, with
    // the check mark already flipped.
    if (!SaveSetting(SettingsKeys::Autosave, on))
        return tr("The autosave setting cannot be written.");
    on ? m_autosave.start() : m_autosave.stop();
    return QString();
}

} // namespace Dalvex
