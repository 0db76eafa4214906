#include "binaryeditor/FileOperations.h"

#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/FileWriting.h"
#include "binaryeditor/KernelFiles.h"
#include "binaryeditor/RecentFiles.h"
#include "binaryeditor/SharedOps.h"
#include "binaryeditor/UserQuestions.h"
#include "platform/CrashTrace.h"
#include "platform/FolderEntries.h"
#include "platform/NativeFileName.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace Tarvik {

namespace {

const QString kOpenOperation = QStringLiteral("cmdFileOpen_Click");
const QString kSaveOperation = QStringLiteral("CmdSave");
const QString kAutoSaveOperation = QStringLiteral("AutoSaveTimer_Timer");

// What the file holds: the first FileSize bytes of the buffer.
FileWriting::Content bufferContent(const BinaryEditorState &s)
{
    FileWriting::Content content;
    content.size = s.FileSize;
    content.writeTo = [&s](int fd) { return s.FileData.writeTo(fd, s.FileSize); };
    return content;
}

// Why a save in place failed when another program shortened or wrote the
// file while it was written: the file is neither old nor new, and where the
// bytes before the save and the changed bytes are kept.
QString changedWhileSavedText(const QString &path, const QString &backup, const QString &copy)
{
    QString text = QStringLiteral("Another program shortened or changed this file while it was being saved, so it "
                                  "does not hold the saved bytes:")
                   + QLatin1Char('\r') + NativeFileName::displayed(path) + QLatin1Char('\r') + QLatin1Char('\r');
    text += backup.isEmpty() ? QStringLiteral("No backup of it was made.")
                             : QStringLiteral("Its backup holds the bytes before the save:") + QLatin1Char('\r')
                                   + NativeFileName::displayed(backup);
    text += QStringLiteral("\r\r");
    text += copy.isEmpty() ? QStringLiteral("The changed bytes are still here.")
                           : QStringLiteral("The changed bytes are still here, and in its auto-save copy:")
                                 + QLatin1Char('\r') + NativeFileName::displayed(copy);
    return text + QStringLiteral("\r\rSave again once the other program has left the file alone.");
}

// Why no auto-save copy is kept beside a file in an append-only folder.
QString noCopyInAppendOnlyFolderText(const QString &temp)
{
    const qsizetype slash = temp.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash > 0 ? temp.left(slash) : slash == 0 ? QStringLiteral("/") : QStringLiteral(".");
    return QStringLiteral("The folder %1 lets no file in it be renamed or removed (it is append-only), so no "
                          "auto-save copy can be kept there: it could never be removed again.")
        .arg(NativeFileName::displayed(folder));
}

// A backup that can never be made beside this file: its name passes the
// length a name may have (the file's own has no room for ".bak"), or the
// file is larger than this program may write (the limit on file sizes,
// `ulimit -f`). The open only shows the file, which it can; edit mode, which
// needs the backup, says why it cannot be had, once it is asked for.
bool backupNeverMade(const QString &path, qint64 length)
{
    const QByteArray name = NativeFileName::encode(FileOperations::backupPath(path));
    if (name.size() - name.lastIndexOf('/') - 1 > NAME_MAX)
        return true;
    struct rlimit limit {};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(length) > limit.rlim_cur;
}

} // namespace

FileOperations::FileOperations(BinaryEditorState &state, UserQuestions &questions, FileOperationsHost &host)
    : m_state(state), m_questions(questions), m_host(host)
{
    // The window learns of a failed backup as soon as the copy ends.
    QObject::connect(&m_backup, &BackupCopy::finished, &m_backup, [this] { settleBackup(); });
}

void FileOperations::settleBackup()
{
    if (!m_backup.pending())
        return;
    m_state.BackupFailure = m_backup.wait();
    // Told as a failure of the open; the file stays open for viewing.
    if (!m_state.BackupFailure.isEmpty() && !m_ending && !m_backupToldByEdit)
        m_questions.reportError(kOpenOperation, m_backup.failureNumber(), m_state.BackupFailure);
}

bool FileOperations::settleUnsavedBytes()
{
    if (!m_state.Dirty)
        return true;
    const UserQuestions::Answer answer = m_questions.askSaveChanges();
    if (m_ending)
        return false; // the program ends meanwhile, its bytes kept
    switch (answer) {
    case UserQuestions::Answer::Cancel: return false;
    case UserQuestions::Answer::Yes: return save();
    case UserQuestions::Answer::No: return true;
    }
    return false;
}

