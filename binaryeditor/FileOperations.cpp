#include "binaryeditor/FileOperations.h"

#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/RecentFiles.h"
#include "binaryeditor/SharedOps.h"
#include "binaryeditor/UserQuestions.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarvik {

namespace {

const QString kOpenOperation = QStringLiteral("cmdFileOpen_Click");
const QString kSaveOperation = QStringLiteral("CmdSave");
const QString kAutoSaveOperation = QStringLiteral("AutoSaveTimer_Timer");

enum class Access { Read, Write };

bool userMay(const QString &path, int mode)
{
    return ::access(QFile::encodeName(path).constData(), mode) == 0;
}

// The error number for a reason the system gave (an errno value).
int errorNumberForReason(int reason)
{
    switch (reason) {
    case ENOSPC:
    case EDQUOT: return 61; // disk full
    case EACCES:
    case EPERM:
    case EROFS: return 70; // permission denied
    case EIO: return 57;   // device I/O error
    case ENOENT:
    case ENOTDIR: return 76; // path not found
    default: return 75;      // path/file access error
    }
}

// Error numbers as the program reports them; one cause gives one number,
// whichever operation met it. The reason the system gave right after the
// failing call (errno) settles what the file's state leaves open.
int errorNumberFor(const QFileDevice &file, const QString &path, Access access, int reason = 0)
{
    switch (file.error()) {
    case QFileDevice::ReadError:
    case QFileDevice::WriteError: return reason == ENOSPC || reason == EDQUOT ? 61 : 57; // device I/O error
    case QFileDevice::ResourceError: return 61;                                          // disk full
    case QFileDevice::PermissionsError: return 70;                                       // permission denied
    default: break;
    }
    if (reason == ENOSPC || reason == EDQUOT)
        return 61;
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        return 76; // path not found
    if (access == Access::Read) {
        if (!info.exists())
            return 53; // file not found
        return userMay(path, R_OK) ? 75 : 70;
    }
    // A file is written over, or made new in its folder.
    if (info.exists() && !info.isDir())
        return userMay(path, W_OK) ? 75 : 70;
    return info.isDir() || userMay(folder, W_OK) ? 75 : 70; // path/file access error
}

// The reason a file operation failed, as the system words it; Qt's own text
// where it has one.
QString reasonText(const QFileDevice &file, int reason)
{
    if (file.error() == QFileDevice::NoError && reason != 0)
        return qt_error_string(reason);
    return file.errorString();
}

// Writes over the file itself, so the file keeps its inode: every other
// name of it (a hard link) sees the new bytes, its owner and mode stay, and
// a device takes the bytes as written. A regular file is cut to the new
// length once all bytes are written.
bool writeInPlace(const QString &target, const QByteArray &bytes, int &errorNumber, QString &description)
{
    int failure = 0;
    // Not held up by a named pipe that nobody reads.
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failure = errno;
    } else {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags != -1)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        struct stat status {};
        const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
        qint64 written = 0;
        while (failure == 0 && written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
            if (n > 0)
                written += n;
            else if (n == 0)
                failure = EIO;
            else if (errno != EINTR)
                failure = errno;
        }
        if (failure == 0 && regular && ::ftruncate(fd, bytes.size()) != 0)
            failure = errno;
        // Some file systems report a full disk only here.
        if (failure == 0 && regular && ::fsync(fd) != 0 && errno != EINVAL)
            failure = errno;
        if (::close(fd) != 0 && failure == 0 && errno != EINTR)
            failure = errno;
    }
    if (failure == 0)
        return true;
    errorNumber = errorNumberForReason(failure);
    description = qt_error_string(failure);
    return false;
}

// Whether the file must be written in place: a new file would take only
// this one of its names (it has hard links), or it is not a regular file
// (a device or a named pipe) that a new file could replace.
bool keepsItsInode(const QString &target)
{
    struct stat status {};
    if (::stat(QFile::encodeName(target).constData(), &status) != 0 || S_ISDIR(status.st_mode))
        return false;
    return !S_ISREG(status.st_mode) || status.st_nlink > 1;
}

