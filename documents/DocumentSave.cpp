#include "documents/DocumentSave.h"

#include "core/AppState.h"
#include "core/CommonDialog.h"
#include "core/TextFiles.h"
#include "documents/DesignViewSwitch.h"
#include "documents/DocumentDesignView.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentPlace.h"
#include "documents/DocumentTable.h"
#include "documents/WindowOnFile.h"
#include "platform/FileStamp.h"
#include "documents/frmDoc.h"
#include "platform/DialogSeam.h"
#include "platform/NativeFileInfo.h"
#include "platform/NativeFileName.h"
#include "platform/RegularFile.h"
#include "platform/sourceview/SourceView.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>

namespace Dalvex {

namespace {

frmDoc *documentInSlot(DocumentHost *host, int slot)
{
    const DocumentTable *table = HostDocumentTable(host);
    if (!table || slot < 1 || slot > kMaxDocumentWindows || table->SlotFree[slot])
        return nullptr;
    return table->DocumentWindows[slot];
}

void reloadDesignView(frmDoc &window)
{
    if (DesignViewSwitch *viewSwitch = window.designSide().viewSwitch())
        viewSwitch->ReloadAfterSave();
}

void addRecentFile(DocumentHost *host, const QString &path)
{
    if (host)
        host->addRecentFile(path);
}

// The message names the system's reason after its own text.
void showSaveFailure(const QString &reason)
{
    QString text = QStringLiteral("Unable to save the file. Path/File access error");
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n\r\n") + reason;
    Dialogs::MsgBox(text, vbCritical | vbOKOnly, AppTitle);
}

// A file that another program changed since the editor read or wrote it is
// written over only when the person says so.
bool mayWriteOver(const frmDoc &window)
{
    if (!window.fileChangedElsewhere())
        return true;
    const int answer = Dialogs::MsgBox(
        QStringLiteral("The file ") + window.Filename
            + QStringLiteral(" has been changed by another program since it was opened or last saved here. Would "
                             "you like to replace it with your version?"),
        vbExclamation | vbYesNo | vbDefaultButton2, QStringLiteral("File Changed"));
    return answer == vbYes;
}

// A save replaces only a regular file: a name that now leads to a device, a
// named pipe, a socket or a folder is refused with a message that says what
// stands there.
bool mayReplace(const QString &fileName)
{
    const QString refusal = RegularFile::replaceRefusal(fileName);
    if (refusal.isEmpty())
        return true;
    showSaveFailure(refusal);
    return false;
}

// A name that now leads through a symbolic link elsewhere than when the file
// was opened or last saved here (the file replaced by a link, say) is written
// through only when the person says so.
bool mayFollowNewLink(const frmDoc &window)
{
    const QString now = DocumentPlace::newLinkTarget(window);
    if (now.isEmpty())
        return true;
    const int answer = Dialogs::MsgBox(
        QStringLiteral("The file ") + window.Filename + QStringLiteral(" now leads through a symbolic link to ") + now
            + QStringLiteral(", which it did not when it was opened or last saved here. Would you like to save your "
                             "text to ")
            + now + QStringLiteral("?"),
        vbExclamation | vbYesNo | vbDefaultButton2, QStringLiteral("File Replaced by a Link"));
    return answer == vbYes;
}

// A text that its file's encoding cannot hold is written in UTF-8 only when
// the person says so; the document keeps that encoding from then on.
bool mayChangeEncoding(frmDoc &window, const QString &fileName)
{
    const std::optional<QString> character = window.rt()->firstCharacterOutsideEncoding();
    if (!character)
        return true;
    const int answer = Dialogs::MsgBox(
        QStringLiteral("The file ") + fileName
            + QStringLiteral(" is written in the Windows-1252 encoding, which has no place for the character \"")
            + *character
            + QStringLiteral("\" in your text. Would you like to save the file in the UTF-8 encoding instead?"),
        vbExclamation | vbYesNo | vbDefaultButton2, QStringLiteral("Change Encoding?"));
    if (answer != vbYes)
        return false;
    window.rt()->setFileEncoding(TextCodec::Encoding::Utf8);
    return true;
}

// The file as the editor has just written it.
void noteFileWritten(frmDoc &window)
{
    window.setFileStamp(FileStamp::of(window.Filename));
}

} // namespace

bool MayChangeEncoding(frmDoc &window, const QString &fileName)
{
    return mayChangeEncoding(window, fileName);
}

bool CanOpenForInput(const QString &path)
{
    // Only a regular file is opened: a named pipe chosen in the dialog would
    // hold the open until a writer came, and a device's open may act.
    QFile file;
    if (!RegularFile::openToRead(file, path, RegularFile::Links::Follow))
        return false;
    file.close();
    return true;
}

int GetFilterIndexForExt(const QString &filter, const QString &extension)
{
    const QStringList elements = filter.split(QLatin1Char('|'));
    const QString wanted = extension.toLower() + QStringLiteral(" -");
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (elements.at(i).toLower().contains(wanted))
            return int(i / 2 + 1);
    }
    return 0;
}