void FileOperations::deleteOwnTempFile(const QString &openPath)
{
    if (openPath.isEmpty())
        return;
    const QString temp = tempPath(openPath);
    if (!m_state.OwnTempFiles.contains(temp))
        return;
    NativeFileName::remove(temp);
    m_locks.release(temp);
    m_state.OwnTempFiles.remove(temp);
    tellCrashTrace();
}

bool FileOperations::writeOwnCopy(const QString &temp, const QString &original, int &number, QString &description)
{
    if (m_locks.heldByAnother(temp)) {
        number = 75; // path/file access error
        description = QStringLiteral("%1 is the auto-save copy of another window that edits the file.").arg(temp);
        return false;
    }
    // A folder that lets no name be renamed or removed (append-only) would
    // keep the copy for good, offered at every open as one a crash left: no
    // copy is made there, but for the unsaved bytes of a program that ends.
    if (!m_ending && FolderEntries::keepsEveryNameBeside(NativeFileName::encode(temp))) {
        number = 75; // path/file access error
        description = noCopyInAppendOnlyFolderText(temp);
        return false;
    }
    FileWriting::Content content = bufferContent(m_state);
    content.accessLike = FileWriting::accessOf(original);
    content.whenWritten = [this, &temp](int fd) { m_locks.hold(temp, fd); };
    const bool written = FileWriting::writeCopy(temp, content, number, description);
    m_locks.tidy(temp);
    if (written) {
        m_state.OwnTempFiles.insert(temp);
        tellCrashTrace();
    }
    return written;
}

bool FileOperations::editedElsewhere(const QString &path, const SavingMarks::Found &marks) const
{
    return marks.live || m_locks.heldByAnother(tempPath(path));
}

void FileOperations::tellCrashTrace() const
{
    CrashTrace::setRecoveryKept(m_state.FileLoaded && m_state.OwnTempFiles.contains(tempPath(m_state.OpenFilePath)));
}

