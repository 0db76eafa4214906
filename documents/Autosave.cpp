#include "documents/Autosave.h"

#include "core/Forms.h"
#include "documents/AutosaveCopyRemover.h"
#include "documents/AutosavePlaces.h"
#include "documents/AutosaveState.h"
#include "documents/DocumentDesignView.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentPlace.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentServices.h"
#include "documents/DocumentTable.h"
#include "documents/LeftBehindFiles.h"
#include "documents/frmDoc.h"
#include "platform/DialogSeam.h"
#include "platform/FileStamp.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"
#include "platform/sourceview/SourceView.h"
#include "platform/sourceview/SourceViewBackgroundSave.h"
#include "platform/NativeFileInfo.h"
#include "platform/NativeFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryFile>
#include <QTimer>

#include <optional>

#include <utility>
#include <vector>

namespace Dalvex {

namespace {

const QString kRecoverQuestion = QStringLiteral(
    "The changes you made to this document was not saved properly last time. Would you like the Autosave "
    "Assistant to retreive your latest changes?");

// The autosave state of the host's documents; null with no host.
AutosaveState *autosaveStateOf(DocumentHost *host)
{
    return host ? &host->documentServices().autosave() : nullptr;
}

// Keeps a copy that could not be loaded and tells where it lies and why it
// was not opened.
void holdUnloadableCopy(AutosaveState *state, const QString &path, const QString &reason)
{
    if (state)
        state->hold(path);
    Dialogs::MsgBox(QStringLiteral("The autosave copy ") + NativeFileName::displayed(path)
                        + QStringLiteral(" could not be opened and was kept where it is.\r\n\r\n") + reason,
                    vbExclamation | vbOKOnly, QStringLiteral("Autosave Feature"));
}

bool isHeld(const AutosaveState *state, const QString &path)
{
    return state && state->isHeld(path);
}

// The copy holds the document's text; nobody else needs to read it.
void keepPrivate(const QString &path)
{
    NativeFileInfo::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

namespace Autosave {

QString folder()
{
    return Paths::join({ProgramFolder::path(), QStringLiteral("temp"), QStringLiteral("autosave")});
}

QString GetAutosaveFile(const frmDoc &window)
{
    if (IsUntitledDocument(&window)) {
        QString name = window.Caption();
        name.remove(QLatin1Char('>'));
        // The caption names one file in the folder, never another folder.
        name.replace(QLatin1Char('/'), QLatin1Char('_'));
        return folder() + QLatin1Char('/') + name + QStringLiteral(".auto");
    }
    if (window.Filename.isEmpty())
        return QString();
    return window.Filename + QStringLiteral(".auto");
}

namespace {

// Marks a copy under way that gives way to another (a copy at once, a
// deletion): its end is no failure to report.
const char *const kGivenWay = "givenWay";
// Marks a copy under way that was asked for again meanwhile (the person left
// the document once more): once it ends, the text of that moment is copied
// too, when it differs from what the copy holds.
const char *const kAskedAgain = "askedAgain";

// Stops the copy the window writes in the background; a copy whose sync had
// begun ends first (and counts).
void cancelBackgroundCopy(frmDoc &window)
{
    if (SourceViewBackgroundSave *copy = window.autosaveInBackground()) {
        copy->setProperty(kGivenWay, true);
        copy->cancel();
    }
}

bool backgroundCopyRunning(const frmDoc &window)
{
    const SourceViewBackgroundSave *copy = window.autosaveInBackground();
    return copy && copy->isRunning();
}

// A copy beside a document is found again after a crash only through the
// list of files beside documents, so it goes on the list, with the identity
// of the new file that becomes the copy, before it takes the copy's name: a
// crash (or a kill) at any moment after the copy comes into place finds it
// listed as the file the editor wrote. A copy that cannot be listed is not
// written. A copy that was listed and never came is dropped from the list
// when its write fails, and at the next start at the latest.
bool isListedBesideDocument(const frmDoc &window)
{
    return !IsUntitledDocument(&window) && !window.Ftp;
}

// Where the copy of the window's file goes when the file's own folder takes
// none; "" for a document whose copy has one place only (an untitled one,
// one from FTP).
QString copyInProgramFolder(const frmDoc &window)
{
    if (!isListedBesideDocument(window) || window.Filename.isEmpty())
        return QString();
    return AutosavePlaces::copyInProgramFolder(window.Filename);
}

// The places the window's copy may lie in, the usual one first.
QStringList copyPlaces(const frmDoc &window)
{
    QStringList places;
    for (const QString &place : {GetAutosaveFile(window), copyInProgramFolder(window)}) {
        if (!place.isEmpty())
            places << place;
    }
    return places;
}

// Whether the file at `place`, one of the window's copy places, is a copy the
// editor wrote. One beside a document is only while the list of files beside
// documents names it with its identity: every copy goes on that list before
// it is written and leaves it when it is deleted, so a copy left by a crash
// is on it. A file of that name that is not on the list, or not with its
// identity, is the person's own (or another program's): it is never offered,
// written over or deleted. A copy in the program folder is the editor's
// unless the list names another file there.
bool isEditorsCopy(const frmDoc &window, const QString &place)
{
    if (!isListedBesideDocument(window))
        return true;
    const bool besideDocument = place == GetAutosaveFile(window);
    if (besideDocument && !LeftBehindFiles::isNoted(place))
        return false;
    // Noted is not enough: the list names the file the editor wrote by its
    // identity, and a file that took the copy's name since (the person's
    // own, also when the start after a crash opened its document before it
    // came to that line of the list) is not it. The copy it replaced leaves
    // the list at once.
    const NativeFileInfo info(place);
    AutosaveState *state = autosaveStateOf(window.host());
    if ((info.exists() || info.isSymLink()) && LeftBehindFiles::isNoted(place)
        && !LeftBehindFiles::isWrittenThere(place)) {
        if (state)
            state->forgetWritten(place);
        LeftBehindFiles::noteGone(place);
        return false;
    }
    if (!besideDocument)
        return true;
    if (state && state->replacedSinceWritten(place)) {
        state->forgetWritten(place);
        LeftBehindFiles::noteGone(place);
        return false;
    }
    return true;
}

// Whether `place` is the copy of another window of the table: one whose copy
// was last written there, or is being written there. Two windows never share
// a copy (two names for one file, a name given by a script): the one that
// did not write it there writes none there, offers none from there and
// deletes none there.
bool copyOfAnotherWindow(const frmDoc &window, const QString &place)
{
    const DocumentTable *table = HostDocumentTable(window.host());
    if (!table || place.isEmpty())
        return false;
    for (int slot = 1; slot <= kMaxDocumentWindows; ++slot) {
        const frmDoc *other = table->SlotFree[slot] ? nullptr : table->DocumentWindows[slot].data();
        if (!other || other == &window)
            continue;
        const SourceViewBackgroundSave *copy = other->autosaveInBackground();
        if ((copy && copy->isRunning() && copy->path() == place)
            || (other->lastAutosaveCopy().path == place && NativeFileInfo(place).exists()))
            return true;
    }
    return false;
}

// Whether a file that is not the editor's copy holds the name of the copy.
bool nameTakenByAnother(const frmDoc &window, const QString &place)
{
    const NativeFileInfo info(place);
    return (info.exists() || info.isSymLink()) && !isEditorsCopy(window, place);
}

bool noteCopyComing(const frmDoc &window, const QString &path, const QString &newFile, QString *why)
{
    return !isListedBesideDocument(window) || LeftBehindFiles::noteWritten(path, newFile, why);
}

void noteCopyNotWritten(const frmDoc &window, const QString &path)
{
    if (isListedBesideDocument(window) && !NativeFileInfo(path).exists())
        LeftBehindFiles::noteGone(path);
}

bool removeEarlierCopy(const frmDoc &window, const QString &path);

// The copy was written: readable only by its owner, and current for the
// text's revision it holds. A copy of the document at its other place is
// older: it goes, and so does the one written under the document's earlier
// name (a new document whose type changed, a file saved under another name).
void noteCopyWritten(frmDoc &window, const QString &path, quint64 revision)
{
    keepPrivate(path);
    const QString earlier = window.lastAutosaveCopy().path;
    window.setLastAutosaveCopy({path, revision});
    AutosaveState *state = autosaveStateOf(window.host());
    if (state)
        state->rememberWritten(path);
    if (earlier != path)
        removeEarlierCopy(window, earlier);
    for (const QString &place : copyPlaces(window)) {
        if (place != path && !isHeld(state, place) && NativeFileInfo(place).exists()
            && !copyOfAnotherWindow(window, place) && isEditorsCopy(window, place) && NativeFileName::remove(place)) {
            LeftBehindFiles::noteGone(place);
            if (state)
                state->forgetWritten(place);
        }
    }
}

// The document as the person knows it: its file's path, or the untitled
// document's name.
QString documentName(const frmDoc &window)
{
    if (!IsUntitledDocument(&window) && !window.Filename.isEmpty())
        return NativeFileName::displayed(QDir::toNativeSeparators(window.Filename));
    QString name = window.Caption();
    name.remove(QLatin1Char('>'));
    return name.trimmed();
}

// A document whose copy could be written nowhere has nothing to come back
// from after a crash: the person hears of it once, after the tick.
void tellNoCopy(frmDoc &window, const QString &reason)
{
    AutosaveState *state = autosaveStateOf(window.host());
    if (!state || !state->firstTimeWithoutCopy(GetAutosaveFile(window)))
        return;
    QString text = QStringLiteral("The autosave copy of ") + documentName(window)
                   + QStringLiteral(" could not be written. If the editor ends abnormally before you save this "
                                    "document, your latest changes to it cannot be recovered.");
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n\r\n") + reason;
    QMetaObject::invokeMethod(
        &window, [text] { Dialogs::MsgBox(text, vbExclamation | vbOKOnly, QStringLiteral("Autosave Feature")); },
        Qt::QueuedConnection);
}

// Whether the text at this revision is its file's own (typed and taken back
// by other keys than undo): such a text needs no copy. The file is read only
// where the name still leads where it did, and only when it still is a
// regular file: a named pipe or a device put in its place, or a link to one,
// is never opened (the tick would wait in the open for good, or act on the
// device).
bool holdsFileText(frmDoc &window, quint64 revision)
{
    if (!isListedBesideDocument(window) || window.Filename.isEmpty())
        return false;
    const QString file = DocumentPlace::fileReachedAsBefore(window);
    if (file.isEmpty())
        return false;
    const frmDoc::AutosaveCopy &last = window.lastAutosaveCopy();
    const FileStamp now = FileStamp::of(file);
    if (last.fileText && last.revision == revision && now.isKnown() && now == window.fileStamp())
        return true;
    return window.rt()->holdsTextOfFile(file);
}

enum class CopyNeed { None, Current, Write };

// Whether the window's copy is to be written, and where: `path`, or
// `fallback` ("" for none) when that fails.
CopyNeed copyNeeded(frmDoc &window, QString &path, QString &fallback)
{
    const AutosaveState *state = autosaveStateOf(window.host());
    if ((state && state->recovering()) || !(window.Changed || window.DChanged))
        return CopyNeed::None;
    // A window that has left the document table (it is closing) writes no
    // copy: its close has already dealt with its changes.
    const int slot = window.slot();
    const DocumentTable *table = HostDocumentTable(window.host());
    if (!table || slot < 1 || slot > kMaxDocumentWindows || table->SlotFree[slot]
        || table->DocumentWindows[slot] != &window)
        return CopyNeed::None;
    path = GetAutosaveFile(window);
    if (path.isEmpty() || isHeld(state, path))
        return CopyNeed::None;
    fallback = copyInProgramFolder(window);
    if (isHeld(state, fallback))
        fallback.clear();
    // The places of the copy are another window's (both windows hold one
    // name): this window keeps no copy rather than mix its text into that one.
    if (copyOfAnotherWindow(window, path) || copyOfAnotherWindow(window, fallback)) {
        tellNoCopy(window, QStringLiteral("Another window holds the same file and keeps its autosave copy."));
        return CopyNeed::None;
    }
    // The design view's text comes over first; the same text again leaves
    // the source view's revision as it was.
    if (window.ViewMode == 1)
        window.UpdateText();
    // A file whose folder takes no new file has its copy in the program
    // folder, and so has one beside which lies a file of the copy's name that
    // the editor did not write, one whose name now leads through a link that
    // was not there when it was opened or saved (a folder on the way swapped
    // for a link to another folder: the copy goes where the save would not go
    // unasked), and one whose folder could not take the copy or never give it
    // up again.
    const bool notBeside = nameTakenByAnother(window, path) || !DocumentPlace::newLinkTarget(window).isEmpty();
    if (!fallback.isEmpty()
        && (notBeside || !NativeFileInfo(QFileInfo(path).absolutePath()).isWritable()
            || !AutosavePlaces::mayLieAt(path))) {
        path = fallback;
        fallback.clear();
    } else if (notBeside) {
        return CopyNeed::None;
    }
    // A copy of this very text is still there: writing a big file again on
    // every tick would hold up typing for nothing. (One that lies in the
    // other place is written again where it belongs, once that takes it.)
    const quint64 revision = window.rt()->textRevision();
    const frmDoc::AutosaveCopy &last = window.lastAutosaveCopy();
    if (last.path == path && last.revision == revision && NativeFileInfo(path).isFile())
        return CopyNeed::Current;
    // The file holds this very text: a copy would only bring back a change
    // that is not there.
    if (holdsFileText(window, revision)) {
        DelAutosaveFile(window);
        window.setLastAutosaveCopy({QString(), revision, true});
        return CopyNeed::None;
    }
    return CopyNeed::Write;
}

// The folder of a copy in the program folder is made when missing, with the
// program folder itself when someone deleted it (a document's own folder
// never is); false, with the reason, when it cannot be made.
bool makeCopyFolder(const QString &path, QString *why)
{
    const QString place = QFileInfo(path).absolutePath();
    if (!AutosavePlaces::makeFolderOf(path, why))
        return false;
    if (place == QFileInfo(folder()).absoluteFilePath())
        return ProgramFolder::remake(QStringLiteral("temp/autosave"), why);
    return true;
}

// Writes the copy at once; false (with the reason) when it failed.
bool writeCopyAt(frmDoc &window, const QString &path, QString *why)
{
    // The source view writes through a temporary file and renames it, so a
    // failed write leaves the previous copy whole.
    if (!makeCopyFolder(path, why))
        return false;
    SourceView &view = *window.rt();
    const quint64 revision = view.textRevision();
    const auto listed = [&window, &path](const QString &newFile, QString *reason) {
        return noteCopyComing(window, path, newFile, reason);
    };
    if (!view.SaveCopy(path, listed)) {
        *why = view.LastError();
        noteCopyNotWritten(window, path);
        return false;
    }
    noteCopyWritten(window, path, revision);
    return true;
}

bool startCopyAt(frmDoc &window, const QString &path, const QString &fallback, QString *why);

// A copy in the background failed on its way (a full disk): the other place
// is tried; where there is none, or it fails too, the person is told.
void copyFailedOnItsWay(frmDoc &window, const QString &fallback, const QString &reason)
{
    // A document saved or closed meanwhile needs no copy any more.
    if (!(window.Changed || window.DChanged))
        return;
    QString why = reason;
    if (!fallback.isEmpty() && startCopyAt(window, fallback, QString(), &why))
        return;
    tellNoCopy(window, why);
}

// Starts the copy in the background at `path`, and at `fallback` ("" for
// none) if that write fails; false (with the reason) when it cannot start.
bool startCopyAt(frmDoc &window, const QString &path, const QString &fallback, QString *why)
{
    if (!makeCopyFolder(path, why))
        return false;
    auto *copy = new SourceViewBackgroundSave(*window.rt(), path, &window);
    const bool started = copy->start();
    if (!started)
        *why = copy->error();
    if (!started || !noteCopyComing(window, path, copy->newFileName(), why)) {
        delete copy;
        noteCopyNotWritten(window, path);
        return false;
    }
    QObject::connect(copy, &SourceViewBackgroundSave::finished, &window, [&window, copy, path, fallback](bool written) {
        copy->deleteLater();
        if (written) {
            noteCopyWritten(window, path, copy->revision());
            if (copy->property(kAskedAgain).toBool())
                QTimer::singleShot(0, &window, [&window] { StartAutoSave(window); });
            return;
        }
        noteCopyNotWritten(window, path);
        if (!copy->error().isEmpty() && !copy->property(kGivenWay).toBool())
            copyFailedOnItsWay(window, fallback, copy->error());
    });
    window.setAutosaveInBackground(copy);
    return true;
}

// Makes the copy at once, or starts it in the background: beside the file,
// else in the program folder; where neither takes it, the person is told.
bool copyWhereItGoes(frmDoc &window, bool inBackground)
{
    QString path;
    QString fallback;
    switch (copyNeeded(window, path, fallback)) {
    case CopyNeed::None: return false;
    case CopyNeed::Current: return true;
    case CopyNeed::Write: break;
    }
    QString why;
    if (inBackground) {
        // A copy that starts and then fails tries the other place itself.
        if (startCopyAt(window, path, fallback, &why)
            || (!fallback.isEmpty() && startCopyAt(window, fallback, QString(), &why)))
            return true;
    } else if (writeCopyAt(window, path, &why) || (!fallback.isEmpty() && writeCopyAt(window, fallback, &why))) {
        return true;
    }
    tellNoCopy(window, why);
    return false;
}

} // namespace

bool AutoSave(frmDoc &window)
{
    // A copy under way in the background gives way to this one.
    cancelBackgroundCopy(window);
    return copyWhereItGoes(window, false);
}

bool StartAutoSave(frmDoc &window)
{
    if (backgroundCopyRunning(window)) {
        window.autosaveInBackground()->setProperty(kAskedAgain, true);
        return true;
    }
    // While the design view waits for its page (the tick came inside that
    // wait) the edits it has not given yet cannot be read: the copy is made
    // once the wait is over, with them.
    if (window.ViewMode == 1 && window.designSide().runAfterWait([&window] { StartAutoSave(window); }))
        return true;
    return copyWhereItGoes(window, true);
}

bool CheckAutoSave(frmDoc &window)
{
    QString path;
    for (const QString &place : copyPlaces(window)) {
        if (NativeFileInfo(place).isFile() && !copyOfAnotherWindow(window, place) && isEditorsCopy(window, place)) {
            path = place;
            break;
        }
    }
    if (path.isEmpty())
        return false;
    // A copy of the very text of the file holds no change: it goes unasked.
    if (!IsUntitledDocument(&window) && window.rt()->holdsTextOfCopy(path)) {
        DelAutosaveFile(window);
        return false;
    }
    // The question names its document: after a crash several come in a row.
    const int answer = Dialogs::MsgBox(kRecoverQuestion + QStringLiteral("\r\n\r\n") + documentName(window),
                                       vbQuestion | vbYesNo, QStringLiteral("Autosave Feature"));
    if (answer == vbYes) {
        // A copy that cannot be loaded is kept, and the person told where
        // it is; the document keeps the file's text.
        const TextCodec::Encoding fileEncoding = window.rt()->fileEncoding();
        if (!window.rt()->OpenCopy(path)) {
            holdUnloadableCopy(autosaveStateOf(window.host()), path, window.rt()->LastError());
            return false;
        }
        // The text is the file's, changed: it is saved as the file was.
        window.rt()->setFileEncoding(fileEncoding);
        // The text is not in the file: going back to it leaves a change.
        window.setSavePointHoldsFileText(false);
        window.Changed = true;
        window.SetCaption(true);
    }
    DelAutosaveFile(window);
    return true;
}

namespace {

// A copy set aside and deleted leaves the list of files beside documents.
void followRemovals()
{
    static bool following = false;
    if (following)
        return;
    following = true;
    QObject::connect(&AutosaveCopyRemover::instance(), &AutosaveCopyRemover::removed,
                     [](const QString &aside, bool deleted) {
                         if (deleted || !NativeFileInfo(aside).exists())
                             LeftBehindFiles::noteGone(aside);
                     });
}

// Takes the copy at `path` away, once it was found to be the window's.
bool removeCopy(AutosaveState *state, const QString &path)
{
    if (state)
        state->forgetWritten(path);
    // The copy leaves its name at once; a worker frees a big file's blocks.
    // A copy left aside stays on the list of files beside documents until
    // it is gone, so that the start after a crash deletes it.
    followRemovals();
    QString aside;
    const bool removed = AutosaveCopyRemover::instance().remove(path, &aside);
    if (!aside.isEmpty())
        LeftBehindFiles::noteRenamed(path, aside);
    else if (!NativeFileInfo(path).exists())
        LeftBehindFiles::noteGone(path);
    return removed;
}

bool removeCopyAt(const frmDoc &window, const QString &path)
{
    AutosaveState *state = autosaveStateOf(window.host());
    if (isHeld(state, path) || copyOfAnotherWindow(window, path) || !isEditorsCopy(window, path))
        return false;
    return removeCopy(state, path);
}

// The window's copy lies where its caption or file name no longer leads: the
// name it had when the copy was written. Only the very file the window wrote
// there in this run goes; whatever took its place since stays.
bool removeEarlierCopy(const frmDoc &window, const QString &path)
{
    AutosaveState *state = autosaveStateOf(window.host());
    if (path.isEmpty() || !state || copyPlaces(window).contains(path) || isHeld(state, path)
        || copyOfAnotherWindow(window, path) || !state->isCopyWritten(path))
        return false;
    return removeCopy(state, path);
}

} // namespace

bool DelAutosaveFile(frmDoc &window)
{
    cancelBackgroundCopy(window);
    bool removed = false;
    for (const QString &path : copyPlaces(window))
        removed = removeCopyAt(window, path) || removed;
    // The copy written under the name the document had before, whatever its
    // type or name became since.
    removed = removeEarlierCopy(window, window.lastAutosaveCopy().path) || removed;
    // A copy gone is no longer the window's: another window of the same
    // name may write its own there.
    if (const frmDoc::AutosaveCopy &last = window.lastAutosaveCopy();
        !last.path.isEmpty() && !NativeFileInfo(last.path).exists())
        window.setLastAutosaveCopy({QString(), last.revision, last.fileText});
    return removed;
}

int RecoverAutosaveFiles(DocumentHost *host)
{
    // With no host no window is made; the copies that cannot be loaded are
    // still told of and kept.
    AutosaveState noHostState;
    AutosaveState *state = host ? autosaveStateOf(host) : &noHostState;
    // Copies a crash left while they were being deleted.
    AutosaveCopyRemover::removeLeftovers(folder());
    AutosaveCopyRemover::removeLeftovers(AutosavePlaces::filesFolder());
    const QDir dir(folder());
    const QStringList names = dir.entryList({QStringLiteral("*.auto")}, QDir::Files | QDir::Hidden | QDir::System,
                                            QDir::Name | QDir::IgnoreCase);
    // Every copy is read before the first window is made.
    std::vector<std::pair<QString, QByteArray>> copies;
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        if (isHeld(state, path))
            continue;
        // Only a regular file is a copy; anything else in its place (a FIFO,
        // a device) is passed over before anything opens it.
        QString why;
        if (QFile probe; !RegularFile::open(probe, path, QIODevice::ReadOnly, &why)) {
            if (!why.isEmpty())
                RegularFile::reportPassedOver(path, why);
            continue;
        }
        // A copy the source view cannot take (too large, unreadable) stays.
        if (const QString problem = SourceView::fileLoadProblem(path); !problem.isEmpty()) {
            holdUnloadableCopy(state, path, problem);
            continue;
        }
        if (std::optional<QByteArray> bytes = RegularFile::read(path, RegularFile::kDocumentBytes))
            copies.emplace_back(path, std::move(*bytes));
    }

    std::vector<QPointer<frmDoc>> restored;
    state->setRecovering(true);
    for (const auto &[path, bytes] : copies) {
        QTemporaryFile text(
            Paths::join({ProgramFolder::path(), QStringLiteral("temp"), QStringLiteral("recover-XXXXXX")}));
        if (!text.open() || text.write(bytes) != bytes.size() || !text.flush()) {
            holdUnloadableCopy(state, path, text.errorString());
            continue;
        }
        frmDoc *window = CreateNewDocument(host, QStringLiteral("Txt"), text.fileName());
        if (!window)
            continue;
        if (const QString failure = window->rt()->LastError(); !failure.isEmpty()) {
            // Held first: the empty window's close deletes no copy of its name.
            state->hold(path);
            window->Changed = false;
            Forms::unload(window);
            holdUnloadableCopy(state, path, failure);
            continue;
        }
        // Restored text is not in any file yet: it counts as a change, also
        // when an undo goes back to it.
        window->setSavePointHoldsFileText(false);
        window->Changed = true;
        window->SetCaption(true);
        restored.push_back(window);
        QFile::remove(path);
    }
    state->setRecovering(false);
    // Each restored document gets its copy under its new name at once.
    for (const QPointer<frmDoc> &window : restored) {
        if (window)
            AutoSave(*window);
    }
    // The copies and working files a run left beside documents.
    LeftBehindFiles::recover(host);
    AutosavePlaces::removeEmptyFolders();
    return int(restored.size());
}

} // namespace Autosave

} // namespace Dalvex
