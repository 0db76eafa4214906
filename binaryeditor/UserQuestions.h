#pragma once

#include "binaryeditor/SharedOps.h"

#include <QString>
#include <optional>

namespace Tarvik {

// Every question the binary editor's file operations put to the user, and
// every report they give. The program answers them through the dialog seam;
// a different front end can answer them its own way.
class UserQuestions
{
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~UserQuestions() = default;
    // "Byte(s) changed; save to file" with Yes, No and Cancel.
    virtual Answer askSaveChanges() = 0;
    // A crash copy of the file being opened exists: load it instead?
    virtual bool askLoadCrashCopy(const QString &tempPath) = 0;
    // The open and save dialogs; nullopt when cancelled.
    virtual std::optional<QString> chooseFileToOpen() = 0;
    virtual std::optional<QString> chooseSavePath(const QString &proposed) = 0;
    virtual void reportError(const QString &operation, int errorNumber, const QString &description) = 0;
    virtual void tellEmptyFile() = 0;
    virtual void tellFileNotFound() = 0;
    virtual void tellFileTooLarge() = 0;
    // The path names something that is not a file (`kind`: "a named pipe
    // (FIFO)", "a folder", ...).
    virtual void tellNotAFile(const QString &path, const QString &kind) = 0;
    // The path chosen to save to names something that is not a file: said
    // as the open says it.
    virtual void tellNotAFileToSave(const QString &path, const QString &kind) { tellNotAFile(path, kind); }
    // The file is made by the system as it is read (/proc, /sys): not saved
    // to, or not opened when it holds too much or gives nothing (`failure`,
    // the errno value its read ended with).
    virtual void tellKernelFile(const QString &path, BinEditor::KernelFileRefusal refusal, int failure = 0)
    {
        reportError(QString(), 0, BinEditor::kernelFileText(path, refusal, failure));
    }
    // The last save of `path` was cut short: open `copy` (its backup, or its
    // auto-save copy) instead? With no copy (empty), only said.
    virtual bool askOpenCopyAfterInterruptedSave(const QString &path, const QString &copy, bool backup) = 0;
    // The file was changed by another program since it was read or last
    // written here: write over it all the same?
    virtual bool askReplaceChangedFile(const QString &path) = 0;
    // Another window of the program edits the file and owns its auto-save
    // copy `copy`, which this one leaves alone.
    virtual void tellEditedElsewhere(const QString &path, const QString &copy) = 0;
};

// The answers come from the dialog seam (message boxes and file dialogs).
class DialogQuestions : public UserQuestions
{
public:
    Answer askSaveChanges() override;
    bool askLoadCrashCopy(const QString &tempPath) override;
    std::optional<QString> chooseFileToOpen() override;
    std::optional<QString> chooseSavePath(const QString &proposed) override;
    void reportError(const QString &operation, int errorNumber, const QString &description) override;
    void tellEmptyFile() override;
    void tellFileNotFound() override;
    void tellFileTooLarge() override;
    void tellNotAFile(const QString &path, const QString &kind) override;
    void tellNotAFileToSave(const QString &path, const QString &kind) override;
    void tellKernelFile(const QString &path, BinEditor::KernelFileRefusal refusal, int failure = 0) override;
    bool askOpenCopyAfterInterruptedSave(const QString &path, const QString &copy, bool backup) override;
    bool askReplaceChangedFile(const QString &path) override;
    void tellEditedElsewhere(const QString &path, const QString &copy) override;
};

} // namespace Tarvik