FileOperations::OpenResult FileOperations::open()
{
    BinaryEditorState &s = m_state;
    m_host.storeTypedValue();
    settleBackup();
    if (!settleUnsavedBytes())
        return OpenResult::Abandoned;

    // Where the path comes from.
    QString path;
    if (s.OpenRecentDirect) {
        path = s.RecentFiles[1];
        s.OpenRecentDirect = false;
    } else if (!s.CmdFile.isEmpty()) {
        path = s.CmdFile;
        s.CmdFile.clear();
    } else {
        const auto chosen = m_questions.chooseFileToOpen();
        if (!chosen)
            return OpenResult::Abandoned;
        path = *chosen;
    }
    if (path.trimmed().isEmpty())
        return OpenResult::Abandoned;
    // The file dialog and the recent list show a name that is not UTF-8 with
    // U+FFFD: the file it stands for is opened.
    path = NativeFileName::resolved(path);
    if (!BinEditor::PathExists(path)) {
        const QString kind = FileWriting::irregularKind(path, true);
        if (kind.isEmpty())
            m_questions.tellFileNotFound();
        else
            m_questions.tellNotAFile(path, kind);
        return OpenResult::Abandoned;
    }

    // Another window edits this file: its auto-save copy and the mark of
    // its save are its own, neither offered nor deleted here. A save it
    // writes now leaves the backup as it is.
    bool keepBackup = false;
    bool asked = false;
    const SavingMarks::Found marks = m_marks.find(path);
    const bool elsewhere = editedElsewhere(path, marks);
    if (elsewhere) {
        m_questions.tellEditedElsewhere(path, tempPath(path));
        if (m_ending)
            return OpenResult::Abandoned;
        asked = true;
        keepBackup = marks.live;
    }
    // A save of this file in place that was cut short, found by any of its
    // names: its backup (the bytes before the save) and its auto-save copy
    // (the changed bytes), named after the name it was saved by, are
    // offered. Its backup is not replaced while the mark stays, which is
    // until a save of the file ends whole.
    if (!elsewhere && marks.any()) {
        const QString backup = backupPath(marks.savedPath);
        const QString temp = tempPath(marks.savedPath);
        const bool hasBackup = BinEditor::PathExists(backup);
        const bool hasTemp = !s.OwnTempFiles.contains(temp) && BinEditor::PathExists(temp);
        asked = true;
        if (!hasBackup && !hasTemp) {
            m_questions.askOpenCopyAfterInterruptedSave(path, QString(), false);
        } else if (hasBackup && m_questions.askOpenCopyAfterInterruptedSave(path, backup, true)) {
            path = backup;
        } else if (m_ending) {
            return OpenResult::Abandoned;
        } else if (hasTemp && m_questions.askOpenCopyAfterInterruptedSave(path, temp, false)) {
            path = temp;
        }
        if (m_ending)
            return OpenResult::Abandoned;
        keepBackup = m_marks.find(path).any();
    }

    // A crash copy of this very file, left by an earlier run.
    const QString crashCopy = tempPath(path);
    if (!asked && !s.OwnTempFiles.contains(crashCopy) && BinEditor::PathExists(crashCopy)) {
        if (m_questions.askLoadCrashCopy(crashCopy))
            path = crashCopy;
        else if (m_ending)
            return OpenResult::Abandoned; // the copy is kept for the next start
        else
            NativeFileName::remove(crashCopy);
    }

    QFile file;
    QString why;
    if (!NativeFileName::open(file, path, QIODevice::ReadOnly, &why)) {
        m_questions.reportError(kOpenOperation, FileWriting::errorNumberFor(file, path, FileWriting::Access::Read),
                                why);
        return OpenResult::Failed;
    }
    // A file the system makes as it is read says nothing by its size: it is
    // read to its end here, and is neither backed up nor written.
    const bool kernelFile = KernelFiles::isKernelFile(file.handle());
    QByteArray kernelBytes;
    if (kernelFile) {
        const int failure = KernelFiles::readToEnd(file.handle(), KernelFiles::kReadLimit, kernelBytes);
        if (failure == EFBIG) {
            m_questions.tellKernelFile(path, BinEditor::KernelFileRefusal::TooLarge);
            return OpenResult::Abandoned;
        }
        // One that gives nothing (a process's memory, read from its start)
        // is named for what it is, as one too large is.
        if (failure != 0) {
            m_questions.tellKernelFile(path, BinEditor::KernelFileRefusal::Unreadable, failure);
            return OpenResult::Abandoned;
        }
    }
    const qint64 length = kernelFile ? kernelBytes.size() : file.size();
    const FileStamp stamp = FileStamp::of(file.handle());
    if (length == 0) {
        m_questions.tellEmptyFile();
        return OpenResult::Abandoned;
    }
    if (length >= kSizeLimit) {
        m_questions.tellFileTooLarge();
        return OpenResult::Abandoned;
    }

    // The command line's file may have been read since the program started,
    // its backup copied meanwhile: taken when it is this very file. It
    // serves the first open only.
    std::unique_ptr<FileHeadStart> headStart = std::move(m_headStart);
    if (headStart && (kernelFile || headStart->path() != path || !headStart->isFileOf(file.handle(), length)))
        headStart.reset();

    // The backup is copied on a worker thread while the bytes are read, and
    // may still be under way when the window shows the file. A backup that
    // cannot be made keeps the file from being changed, not from being
    // shown: edit mode and the save wait for the copy and ask for it
    // (BackupFailure).
    QString backupFailure;
    int backupFailureNumber = 0;
    m_backupToldByEdit = backupNeverMade(path, length);
    if (headStart && headStart->copiesBackup()) {
        m_backup.takeOver(headStart->backup());
        m_backup.release(!keepBackup);
    } else if (s.MakeBackup && !keepBackup && !kernelFile) {
        const int source = ::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0);
        if (source >= 0)
            m_backup.start(source, length, backupPath(path));
        else {
            backupFailureNumber = FileWriting::errorNumberForWrite(errno);
            backupFailure = qt_error_string(errno);
        }
    }

    FileBytes bytes;
    // Bytes the head start could not read are read here, and a failure then
    // is reported as any read's.
    const bool readAhead = headStart && headStart->takeBytes(bytes) == 0;
    headStart.reset();
    if (kernelFile) {
        bytes = kernelBytes;
    } else if (const int failure = readAhead ? 0 : FileBytes::readFrom(file.handle(), length, bytes)) {
        m_backup.wait(); // of a file that is not opened
        m_questions.reportError(kOpenOperation, 57, qt_error_string(failure));
        return OpenResult::Failed;
    }
    file.close();

    // The file replaces the one that was open: its changes were saved or
    // dropped, so this run's crash copy of it goes.
    if (s.FileLoaded && tempPath(s.OpenFilePath) != path)
        deleteOwnTempFile(s.OpenFilePath);

    s.FileData = std::move(bytes);
    s.FileSize = length;
    s.FileLoaded = true;
    // The search starts again at the file's start; its text and options stay.
    s.TextCopySelStart = 0;
    s.TextCopySelLength = 0;
    s.LastFoundPos = 0;
    if (!s.NoRecent)
        RecentFiles::addToTop(s.RecentFiles, path);
    s.OpenFilePath = path;
    s.pageStart = 1;
    s.pageEnd = s.mPageSize;
    s.Dirty = false;
    s.DirtySinceAutoSave = false;
    s.EditMode = false;
    s.BackupFailure = backupFailure;
    s.KernelFile = kernelFile;
    s.AutoSaveFailureReported = false;
    s.FileStamps.clear();
    s.FileStamps.insert(path, stamp);
    s.EditedElsewhereTold = elsewhere;
    tellCrashTrace();
    if (!backupFailure.isEmpty())
        m_questions.reportError(kOpenOperation, backupFailureNumber, backupFailure);
    return OpenResult::Opened;
}

