#pragma once

#include "binaryeditor/BackupCopy.h"
#include "binaryeditor/CopyLocks.h"
#include "binaryeditor/FileHeadStart.h"
#include "binaryeditor/SavingMarks.h"

#include <QString>

#include <memory>

namespace Tarvik {

struct BinaryEditorState;
class UserQuestions;

// What the file operations ask of the window they work for.
class FileOperationsHost
{
public:
    // Stores a value typed into the edit cell and not yet stored; run first
    // by the open, the save, the close and a due auto-save, so no typed byte
    // is lost or left out of a question.
    virtual void storeTypedValue() = 0;
    // Called around the writing of the crash copy (status text, sound).
    virtual void autoSaveStarting() = 0;
    virtual void autoSaveFinished() = 0;
    // A save under another name made that file the open one (OpenFilePath
    // and the recent list name it now): the window shows its name.
    virtual void openFileRenamed() {}

protected:
    ~FileOperationsHost() = default;
};

// Opening, saving and auto-saving the file, with its backup and crash copy.
// The operations change only the shared state; the window lays itself out
// and redraws after them.
class FileOperations
{
public:
    enum class OpenResult { Opened, Abandoned, Failed };

    FileOperations(BinaryEditorState &state, UserQuestions &questions, FileOperationsHost &host);

    // The command line's file, read since the program started; the first
    // open takes it when it opens that file.
    void setHeadStart(std::unique_ptr<FileHeadStart> headStart) { m_headStart = std::move(headStart); }

    // Opens from the pending source: entry 1 of the recent list when
    // OpenRecentDirect is set, else a pending CmdFile, else the open dialog.
    OpenResult open();

    // Writes the buffer to the path the save dialog gives. False when
    // cancelled or failed (SaveFailed stays set), and at once in view-only
    // mode, where nothing writes the file. A file that another program
    // changed since it was read or written here is written over only when
    // the person says so.
    bool save();

    // One tick of the one-second auto-save timer; true when it wrote the
    // crash copy.
    bool autoSaveTick();

    // The close question; false when the close is to be cancelled.
    bool queryClose();

    // The program is asked to end by the system (SIGTERM, a logout): no
    // question is asked. Unsaved bytes are written to the auto-save copy
    // and kept there, for the next open to offer as after a crash; a
    // question still open is answered as if cancelled.
    void keepUnsavedForEnd();

    // Waits for the backup copy under way, if any, and keeps why it failed
    // (BackupFailure). The open, the save, the close and edit mode wait so.
    void settleBackup();
    BackupCopy &backupCopy() { return m_backup; }

    static QString backupPath(const QString &path) { return path + QStringLiteral(".bak"); }
    static QString tempPath(const QString &path) { return path + QStringLiteral(".tmp"); }
    // The mark beside a file while it is written in place; one left behind
    // tells the next open that the save was cut short (see SavingMarks).
    static QString savingMarkPath(const QString &path) { return SavingMarks::besidePath(path); }

    // Files of this size or more are refused.
    static constexpr qint64 kSizeLimit = qint64(2) * 1024 * 1024 * 1024;

private:
    // Asks about unsaved bytes; false when the caller is to stop.
    bool settleUnsavedBytes();
    // After a save under another name: that file is the open one from now.
    void takeSavedName(const QString &path);
    void deleteOwnTempFile(const QString &openPath);
    // Tells the crash report whether the open file's changes are in an
    // auto-save copy.
    void tellCrashTrace() const;
    // Writes the buffer to the auto-save copy `temp` of `original`, as this
    // run's own copy (locked, see CopyLocks); a copy that another running
    // window owns is left alone (false).
    bool writeOwnCopy(const QString &temp, const QString &original, int &number, QString &description);
    // Another window edits the file at `path` now: it holds its auto-save
    // copy or the mark of its save.
    bool editedElsewhere(const QString &path, const SavingMarks::Found &marks) const;

    BinaryEditorState &m_state;
    UserQuestions &m_questions;
    FileOperationsHost &m_host;
    BackupCopy m_backup;
    CopyLocks m_locks;
    SavingMarks m_marks{m_locks};
    std::unique_ptr<FileHeadStart> m_headStart;
    bool m_ending = false;
    // The backup under way can never be made (see backupNeverMade): its
    // failure is said by edit mode, when it is asked for, not by the open.
    bool m_backupToldByEdit = false;
};

} // namespace Tarvik
