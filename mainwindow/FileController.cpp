// The File menu's commands: new, open, close, project folders, FTP, save,
// print, refresh and the properties of the active document; and the file
// context menus that the workdesk's trees and lists show; inserting a file,
// the items that lead into the assistant pane and the document table (the
// recent-files list, re-opening the active document from disk, the task and
// note actions), and the stress test.
#include "mainwindow/FileController.h"

#include "core/AppState.h"
#include "core/ClockText.h"
#include "core/CommonDialog.h"
#include "core/Forms.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "core/ShellHelpers.h"
#include "core/TextFiles.h"
#include "core/frmLoad.h"
#include "core/frmProperties.h"
#include "documents/DocumentMenus.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentSave.h"
#include "documents/DocumentTable.h"
#include "documents/ShellContextMenu.h"
#include "documents/frmAskSave.h"
#include "documents/frmDoc.h"
#include "ftp/frmFTP.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/DocumentProperties.h"
#include "mainwindow/MainWindowParts.h"
#include "mainwindow/PaneController.h"
#include "mainwindow/WindowController.h"
#include "languages/DefinitionLines.h"
#include "panes/frmLookup.h"
#include "panes/frmOutput.h"
#include "panes/frmWelcomeMain.h"
#include "panes/frmWork.h"
#include "platform/DialogSeam.h"
#include "platform/ListView.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"
#include "platform/Twips.h"
#include "platform/explorer/FolderFileTree.h"
#include "platform/sourceview/SourceView.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QMainWindow>
#include <QMdiArea>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTime>

#include <optional>

namespace Dalvex {

namespace {

// One of the workdesk's trees; null when the workdesk is gone.
FolderFileTree *workdeskTree(const MainWindowParts &window, FolderFileTree *(frmWork::*tree)() const)
{
    frmWork *work = window.workdesk();
    return work ? (work->*tree)() : nullptr;
}

QMdiSubWindow *activeChild(MainWindowParts &window)
{
    QMdiArea *area = window.documentArea();
    return area ? area->activeSubWindow() : nullptr;
}

frmDoc *activeDocument(MainWindowParts &window)
{
    auto *document = qobject_cast<frmDoc *>(activeChild(window));
    return IsDocumentWindow(document) ? document : nullptr;
}

// Prints the document's text; a print that could not start says why.
void printDocument(frmDoc &document, int flags)
{
    SourceView *view = document.rt();
    if (!view->PrintContents(0, flags | SourceView::PrintRichFonts | SourceView::PrintColor)
        && !view->printWasCancelled())
        Dialogs::MsgBox(view->LastError(), vbExclamation | vbOKOnly, AppTitle);
}

// Where the control's mouse events arrive: a scroll area's viewport.
QWidget *clientArea(QWidget *control)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
        return area->viewport();
    return control;
}

// A point in twips of the control's client area, in pixels of that area.
QPoint clientPoint(QWidget *client, double x, double y)
{
    return Twips::pointToPixels(x, y, client->logicalDpiX(), client->logicalDpiY());
}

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

// The file's lines, each ended by CR LF (the last one too). A file without
// any CR has LF line ends; otherwise CR LF or a lone CR ends a line.
std::optional<QString> readLinesWithCrLf(const QString &path)
{
    if (QFileInfo(path).isDir())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QString text = TextCodec::decodeText(bytes);
    if (text.isEmpty())
        return QString();
    QStringList lines;
    if (text.contains(QLatin1Char('\r'))) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        lines = text.split(QLatin1Char('\r'));
    } else {
        lines = text.split(QLatin1Char('\n'));
    }
    // The line end after the last line starts no line of its own.
    if (lines.last().isEmpty())
        lines.removeLast();
    QString joined;
    for (const QString &line : lines)
        joined += line + QStringLiteral("\r\n");
    return joined;
}

const QString kCrLf = QStringLiteral("\r\n");

QString now()
{
    return LongTimeText(QTime::currentTime());
}

// The lines of one timed stage of the stress test: the count as typed, and
// when it started and finished.
QString stageText(const QString &what, const QString &count, const QString &started, const QString &finished)
{
    return what + count + kCrLf + QStringLiteral("Started =") + started + kCrLf + QStringLiteral("Finished=") + finished
           + kCrLf + kCrLf;
}

} // namespace

FileController::FileController(MainWindowParts &window, PaneController &panes, WindowController &windows,
                               QObject *parent)
    : QObject(parent), m_window(window), m_panes(panes), m_windows(windows)
{
}