bool FileOperations::save()
{
    BinaryEditorState &s = m_state;
    m_host.storeTypedValue();
    // The file is not written while its backup is being copied from it.
    settleBackup();
    s.SaveFailed = true;
    // Looking without changing: nothing writes the file.
    if (s.ViewOnly)
        return false;
    const auto chosen = m_questions.chooseSavePath(s.OpenFilePath);
    if (!chosen || chosen->isEmpty())
        return false;
    const QString path = NativeFileName::resolved(*chosen);
    // A named pipe or a socket is named for what it is, as the open names
    // it, and nothing waits for a reader; a file the system makes as it is
    // read is not written.
    if (const QString kind = FileWriting::kindNotSavedTo(path); !kind.isEmpty()) {
        m_questions.tellNotAFileToSave(path, kind);
        return false;
    }
    if (KernelFiles::isKernelFile(path)) {
        m_questions.tellKernelFile(path, BinEditor::KernelFileRefusal::Save);
        return false;
    }
    // A file another window keeps beside the file it edits (its auto-save
    // copy, the mark of its save) is not taken as the name to save to: that
    // window would write over it or delete it. Any other file stays free to
    // save to, whoever locks it.
    const bool copyName = path.endsWith(QStringLiteral(".tmp"));
    if ((copyName || path.endsWith(QStringLiteral(".saving"))) && m_locks.heldByAnother(path)) {
        m_questions.reportError(kSaveOperation, 75,
                                (copyName
                                     ? QStringLiteral("%1 is the auto-save copy of another window that edits a file")
                                     : QStringLiteral("%1 marks a save under way in another window"))
                                        .arg(path)
                                    + QStringLiteral(": choose another name."));
        return false;
    }
    // This window's own auto-save copy chosen as the name to save to is let
    // go before it is written: from then on it is the saved file, never
    // deleted as a copy. Should the save fail, the next tick writes a copy.
    if (s.OwnTempFiles.contains(path)) {
        m_locks.release(path);
        s.OwnTempFiles.remove(path);
        s.DirtySinceAutoSave = true;
        tellCrashTrace();
    }
    // What another program wrote to the file since it was read or written
    // here is written over only when the person says so.
    const auto known = s.FileStamps.constFind(path);
    if (known != s.FileStamps.constEnd() && known->isKnown()) {
        const FileStamp now = FileStamp::of(path);
        if (now.isKnown() && now != *known && !m_questions.askReplaceChangedFile(path))
            return false;
    }
    int number = 0;
    QString description;
    // A file written in place (it has other names, or its folder takes no
    // new file) is neither old nor new while it is written: the changed
    // bytes go to its auto-save copy first, then marks say a save is under
    // way, for the next open to offer the copies. The marks (and those of an
    // earlier save that was cut short) go once the file is whole.
    const SavingMarks::Found interrupted = m_marks.find(path);
    SavingMarks::Found written;
    QString ownCopy;
    FileWriting::Content content = bufferContent(s);
    content.beforeInPlace = [&](const struct stat &status) {
        int copyNumber = 0;
        QString copyFailure;
        if (writeOwnCopy(tempPath(path), path, copyNumber, copyFailure))
            ownCopy = tempPath(path);
        m_marks.write(path, status, s.FileSize, written);
    };
    // Once written in place, the file is read back: another program that
    // shortened or wrote it meanwhile has left it neither old nor new, which
    // is a failed save.
    bool changedMeanwhile = false;
    content.checkWritten = [&s, &changedMeanwhile](int fd) {
        // A file this user may write but not read is not read back.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags != -1 && (flags & O_ACCMODE) == O_WRONLY)
            return 0;
        return s.FileData.compareWithFile(fd, s.FileSize, changedMeanwhile);
    };
    if (!FileWriting::writeWhole(path, content, number, description)) {
        if (changedMeanwhile) {
            const QString backup = backupPath(path);
            description = changedWhileSavedText(path, BinEditor::PathExists(backup) ? backup : QString(), ownCopy);
        }
        m_questions.reportError(kSaveOperation, number, description);
        return false;
    }
    m_marks.remove(written);
    m_marks.remove(interrupted);
    s.FileStamps.insert(path, FileStamp::of(path));
    if (path == s.OpenFilePath || !ownCopy.isEmpty())
        deleteOwnTempFile(path);
    if (path != s.OpenFilePath)
        takeSavedName(path);
    s.Dirty = false;
    s.DirtySinceAutoSave = false;
    s.SaveFailed = false;
    return true;
}

