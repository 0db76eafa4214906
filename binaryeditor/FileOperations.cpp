#include "binaryeditor/FileOperations.h"

#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/RecentFiles.h"
#include "binaryeditor/SharedOps.h"
#include "binaryeditor/UserQuestions.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

// Error numbers as the program reports them; one cause gives one number,
// whichever operation met it.
int errorNumberFor(const QFileDevice &file, const QString &path, Access access)
{
    switch (file.error()) {
    case QFileDevice::ReadError:
    case QFileDevice::WriteError: return 57;       // device I/O error
    case QFileDevice::ResourceError: return 61;    // disk full
    case QFileDevice::PermissionsError: return 70; // permission denied
    default: break;
    }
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

// Writes over the file itself, for a folder that takes no new file.
bool writeInPlace(const QString &target, const QString &path, const QByteArray &bytes, int &errorNumber,
                  QString &description)
{
    QFile file(target);
    if (file.open(QIODevice::ReadWrite) && file.write(bytes) == bytes.size() && file.resize(bytes.size())
        && file.flush()) {
        file.close();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    errorNumber = errorNumberFor(file, path, Access::Write);
    description = file.errorString();
    return false;
}

// The whole file is written to a temporary file beside it, which then takes
// its name, so a failed write leaves the old file whole. Where the folder
// cannot take that temporary file but the file itself can be written, it is
// written in place.
bool writeWhole(const QString &path, const QByteArray &bytes, int &errorNumber, QString &description)
{
    // Through a link, the file it points to is written; the link stays.
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        if (QFileInfo(target).isFile() && userMay(target, W_OK))
            return writeInPlace(target, path, bytes, errorNumber, description);
        errorNumber = errorNumberFor(file, path, Access::Write);
        description = file.errorString();
        return false;
    }
    if (file.write(bytes) == bytes.size() && file.commit())
        return true;
    errorNumber = errorNumberFor(file, path, Access::Write);
    description = file.errorString();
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