void FileController::registerCommands(CommandRegistry &commands)
{
    using E = CommandErrors;
    using C = FileController;
    commands.add({"new_project", E::Reported}, this, &C::newProject);
    commands.add({"new_document", E::Reported}, this, &C::newDocument);
    commands.add({"new_documenttb", E::Reported}, this, &C::newTextDocument);
    commands.add({"open_document"}, this, &C::openDocument);
    commands.add({"close_document"}, this, &C::closeDocument);
    commands.add({"open_project_folder", E::Reported}, this, &C::openProjectFolder);
    commands.add({"close_project_folder"}, this, &C::closeProjectFolder);
    commands.add({"open_from_ftp", E::Reported}, this, &C::openFromFtp);
    commands.add({"save_to_ftp"}, this, &C::saveToFtp);
    commands.add({"save_document"}, this, &C::saveDocument);
    commands.add({"save_document_as"}, this, &C::saveDocumentAs);
    commands.add({"save_all", E::Reported}, this, &C::saveAll);
    commands.add({"print"}, this, &C::print);
    commands.add({"printer_setup"}, this, &C::printerSetup);
    commands.add({"refresh_lookup_folder", E::Reported}, this, &C::refreshLookupFolder);
    commands.add({"refresh_library_folder", E::Reported}, this, &C::refreshLibraryFolder);
    commands.add({"active_document_properties"}, this, &C::showDocumentProperties);
}

frmWelcomeMain *FileController::welcomeDialog()
{
    for (QWidget *window : Forms::loaded()) {
        if (auto *welcome = qobject_cast<frmWelcomeMain *>(window))
            return welcome;
    }
    return new frmWelcomeMain(m_window.paneHost(), &m_window.frame());
}

QString FileController::newProject()
{
    welcomeDialog()->ShowNewProj(true);
    return QString();
}

QString FileController::newDocument()
{
    welcomeDialog()->ShowNewFile(true);
    return QString();
}

QString FileController::newTextDocument()
{
    QWidget &frame = m_window.frame();
    frame.setEnabled(false);
    frmDoc *document = CreateNewDocument(m_window.documentWindowHost(), QStringLiteral("Txt"));
    frame.setEnabled(true);
    // A disabled frame activates no window: the new one comes forward now.
    if (document) {
        m_window.documentArea()->setActiveSubWindow(document);
        document->focusView();
    }
    return QString();
}

void FileController::closeDocument()
{
    if (QMdiSubWindow *child = activeChild(m_window))
        child->close();
}

void FileController::openDocument()
{
    FolderFileTree *tree = workdeskTree(m_window, &frmWork::fftMain);
    const QString project = tree ? tree->CurrentFolder() : QString();
    Dialogs::FileDialogRequest &dialog = SharedFileDialog();
    dialog.initialDir = project.isEmpty() ? ProgramFolder::path() : project;
    dialog.filterIndex = 0;
    QString name = ShowOpenDialog(dialog, QStringLiteral("Open File"),
                                  QStringLiteral("All Files|*.*;*|") + m_window.appState().Filters.Open);
    if (name.isEmpty())
        return;
    if (!OpenDocumentFile(m_window.documentWindowHost(), name))
        return;
    if (tree && TrimBlanks(tree->CurrentFolder()).isEmpty())
        tree->SetRoot(GetPathHead(name, QStringLiteral("/")));
}

QString FileController::openProjectFolder()
{
    auto *dialog = new frmLoad(m_window.workdesk(), &m_window.frame());
    dialog->exec();
    return QString();
}

void FileController::closeProjectFolder()
{
    FolderFileTree *tree = workdeskTree(m_window, &frmWork::fftMain);
    if (!tree || tree->nodeCount() == 0)
        return;
    const int answer = Dialogs::MsgBox(QStringLiteral("Do you want to close all open windows?"), vbYesNo | vbQuestion,
                                       AppTitle);
    if (answer == vbYes) {
        if (m_windows.closeAllWindows())
            tree->clearNodes();
    } else {
        tree->clearNodes();
    }
    SaveSetting(SettingsKeys::ProjectPath, QString());
}

QString FileController::openFromFtp()
{
    if (FtpHost *ftp = m_window.installedFtpHost())
        frmFTP::OpenFromFtp(*ftp, &m_window.frame());
    return QString();
}

void FileController::saveToFtp()
{
    frmDoc *document = activeDocument(m_window);
    FtpHost *ftp = m_window.installedFtpHost();
    if (!document || !ftp)
        return;
    m_window.documentTable().ActiveDocIndex = short(document->slot());
    frmFTP::SaveToFtp(*ftp, &m_window.frame(),
                      document->rt()->fileBytes(), document->slot());
}

void FileController::saveDocument()
{
    if (frmDoc *document = activeDocument(m_window))
        SaveDocumentByIndex(m_window.documentWindowHost(), document->slot());
}

void FileController::saveDocumentAs()
{
    if (frmDoc *document = activeDocument(m_window))
        SaveDocumentAsByIndex(m_window.documentWindowHost(), document->slot());
}