bool FileOperations::autoSaveTick()
{
    BinaryEditorState &s = m_state;
    if (!s.FileLoaded || !s.AutoSaveEnabled)
        return false;
    ++s.AutoSaveTicks;
    if (s.AutoSaveTicks < s.AutoSaveInterval)
        return false;
    m_host.storeTypedValue();
    if (!s.DirtySinceAutoSave)
        return false;
    const QString temp = tempPath(s.OpenFilePath);
    // Another window's copy of this file is left alone; that is said once.
    if (m_locks.heldByAnother(temp)) {
        s.AutoSaveTicks = 0;
        if (!s.EditedElsewhereTold) {
            s.EditedElsewhereTold = true;
            m_questions.tellEditedElsewhere(s.OpenFilePath, temp);
        }
        return false;
    }
    m_host.autoSaveStarting();
    int number = 0;
    QString description;
    const bool written = writeOwnCopy(temp, s.OpenFilePath, number, description);
    // A copy that cannot be written is tried again after the next interval;
    // the program goes on either way. The failure is reported once, until a
    // copy is written again or another file is opened.
    s.AutoSaveTicks = 0;
    if (written) {
        s.DirtySinceAutoSave = false;
        s.AutoSaveFailureReported = false;
    }
    m_host.autoSaveFinished();
    if (!written && !s.AutoSaveFailureReported) {
        // Marked first: the timer ticks on while the report is shown.
        s.AutoSaveFailureReported = true;
        m_questions.reportError(kAutoSaveOperation, number, description);
    }
    return written;
}

bool FileOperations::queryClose()
{
    m_host.storeTypedValue();
    if (!settleUnsavedBytes())
        return false;
    // The program ends with its backup whole.
    settleBackup();
    deleteOwnTempFile(m_state.OpenFilePath);
    return true;
}

void FileOperations::keepUnsavedForEnd()
{
    BinaryEditorState &s = m_state;
    m_ending = true;
    m_host.storeTypedValue();
    // The backup under way is finished, not reported: no window is shown now.
    m_backup.wait();
    if (!s.FileLoaded)
        return;
    const QString temp = tempPath(s.OpenFilePath);
    if (!s.Dirty) {
        deleteOwnTempFile(s.OpenFilePath);
        return;
    }
    if (s.DirtySinceAutoSave || !s.OwnTempFiles.contains(temp)) {
        int number = 0;
        QString description;
        if (!writeOwnCopy(temp, s.OpenFilePath, number, description)) {
            std::fprintf(stderr, "Tarvik: the unsaved bytes of %s could not be kept in %s: %s\n",
                         qPrintable(s.OpenFilePath), qPrintable(temp), qPrintable(description));
            return;
        }
    }
    // No longer this run's own: the next open offers it.
    s.OwnTempFiles.remove(temp);
    s.DirtySinceAutoSave = false;
}

void FileOperations::takeSavedName(const QString &path)
{
    BinaryEditorState &s = m_state;
    // The saved file holds every change, so the file that was open is left
    // as it was kept: later saves, auto-saves and the close address the new
    // file, and the crash copy of the old one made in this run goes.
    deleteOwnTempFile(s.OpenFilePath);
    s.OpenFilePath = path;
    if (!s.NoRecent)
        RecentFiles::addToTop(s.RecentFiles, path);
    // A backup of the old file that failed does not keep the new one from
    // being changed.
    s.BackupFailure.clear();
    s.KernelFile = false;
    tellCrashTrace();
    m_host.openFileRenamed();
}

} // namespace Tarvik