QStringList LoadFilterCombo(QComboBox *combo, const QString &filter)
{
    QStringList patterns;
    if (combo)
        combo->clear();
    if (filter.isEmpty())
        return patterns;
    const QStringList elements = filter.split(QLatin1Char('|'));
    const qsizetype pairs = (elements.size() + 1) / 2;
    for (qsizetype i = 0; i <= pairs; ++i)
        patterns << QString();
    for (qsizetype i = 0; i < elements.size(); i += 2) {
        if (combo)
            combo->addItem(elements.at(i));
        patterns[i / 2] = i + 1 < elements.size() ? elements.at(i + 1) : QString();
    }
    return patterns;
}

bool SaveDocumentByIndex(DocumentHost *host, int slot)
{
    frmDoc *window = documentInSlot(host, slot);
    if (!window)
        return false;
    if (window->ViewMode == 1)
        window->UpdateText();

    if (window->Ftp) {
        if (!mayChangeEncoding(*window, window->FTPFileName))
            return false;
        // Until it went up, the document stays changed.
        if (!host || !host->uploadDocument(*window))
            return false;
        window->Changed = false;
        window->DChanged = false;
        reloadDesignView(*window);
        if (!window->rt()->SaveFile(window->Filename, true))
            return false;
        noteFileWritten(*window);
        window->setSavePointHoldsFileText(true);
        window->SetCaption(false);
        return true;
    }

    if (IsUntitledDocument(window)) {
        const bool saved = SaveDocumentAsByIndex(host, slot);
        window->SetTabCaption();
        if (window->Changed || window->DChanged)
            window->SetCaption(true);
        return saved;
    }

    if (!mayReplace(window->Filename) || !mayFollowNewLink(*window) || !mayWriteOver(*window)
        || !mayChangeEncoding(*window, window->Filename))
        return false;
    const bool knewTheFile = !window->fileChangedElsewhere();
    if (!window->rt()->SaveFile(window->Filename, true)) {
        // A refused save may still have changed the file's time (where it
        // could not be put back): that change is the editor's own, not
        // another program's.
        if (knewTheFile)
            noteFileWritten(*window);
        showSaveFailure(window->rt()->LastError());
        return false;
    }
    noteFileWritten(*window);
    window->setSavePointHoldsFileText(true);
    window->DelAutosaveFile();
    window->Changed = false;
    window->DChanged = false;
    window->SetCaption(false);
    reloadDesignView(*window);
    addRecentFile(host, window->Caption());
    window->SetTabCaption();
    return true;
}

bool SaveDocumentAsByIndex(DocumentHost *host, int slot)
{
    frmDoc *window = documentInSlot(host, slot);
    if (!window)
        return false;
    Dialogs::FileDialogRequest &dialog = SharedFileDialog();
    const QString filter = SaveDialogFilter(host);
    dialog.fileName.clear();
    dialog.title = QStringLiteral("Save File - ") + window->Caption();
    dialog.filter = filter;
    dialog.multiSelect = false;

    QString type = window->NewExt.toLower();
    if (type.isEmpty())
        type = window->Filename.isEmpty() ? QString() : GetPathTail(window->Filename, QStringLiteral("."));

    dialog.fileName = QStringLiteral("newfile");
    const int rememberedIndex = dialog.filterIndex;
    dialog.initialDir = QDir::currentPath();
    dialog.filterIndex = GetFilterIndexForExt(filter, type.toLower());

    const std::optional<QString> chosen = Dialogs::provider().saveFile(dialog);
    if (!chosen)
        return false;
    dialog.filterIndex = rememberedIndex;
    const QString name = *chosen;
    dialog.fileName = name;
    if (name.isEmpty() || !mayReplace(name))
        return false;
    // Another window's file is its own: the person chooses again.
    if (!MaySaveOverOtherWindow(host, *window, name))
        return SaveDocumentAsByIndex(host, slot);
    if (CanOpenForInput(name)) {
        const int answer = Dialogs::MsgBox(name + QStringLiteral(" already exists. Would you like to replace it?"),
                                           vbQuestion | vbYesNo, QStringLiteral("Overwrite File?"));
        if (answer != vbYes)
            return SaveDocumentAsByIndex(host, slot);
    }

    if (!mayChangeEncoding(*window, name))
        return false;
    // Saved onto its own design view's working copy: the copy goes first,
    // so that the file saved there is the person's, never taken for the copy.
    if (window->designCopy().isCopy(name))
        window->designCopy().remove();
    const bool written = window->rt()->SaveFile(name, true);
    window->NewExt.clear();
    if (!written) {
        showSaveFailure(window->rt()->LastError());
        return false;
    }
    window->setSavePointHoldsFileText(true);
    window->designCopy().remove();
    window->DelAutosaveFile();
    window->setCaptionText(name);
    window->Filename = name;
    noteFileWritten(*window);
    window->rt()->SetLanguage(GetLanguageForFile(host, name));
    window->Changed = false;
    window->DChanged = false;
    // The design view shows the saved text under its new name, unedited.
    reloadDesignView(*window);
    window->SetTabCaption();
    window->SetCaption(false);
    addRecentFile(host, name);
    if (host) {
        // The status bar names the document by its new name.
        if (host->documentArea() && host->documentArea()->currentSubWindow() == window)
            window->showNameInStatusBar();
        host->refreshWorkdeskTree();
    }
    return true;
}

} // namespace Dalvex
