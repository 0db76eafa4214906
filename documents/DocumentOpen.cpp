#include "documents/DocumentOpen.h"

#include "core/FtpTempCopy.h"

#include "core/AppState.h"
#include "core/FileNames.h"
#include "core/Forms.h"
#include "core/ShellHelpers.h"
#include "core/TextFiles.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentServices.h"
#include "documents/DocumentTable.h"
#include "documents/InterruptedSave.h"
#include "platform/FileStamp.h"
#include "documents/frmDoc.h"
#include "platform/DialogSeam.h"
#include "platform/NativeFileInfo.h"
#include "platform/NativeFileName.h"
#include "platform/Paths.h"
#include "platform/PictureLoader.h"
#include "platform/ProgramFolder.h"
#include "platform/ShellActions.h"
#include "platform/sourceview/SourceView.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QSaveFile>

#include <utility>

namespace Dalvex {

namespace {

const QString kWindowLimitMessage = QStringLiteral(
    "You already have the maximum number of windows opened in Quorbel Editor. Kindly close some Windows, "
    "and try again.");

void showWindowLimit()
{
    Dialogs::MsgBox(WindowLimitMessage(), vbInformation | vbOKOnly, QStringLiteral("Cannot Open"));
}

QString unableToOpenText(const QString &path, const QString &reason)
{
    return QStringLiteral("Unable to open the file ") + NativeFileName::displayed(path) + QStringLiteral(". ")
           + (reason.isEmpty() ? QStringLiteral("The file may not exists.") : reason);
}

// The batches of opens that gather what cannot be opened.
int g_batchDepth = 0;
QStringList g_refusedFiles;
QStringList g_unableToOpen;

// A file the window limit turned away: gathered in an open batch, else told now.
void refuseAtWindowLimit(const QString &path)
{
    if (g_batchDepth == 0) {
        showWindowLimit();
        return;
    }
    if (!g_refusedFiles.contains(path))
        g_refusedFiles << path;
}

// The next slot of the host's table (counted there); with no host there is
// no table, and the window that follows cannot be made either.
int requestDocumentSlot(DocumentHost *host)
{
    DocumentTable *table = HostDocumentTable(host);
    return table ? table->GetFreeDocumentSlot() : 1;
}

// The number the host's table gives the next untitled document.
long newDocumentCount(DocumentHost *host)
{
    const DocumentTable *table = HostDocumentTable(host);
    return table ? table->NewDocCount : 0;
}

// One name of the temporary copy's path: separators, "%" and names of dots
// only are written as escapes, so the name stays one folder level.
frmDoc *newDocumentWindow(DocumentHost *host, int slot)
{
    if (!host || !host->documentArea())
        return nullptr;
    auto *window = new frmDoc(host);
    host->documentArea()->addSubWindow(window);
    window->setTag(QString::number(slot));
    DocumentTable &table = host->documentTable();
    table.DocumentWindows[slot] = window;
    table.SlotFree[slot] = false;
    return window;
}

// Every file is offered to the picture viewer first: the loaded one (which
// closes when the file is no picture), else, for a file whose first bytes
// announce a picture, a new one. Other files make no window. True when the
// file shows as a picture.
bool shownAsPicture(DocumentHost *host, const QString &path)
{
    if (!host)
        return false;
    if (!host->pictureViewerLoaded() && PictureLoader::formatOfFile(path) == PictureLoader::Format::None)
        return false;
    return host->showPicture(path);
}

void unloadFailedWindow(frmDoc *window)
{
    if (!window)
        return;
    window->setProperty("Changed", false);
    Forms::unload(window);
}

} // namespace

OpenBatch::OpenBatch()
{
    begin();
}

OpenBatch::~OpenBatch()
{
    end();
}

void OpenBatch::begin()
{
    ++g_batchDepth;
}

void OpenBatch::end(bool tell)
{
    if (g_batchDepth == 0 || --g_batchDepth > 0)
        return;
    const QStringList unable = std::exchange(g_unableToOpen, QStringList());
    const QStringList refused = std::exchange(g_refusedFiles, QStringList());
    if (!tell || (unable.isEmpty() && refused.isEmpty()))
        return;
    Dialogs::MsgBox(NotOpenedMessage(unable, refused), vbInformation | vbOKOnly,
                    refused.isEmpty() ? QStringLiteral("Unable To Open") : QStringLiteral("Cannot Open"));
}

bool OpenBatch::isOpen()
{
    return g_batchDepth > 0;
}

QStringList OpenBatch::refusedFiles()
{
    return g_refusedFiles;
}

QStringList OpenBatch::unableToOpen()
{
    return g_unableToOpen;
}

QString WindowLimitMessage(const QStringList &notOpened)
{
    if (notOpened.isEmpty())
        return kWindowLimitMessage;
    // Files of one folder share a line, so that many names still fit a screen.
    QStringList lines;
    QString lineFolder;
    for (const QString &path : notOpened) {
        const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
        const QString folder = cut > 0 ? path.left(cut) : QString();
        const QString name = NativeFileName::displayed(cut > 0 ? path.mid(cut + 1) : path);
        if (!lines.isEmpty() && folder == lineFolder && !folder.isEmpty()) {
            lines.last() += QStringLiteral("; ") + name;
            continue;
        }
        lineFolder = folder;
        lines << (folder.isEmpty() ? name : NativeFileName::displayed(folder) + QStringLiteral(": ") + name);
    }
    return kWindowLimitMessage + QStringLiteral("\n\nThese files were not opened:\n") + lines.join(QLatin1Char('\n'));
}

QString NotOpenedMessage(const QStringList &unableToOpen, const QStringList &refusedAtLimit)
{
    QStringList parts;
    if (!unableToOpen.isEmpty())
        parts << unableToOpen.join(QLatin1Char('\n'));
    if (!refusedAtLimit.isEmpty())
        parts << WindowLimitMessage(refusedAtLimit);
    return parts.join(QStringLiteral("\n\n"));
}

QString BinaryEditorProgram(DocumentHost *host)
{
    return host ? host->documentServices().binaryEditorProgram() : DocumentServices().binaryEditorProgram();
}

QString StartBinaryEditor(DocumentHost *host, const QString &fileName)
{
    const QString program = BinaryEditorProgram(host);
    if (!QFileInfo(program).isExecutable())
        return QStringLiteral("File not found: ") + program;
    QStringList arguments;
    if (!fileName.isEmpty())
        arguments << fileName;
    if (!ShellActions::startProgram(program, arguments))
        return QStringLiteral("Unable to start ") + program;
    return QString();
}

void ShowBinaryEditorFailure()
{
    Dialogs::MsgBox(QStringLiteral("Unable to load the binary editor"), vbCritical | vbOKOnly, AppTitle);
}

void ReportUnableToOpen(const QString &path, const QString &reason)
{
    const QString text = unableToOpenText(path, reason);
    if (g_batchDepth > 0) {
        if (!g_unableToOpen.contains(text))
            g_unableToOpen << text;
        return;
    }
    Dialogs::MsgBox(text, vbInformation | vbOKOnly, QStringLiteral("Unable To Open"));
}

QString Utf16FileNotice(const QString &name)
{
    return QStringLiteral("The file ") + name
           + QStringLiteral(" is in UTF-16, which the editor does not read: it is shown byte for byte, as it is "
                            "stored, and saving writes those bytes back unchanged.");
}

frmDoc *FindOpenDocument(const QString &path)
{
    for (QWidget *window : Forms::loaded()) {
        if (!window->isVisible())
            continue;
        const QVariant name = window->property("Filename");
        if (name.isValid() && name.toString() == path)
            return qobject_cast<frmDoc *>(window);
    }
    return nullptr;
}

bool OpenDocumentFile(DocumentHost *host, QString &path, bool pictureOnly, bool fromFtp, const QString &remoteName,
                      QString *remoteFolder, const QString &account)
{
    if (GetPathTail(path, QStringLiteral("/")).isEmpty() || GetPathTail(path, QStringLiteral("\\")).isEmpty())
        return false;
    // A name that is not UTF-8 comes from the file dialogs, the file trees
    // and the lists with U+FFFD in place of its bytes: the file it stands
    // for is opened.
    path = NativeFileName::resolved(path);
    if (!NativeFileInfo(path).isFile()) {
        ReportUnableToOpen(path);
        return false;
    }
    if (const auto longName = GetLongFileName(path); longName && *longName != path)
        path = *longName;
    if (path.isEmpty())
        return false;

    if (shownAsPicture(host, path))
        return true;
    if (pictureOnly)
        return true;
    // A file too large for the editor or not readable is refused before any of it is read.
    if (const QString problem = SourceView::fileLoadProblem(path); !problem.isEmpty()) {
        ReportUnableToOpen(path, problem);
        return false;
    }

    if (frmDoc *open = FindOpenDocument(path)) {
        open->showMaximized();
        open->SetTab();
        if (host)
            host->documentArea()->setActiveSubWindow(open);
        return true;
    }

    const int slot = requestDocumentSlot(host);
    if (slot == -1) {
        refuseAtWindowLimit(path);
        return true;
    }

    if (IsBinaryExtension(GetPathTail(path, QStringLiteral(".")))) {
        const int answer = Dialogs::MsgBox(QStringLiteral("The file ") + path
                                               + QStringLiteral(" seems like a binary file. Are you sure that you "
                                                                "need to open this file?"),
                                           vbQuestion | vbYesNo, QStringLiteral("Quorbel Editor Freeware"));
        if (answer == vbYes && !StartBinaryEditor(host, path).isEmpty())
            ShowBinaryEditorFailure();
        return true;
    }

    frmDoc *window = newDocumentWindow(host, slot);
    if (!window)
        return false;
    if (fromFtp) {
        window->Ftp = true;
        window->FTPAccount = account;
        QString folder = remoteFolder ? *remoteFolder : QString();
        window->FTPDir = folder;
        if (folder == QLatin1String("/"))
            folder.clear();
        if (remoteFolder)
            *remoteFolder = folder;
        window->setCaptionText(QStringLiteral("FTP - ") + account
                               + QString(folder).replace(QLatin1Char('/'), QLatin1Char('\\')) + QStringLiteral("\\")
                               + remoteName);
        window->FTPFileName = remoteName;
    } else {
        window->setCaptionText(path);
        window->Ftp = false;
    }

    // Taken before the read: a file that changes while it is read counts as
    // changed by someone else when it is saved.
    const FileStamp stamp = FileStamp::of(path);
    if (!window->rt()->OpenFile(path)) {
        const QString reason = window->rt()->LastError();
        unloadFailedWindow(window);
        ReportUnableToOpen(path, reason);
        return false;
    }
    window->Filename = path;
    window->setFileStamp(stamp);
    window->Changed = false;
    window->setSavePointHoldsFileText(true);
    InterruptedSave::check(*window);
    window->CheckAutoSave();

    // The tab comes first, so the activation that showing brings finds it.
    window->AddToList(slot);
    window->showMaximized();
    const bool activated = host && host->documentArea()->activeSubWindow() == window;
    if (!activated)
        window->Form_Activate();

    if (!fromFtp) {
        if (host)
            host->addRecentFile(path);
    }
    // The new window's source view takes the focus and with it its language;
    // a frame without the keyboard focus (hidden, in the background) gets it
    // all the same.
    if (!activated)
        window->focusView();
    if (window->rt()->Language().isEmpty())
        window->rt()->SetAutoIndentMode(SourceView::IndentOff);
    if (window->rt()->fileMarkedUtf16())
        Dialogs::MsgBox(Utf16FileNotice(fromFtp ? remoteName : path), vbInformation | vbOKOnly, AppTitle);
    return true;
}

bool OpenFtpDownloadedText(DocumentHost *host, const QByteArray &bytes, bool downloaded, const QString &remoteName,
                           QString &remoteFolder, const QString &account)
{
    if (!downloaded)
        return false;
    QString error;
    const QString copy = WriteFtpTempCopy(bytes, account, remoteFolder, remoteName, &error);
    if (copy.isEmpty()) {
        Dialogs::MsgBox(QStringLiteral("Unable to download the file to the temporary folder. ") + error,
                        vbCritical | vbOKOnly, QStringLiteral("Error"));
        return false;
    }
    QString path = copy;
    return OpenDocumentFile(host, path, false, true, remoteName, &remoteFolder, account);
}

frmDoc *CreateNewDocument(DocumentHost *host, const QString &fileType, const QString &recoverFile)
{
    const int slot = requestDocumentSlot(host);
    if (slot == -1) {
        showWindowLimit();
        return nullptr;
    }
    if (host)
        host->setMainToolbarEnabled(false);
    frmDoc *window = newDocumentWindow(host, slot);
    if (!window) {
        Dialogs::MsgBox(QStringLiteral("Unable to create new file. ")
                            + QStringLiteral("The main window is not loaded."),
                        vbInformation | vbOKOnly, QStringLiteral("New File Error"));
        if (host)
            host->setMainToolbarEnabled(true);
        return nullptr;
    }
    window->Ftp = false;
    window->Changed = false;
    window->DChanged = false;
    window->NewExt = fileType;
    // The caption comes before the tab, so the tab shows it with the
    // untitled document's picture.
    window->setCaptionText(QStringLiteral("> New Document (") + fileType + QStringLiteral(") ")
                           + QString::number(newDocumentCount(host)));
    window->NewCount = int(newDocumentCount(host));
    window->AddToList(slot);
    window->showMaximized();
    if (host)
        host->setMainToolbarEnabled(true);
    window->SetTabVisible();

    const QString language = GetLanguageForFile(host, QStringLiteral("test.") + fileType);
    window->rt()->SetLanguage(language);
    if (host)
        host->selectLookupLanguage(language);

    if (recoverFile.isEmpty()) {
        const QString templates = Paths::join({ProgramFolder::path(), QStringLiteral("TemplateFiles")});
        window->rt()->OpenFile(
            Paths::join({templates, language + QStringLiteral(".") + fileType + QStringLiteral(".txt")}));
        if (TrimBlanks(window->rt()->Text()).isEmpty())
            window->rt()->OpenFile(Paths::join({templates, language + QStringLiteral(".txt")}));
        // A template is where a new document starts, not an edit of it.
        window->Changed = false;
        window->setSavePointHoldsFileText(true);
        window->SetCaption(false);
    } else {
        window->rt()->OpenCopy(recoverFile);
        window->setCaptionText(QStringLiteral("> New Document ") + QStringLiteral("(Recovered) ")
                               + QString::number(newDocumentCount(host)));
    }
    window->Form_Activate();
    window->focusView();
    return window;
}

} // namespace Dalvex