// The whole file is written to a temporary file beside it, which then takes
// its name, so a failed write leaves the old file whole. A file with other
// names, a device, and a file whose folder cannot take that temporary file
// but that itself can be written, are written in place.
bool writeWhole(const QString &path, const QByteArray &bytes, int &errorNumber, QString &description)
{
    // Through a link, the file it points to is written; the link stays.
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    if (keepsItsInode(target))
        return writeInPlace(target, bytes, errorNumber, description);
    QSaveFile file(target);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int reason = errno;
        if (QFileInfo(target).isFile() && userMay(target, W_OK))
            return writeInPlace(target, bytes, errorNumber, description);
        errorNumber = errorNumberFor(file, path, Access::Write, reason);
        description = reasonText(file, reason);
        return false;
    }
    // Flushed before the commit: a failed commit forgets why the bytes did
    // not reach the disk.
    errno = 0;
    if (file.write(bytes) == bytes.size() && file.flush() && file.commit())
        return true;
    const int reason = errno;
    errorNumber = errorNumberFor(file, path, Access::Write, reason);
    description = reasonText(file, reason);
    file.cancelWriting();
    return false;
}

} // namespace

FileOperations::FileOperations(BinaryEditorState &state, UserQuestions &questions, FileOperationsHost &host)
    : m_state(state), m_questions(questions), m_host(host)
{
}

bool FileOperations::settleUnsavedBytes()
{
    if (!m_state.Dirty)
        return true;
    switch (m_questions.askSaveChanges()) {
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
    QFile::remove(temp);
    m_state.OwnTempFiles.remove(temp);
}

FileOperations::OpenResult FileOperations::open()
{
    BinaryEditorState &s = m_state;
    m_host.storeTypedValue();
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
    if (!BinEditor::PathExists(path)) {
        m_questions.tellFileNotFound();
        return OpenResult::Abandoned;
    }

    // A crash copy of this very file, left by an earlier run.
    const QString crashCopy = tempPath(path);
    if (!s.OwnTempFiles.contains(crashCopy) && BinEditor::PathExists(crashCopy)) {
        if (m_questions.askLoadCrashCopy(crashCopy))
            path = crashCopy;
        else
            QFile::remove(crashCopy);
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_questions.reportError(kOpenOperation, errorNumberFor(file, path, Access::Read), file.errorString());
        return OpenResult::Failed;
    }
    const qint64 length = file.size();
    if (length == 0) {
        m_questions.tellEmptyFile();
        return OpenResult::Abandoned;
    }
    if (length >= kSizeLimit) {
        m_questions.tellFileTooLarge();
        return OpenResult::Abandoned;
    }
    QByteArray bytes = file.read(length);
    if (bytes.size() != length) {
        m_questions.reportError(kOpenOperation, 57, file.errorString());
        return OpenResult::Failed;
    }
    file.close();

    // A backup that cannot be made keeps the file from being changed, not
    // from being shown: edit mode asks for the backup (BackupFailure).
    QString backupFailure;
    if (s.MakeBackup) {
        int number = 0;
        QString description;
        if (!writeWhole(backupPath(path), bytes, number, description))
            backupFailure = description;
    }

    // The file replaces the one that was open: its changes were saved or
    // dropped, so this run's crash copy of it goes.
    if (s.FileLoaded && tempPath(s.OpenFilePath) != path)
        deleteOwnTempFile(s.OpenFilePath);

    s.FileData = bytes;
    s.FileSize = static_cast<std::int32_t>(length);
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
    s.AutoSaveFailureReported = false;
    return OpenResult::Opened;
}

bool FileOperations::save()
{
    BinaryEditorState &s = m_state;
    m_host.storeTypedValue();
    s.SaveFailed = true;
    const auto chosen = m_questions.chooseSavePath(s.OpenFilePath);
    if (!chosen || chosen->isEmpty())
        return false;
    const QString path = *chosen;
    int number = 0;
    QString description;
    if (!writeWhole(path, s.FileData.left(s.FileSize), number, description)) {
        m_questions.reportError(kSaveOperation, number, description);
        return false;
    }
    if (path == s.OpenFilePath)
        deleteOwnTempFile(path);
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
    m_host.autoSaveStarting();
    const QString temp = tempPath(s.OpenFilePath);
    int number = 0;
    QString description;
    const bool written = writeWhole(temp, s.FileData.left(s.FileSize), number, description);
    // A copy that cannot be written is tried again after the next interval;
    // the program goes on either way. The failure is reported once, until a
    // copy is written again or another file is opened.
    s.AutoSaveTicks = 0;
    if (written) {
        s.OwnTempFiles.insert(temp);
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
    deleteOwnTempFile(m_state.OpenFilePath);
    return true;
}

} // namespace Tarvik
