// The File menu's commands: new, open, close, project folders, FTP, save,
// print, refresh and the properties of the active document.
#include "mainwindow/frmMain.h"

#include "ftp/frmFTP.h"
#include "platform/TextCodec.h"

#include "core/AppState.h"
#include "core/CommonDialog.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "core/ShellHelpers.h"
#include "core/TextFiles.h"
#include "core/frmLoad.h"
#include "core/frmProperties.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentSave.h"
#include "documents/frmAskSave.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "mainwindow/DocumentProperties.h"
#include "panes/frmLookup.h"
#include "panes/frmWelcomeMain.h"
#include "panes/frmWork.h"
#include "platform/DialogSeam.h"
#include "platform/ListView.h"
#include "platform/ProgramFolder.h"
#include "platform/explorer/FolderFileTree.h"
#include "platform/sourceview/SourceView.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>

namespace Dalvex {

namespace {

// One of the workdesk's trees; null when the workdesk is gone.
FolderFileTree *workdeskTree(const frmMain &main, FolderFileTree *(frmWork::*tree)() const)
{
    // Takes a pointer to a frmWork member, so one helper serves both fftMain and fftLib.
    frmWork *work = main.workdesk();
    return work ? (work->*tree)() : nullptr;
}

frmDoc *activeDocument(const frmMain &main)
{
    // Same filter as the edit commands: a child window that is not a document counts as no
    // document.
    auto *document = qobject_cast<frmDoc *>(main.activeChild());
    return IsDocumentWindow(document) ? document : nullptr;
}

} // namespace

QString frmMain::New_Document()
{
    welcomeDialog()->ShowNewFile(true);
    return QString();
}

QString frmMain::New_Documenttb()
{
    // The frame stays disabled while the document is created.
    setEnabled(false);
    frmDoc *document = CreateNewDocument(QStringLiteral("Txt"));
    setEnabled(true);
    // A disabled frame activates no window: the new one comes forward now.
    if (document) {
        m_mdi->setActiveSubWindow(document);
        document->focusView();
    }
    return QString();
}

void frmMain::Close_Document()
{
    if (QMdiSubWindow *child = activeChild())
        child->close();
}

void frmMain::Open_Document()
{
    FolderFileTree *tree = workdeskTree(*this, &frmWork::fftMain);
    const QString project = tree ? tree->CurrentFolder() : QString();
    Dialogs::FileDialogRequest &dialog = SharedFileDialog();
    // The dialog opens in the project folder, or in the program folder when no project is open;
    // the filter index goes back to the first filter, which is All Files.
    dialog.initialDir = project.isEmpty() ? ProgramFolder::path() : project;
    dialog.filterIndex = 0;
    QString name = ShowOpenDialog(dialog, QStringLiteral("Open File"), QStringLiteral("All Files|*.*;*|") + OpenFilter);
    if (name.isEmpty())
        return;
    if (!OpenDocumentFile(name))
        return;
    // Once a file opens and no project folder is set (blank after trimming), the tree takes the
    // opened file's path head as its root.
    if (tree && TrimBlanks(tree->CurrentFolder()).isEmpty())
        tree->SetRoot(GetPathHead(name, QStringLiteral("/")));
}

QString frmMain::Open_Project_Folder()
{
    // The load dialog is parented to this window and shown modally; CheckIfEditor runs after it
    // closes, whatever the answer.
    auto *dialog = new frmLoad(workdesk(), this);
    dialog->exec();
    CheckIfEditor();
    return QString();
}

void frmMain::Close_Project_Folder()
{
    FolderFileTree *tree = workdeskTree(*this, &frmWork::fftMain);
    // With no tree, or an empty one, no question is asked and the saved project path is left
    // alone.
    if (!tree || tree->nodeCount() == 0)
        return;
    const int answer = Dialogs::MsgBox(QStringLiteral("Do you want to close all open windows?"), vbYesNo | vbQuestion,
                                       AppTitle);
    // Yes clears the tree only when all windows close; No clears it and leaves the windows open.
    // Either way the saved project path is then cleared.
    if (answer == vbYes) {
        const bool closed = Close_All_Windows().toBool();
        if (closed)
            tree->clearNodes();
    } else {
        tree->clearNodes();
    }
    SaveSetting(SettingsKeys::ProjectPath, QString());
    CheckIfEditor();
}

QString frmMain::Open_From_FTP()
{
    if (m_ftpHost)
        frmFTP::OpenFromFtp(*m_ftpHost, this);
    return QString();
}

void frmMain::Save_To_FTP()
{
    frmDoc *document = activeDocument(*this);
    if (!document || !m_ftpHost)
        return;
    // The active index is set to the document's slot before the FTP save runs.
    m_documents.ActiveDocIndex = short(document->slot());
    // The text is encoded with the document's own file encoding, not with a fixed one.
    frmFTP::SaveToFtp(*m_ftpHost, this, TextCodec::encode(document->rt()->Text(), document->rt()->fileEncoding()),
                      document->slot());
}

void frmMain::Save_Document()
{
    if (frmDoc *document = activeDocument(*this))
        SaveDocumentByIndex(document->slot());
}

void frmMain::Save_Document_As()
{
    if (frmDoc *document = activeDocument(*this))
        SaveDocumentAsByIndex(document->slot());
}

QString frmMain::Save_All()
{
    frmAskSave::AskSave();
    return QString();
}

namespace {

// Prints the document's text; a print that could not start says why.
void printDocument(frmDoc &document, int flags)
{
    SourceView *view = document.rt();
    // Rich fonts and colour are always added to the flags; a message is shown only when printing
    // failed and the user did not cancel it.
    if (!view->PrintContents(0, flags | SourceView::PrintRichFonts | SourceView::PrintColor)
        && !view->printWasCancelled())
        Dialogs::MsgBox(view->LastError(), vbExclamation | vbOKOnly, AppTitle);
}

} // namespace

void frmMain::PrintFile()
{
    if (frmDoc *document = activeDocument(*this))
        printDocument(*document, SourceView::PrintDefaultPrinter);
}

void frmMain::Printer_Setup()
{
    if (frmDoc *document = activeDocument(*this))
        printDocument(*document, 0);
}

QString frmMain::Refresh_lookup_Folder()
{
    if (frmLookup *lookup = lookupToolbox())
        lookup->Form_Load();
    return QString();
}

QString frmMain::Refresh_Library_Folder()
{
    FolderFileTree *library = workdeskTree(*this, &frmWork::fftLib);
    // A missing library tree and a failed refresh give the same message.
    if (!library || !library->RefreshTree())
        return tr("The library folder could not be refreshed.");
    return QString();
}

void frmMain::Active_Document_Properties()
{
    frmProperties *dialog = frmProperties::instance();
    // The shared dialog is moved under this window while its own window flags are kept.
    dialog->setParent(this, dialog->windowFlags());
    const QList<DocumentProperty> rows = DocumentPropertyRows(activeChild());
    for (const DocumentProperty &row : rows) {
        QTreeWidgetItem *item = dialog->lstMain()->addItem(row.name);
        // Addition puts the property name in the first column and its value goes in column 1.
        item->setText(1, row.value);
    }
    dialog->centreOver(this);
    dialog->exec();
}

} // namespace Dalvex
