// The File and Tools items that lead into the assistant pane and the
// document table: the recent-files list, re-opening the active document
// from disk, and the task and note actions.
#include "mainwindow/frmMain.h"

#include "core/AppState.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "panes/frmOutput.h"
#include "platform/ListView.h"
#include "platform/DialogSeam.h"

#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// The pages of the assistant pane's tab strip.
constexpr int kTasksPage = 2;
constexpr int kNotesPage = 3;
constexpr int kRecentPage = 4;

// Whether the file can be read again from disk.
bool isReadableFile(const QString &path)
{
    const QFileInfo file(path);
    return file.isFile() && file.isReadable();
}

} // namespace

frmOutput *frmMain::showAssistantPage(int tab)
{
    showAssistantPane();
    frmOutput *pane = assistantPane();
    if (pane)
        pane->SelectTab(tab);
    return pane;
}

void frmMain::mnuRecent_Click()
{
    frmOutput *pane = showAssistantPage(kRecentPage);
    if (!pane)
        return;
    pane->setFocus();
    pane->lstRec()->setFocus();
}

void frmMain::task_Click(int Index)
{
    if (frmOutput *pane = showAssistantPage(kTasksPage))
        pane->mnuT_Click(Index);
}

void frmMain::note_Click(int Index)
{
    if (frmOutput *pane = showAssistantPage(kNotesPage))
        pane->mnuN_Click(Index);
}

void frmMain::mnuReopen_Click()
{
    QMdiSubWindow *child = activeChild();
    if (!child)
        return;
    if (IsUntitledDocument(child)) {
        Dialogs::MsgBox(QStringLiteral("Kindly save the document atleast once, before trying this operation"),
                        vbInformation | vbOKOnly, QStringLiteral("Not Saved"));
        return;
    }
    QPointer<frmDoc> document = qobject_cast<frmDoc *>(child);
    if (!IsDocumentWindow(document) || document->Ftp)
        return;
    if (Dialogs::MsgBox(QStringLiteral("If you reopen this document, the changes you made after the last save will be "
                                       "lost. Do you want to continue?"),
                        vbYesNo | vbQuestion, AppTitle)
        != vbYes)
        return;
    QString path = document->Filename;
    // A file that is gone keeps the window, its text and its autosave copy:
    // closing first would lose the whole document, not only the changes.
    if (!isReadableFile(path)) {
        ReportUnableToOpen(path);
        return;
    }
    document->Changed = false;
    // A design view with changes not yet in the text still asks, and may keep the window.
    if (!document->close())
        return;
    OpenDocumentFile(path, false, false, QString(), nullptr, QString());
}
