/*
 * DialogQuestions answers the editor's file-operation questions with message boxes from
 * Dialogs::MsgBox and with the file dialogs of Dialogs::provider(). It turns the button pressed
 * into the bool, Answer or optional path that callers expect. The methods keep no state and need
 * no order of calls. Messages that name a path put it on a line of its own, using '\r' line
 * breaks, between the explanation and the question.
 */
#include "binaryeditor/UserQuestions.h"

#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/SharedOps.h"
#include "platform/DialogSeam.h"

namespace Tarvik {

using namespace BinEditor;

UserQuestions::Answer DialogQuestions::askSaveChanges()
{
    // Only vbYes and vbNo map to their own answers; any other return value becomes Cancel, so the
    // caller stops instead of going on.
    switch (Dialogs::MsgBox(kChangedQuestion, vbYesNoCancel | vbQuestion, kTitle)) {
    case vbYes: return Answer::Yes;
    case vbNo: return Answer::No;
    default: return Answer::Cancel;
    }
}

bool DialogQuestions::askLoadCrashCopy(const QString &tempPath)
{
    // The temporary path stands alone between '\r' breaks, with a blank line before the question.
    const QString text = QStringLiteral("Because Quorbel BinEditor did not shutdown ")
                         + QStringLiteral("properly, AutoSave has made a temporary file")
                         + QStringLiteral("with this name;") + QLatin1Char('\r') + tempPath + QLatin1Char('\r')
                         + QLatin1Char('\r') + QStringLiteral("Do you want to load this file instead?");
    // Only a Yes answer loads the crash copy; any other result keeps the file that was asked for.
    return Dialogs::MsgBox(text, vbYesNo, kTitle) == vbYes;
}

std::optional<QString> DialogQuestions::chooseFileToOpen()
{
    Dialogs::FileDialogRequest request;
    request.title = QStringLiteral("Open");
    request.filter = QStringLiteral("(*.*)|*");
    // A missing result and an empty list both count as cancelled; when several paths come back,
    // only the first is opened.
    const auto chosen = Dialogs::provider().openFile(request);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return chosen->first();
}

std::optional<QString> DialogQuestions::chooseSavePath(const QString &proposed)
{
    Dialogs::FileDialogRequest request;
    request.title = QStringLiteral("Save As");
    request.filter = QStringLiteral("(*.*)|*");
    // Index 1 picks the first and only filter, and fileName fills in the proposed name.
    request.filterIndex = 1;
    request.fileName = proposed;
    // The provider's result passes through unchanged, so a cancel reaches the caller as nullopt.
    return Dialogs::provider().saveFile(request);
}

void DialogQuestions::reportError(const QString &operation, int errorNumber, const QString &description)
{
    // The error report is delegated to the shared ErrMsgProc, which receives all three values as
    // given.
    ErrMsgProc(operation, errorNumber, description);
}

void DialogQuestions::tellEmptyFile()
{
    Dialogs::MsgBox(kEmptyFile, vbOKOnly, kTitle);
}

void DialogQuestions::tellFileNotFound()
{
    Dialogs::MsgBox(kNotFound, vbOKOnly, kTitle);
}

void DialogQuestions::tellFileTooLarge()
{
    Dialogs::MsgBox(kTooLarge, vbOKOnly, kTitle);
}

void DialogQuestions::tellNotAFile(const QString &path, const QString &kind)
{
    Dialogs::MsgBox(notAFileText(path, kind), vbOKOnly, kTitle);
}

void DialogQuestions::tellNotAFileToSave(const QString &path, const QString &kind)
{
    // This passes FileUse::Save, where tellNotAFile leaves notAFileText at its default use. It
    // replaces the base version, which would word the message as tellNotAFile does.
    Dialogs::MsgBox(notAFileText(path, kind, FileUse::Save), vbOKOnly, kTitle);
}

void DialogQuestions::tellKernelFile(const QString &path, KernelFileRefusal refusal, int failure)
{
    // This replaces the base version, which routes through reportError, and shows kernelFileText
    // directly with an exclamation icon.
    Dialogs::MsgBox(kernelFileText(path, refusal, failure), vbOKOnly | vbExclamation, kTitle);
}

bool DialogQuestions::askOpenCopyAfterInterruptedSave(const QString &path, const QString &copy, bool backup)
{
    QString text = QStringLiteral("The last save of this file was interrupted, so it may hold part of the new ")
                   + QStringLiteral("bytes and part of the old:") + QLatin1Char('\r') + path + QLatin1Char('\r')
                   + QLatin1Char('\r');
    // With no copy to offer there is nothing to ask: the message only informs, and the method
    // returns false.
    if (copy.isEmpty()) {
        Dialogs::MsgBox(text + QStringLiteral("No backup or auto-save copy of it is there."), vbOKOnly | vbExclamation,
                        kTitle);
        return false;
    }
    // The backup flag picks the wording twice: once for what the copy holds and once for the
    // question, so the two always agree.
    text += (backup ? QStringLiteral("Its backup holds the bytes before the save:")
                    : QStringLiteral("Its auto-save copy holds the changed bytes:"))
            + QLatin1Char('\r') + copy + QLatin1Char('\r') + QLatin1Char('\r')
            + (backup ? QStringLiteral("Do you want to load the backup instead?")
                      : QStringLiteral("Do you want to load the auto-save copy instead?"));
    return Dialogs::MsgBox(text, vbYesNo | vbExclamation, kTitle) == vbYes;
}

bool DialogQuestions::askReplaceChangedFile(const QString &path)
{
    const QString text = QStringLiteral("The file ") + path
                         + QStringLiteral(" has been changed by another program since it was opened or last saved "
                                          "here. Would you like to replace it with your version?");
    // vbDefaultButton2 makes No the default, so pressing Enter does not write over the other
    // program's changes.
    return Dialogs::MsgBox(text, vbExclamation | vbYesNo | vbDefaultButton2, kTitle) == vbYes;
}

void DialogQuestions::tellEditedElsewhere(const QString &path, const QString &copy)
{
    const QString text = QStringLiteral("This file is being edited in another window:") + QLatin1Char('\r') + path
                         + QLatin1Char('\r') + QLatin1Char('\r')
                         + QStringLiteral("Its auto-save copy belongs to that window and is left as it is:")
                         + QLatin1Char('\r') + copy + QLatin1Char('\r') + QLatin1Char('\r')
                         + QStringLiteral("Changes made here have no auto-save copy while that window keeps one.");
    // Informs only. There is no answer to return, and the other window's copy is not touched here.
    Dialogs::MsgBox(text, vbOKOnly | vbExclamation, kTitle);
}

} // namespace Tarvik