QString FileController::saveAll()
{
    frmAskSave::AskSave(m_window.documentWindowHost());
    return QString();
}

void FileController::print()
{
    if (frmDoc *document = activeDocument(m_window))
        printDocument(*document, SourceView::PrintDefaultPrinter);
}

void FileController::printerSetup()
{
    if (frmDoc *document = activeDocument(m_window))
        printDocument(*document, 0);
}

QString FileController::refreshLookupFolder()
{
    if (frmLookup *lookup = m_window.lookupToolbox())
        lookup->Form_Load();
    return QString();
}

QString FileController::refreshLibraryFolder()
{
    FolderFileTree *library = workdeskTree(m_window, &frmWork::fftLib);
    if (!library || !library->RefreshTree())
        return tr("The library folder could not be refreshed.");
    return QString();
}

void FileController::showDocumentProperties()
{
    QWidget &frame = m_window.frame();
    frmProperties *dialog = frmProperties::instance();
    dialog->setParent(&frame, dialog->windowFlags());
    const QList<DocumentProperty> rows = DocumentPropertyRows(activeChild(m_window));
    for (const DocumentProperty &row : rows) {
        QTreeWidgetItem *item = dialog->lstMain()->addItem(row.name);
        item->setText(1, row.value);
    }
    dialog->centreOver(&frame);
    dialog->exec();
}

bool FileController::fileContextMenu(QObject *control, const QString &path, double x, double y)
{
    auto *widget = qobject_cast<QWidget *>(control);
    if (!widget)
        return false;
    QWidget *client = clientArea(widget);
    const QPoint screenPoint = client->mapToGlobal(clientPoint(client, x, y));
    widget->setFocus(Qt::MouseFocusReason);
    if (path.isEmpty())
        return false;
    return ShowShellContextMenu(m_window.documentWindowHost(), &m_window.frame(), path, screenPoint, path);
}

bool FileController::listContextMenu(QObject *list, const QString &path, double x, double y)
{
    auto *view = qobject_cast<QAbstractItemView *>(list);
    if (!view)
        return false;
    // Over empty space of the list there is no item, and no menu.
    if (!view->indexAt(clientPoint(view->viewport(), x, y)).isValid())
        return false;
    return fileContextMenu(list, path, x, y);
}

void FileController::insertFile(const QString &path)
{
    const std::optional<QString> text = readLinesWithCrLf(path);
    if (!text) {
        Dialogs::MsgBox(QStringLiteral("Unable to open the file ") + path + QStringLiteral(". Kindly try again"),
                        vbInformation, AppTitle);
        return;
    }
    frmDoc *document = activeDocument(m_window);
    InsertTextAtCaret(m_window.documentWindowHost(), document ? document->rt() : nullptr, *text);
}

void FileController::showRecentFiles()
{
    frmOutput *pane = m_panes.showAssistantPage(kRecentPage);
    if (!pane)
        return;
    pane->setFocus();
    pane->lstRec()->setFocus();
}

void FileController::taskItemClicked(int index)
{
    if (frmOutput *pane = m_panes.showAssistantPage(kTasksPage))
        pane->mnuT_Click(index);
}

void FileController::noteItemClicked(int index)
{
    if (frmOutput *pane = m_panes.showAssistantPage(kNotesPage))
        pane->mnuN_Click(index);
}

void FileController::reopenDocument()
{
    QMdiSubWindow *child = activeChild(m_window);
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
    OpenDocumentFile(m_window.documentWindowHost(), path, false, false, QString(), nullptr, QString());
}

void FileController::stressTest()
{
    const QString count = Dialogs::InputBox(QStringLiteral("Windows to open"), AppTitle, QString()).value_or(QString());
    const double windows = LeadingNumber(count);
    if (windows == 0)
        return;

    const QString openStarted = now();
    // A count with a fraction still steps by one up to count - 1.
    for (double k = 0; k <= windows - 1; k += 1)
        CreateNewDocument(m_window.documentWindowHost(), QStringLiteral("Txt"), QString());
    const QString opened = stageText(QStringLiteral("Windows opened ="), count, openStarted, now())
                           + QStringLiteral("Now going to close all windows..") + kCrLf + kCrLf;
    Dialogs::MsgBox(opened, vbOKOnly, AppTitle);

    const QString closeStarted = now();
    // When the user kept the windows, there is no closing to report.
    if (!m_windows.closeAllWindows())
        return;
    const QString closed = stageText(QStringLiteral("Windows closed ="), count, closeStarted, now())
                           + QStringLiteral(" Done..") + kCrLf;
    Dialogs::MsgBox(opened + closed, vbOKOnly, AppTitle);
}

} // namespace Dalvex
