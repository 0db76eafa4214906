#include "core/SecondCopyHandOff.h"

#include "core/AppState.h"
#include "platform/DialogSeam.h"
#include "platform/dde/DdeRetry.h"
#include "platform/dde/EditorLink.h"
#include "platform/dde/SingleInstanceLock.h"

namespace Dalvex {

namespace SecondCopy {

QString AlreadyRunningMessage()
{
    return QStringLiteral("Another instance of Quorbel Editor Freeware 3.0 Freeware is already running");
}

QString HandOffFailedMessage()
{
    return QStringLiteral("Unable to open file(s) this time. Possible reasons are - \r\n\r\n"
                          "Quorbel Editor Freeware 3.0 Freeware has a busy dialog box. "
                          "If so, kindly close it and try again later.\r\n"
                          "-Quorbel Editor Freeware is either initializing or closing.");
}

bool AnotherCopyRuns(SingleInstanceLock &instanceLock)
{
    if (instanceLock.tryLock())
        return false;
    return SingleInstanceLock::isHeld(instanceLock.name());
}

bool Run(const QString &commandLine, const Options &options)
{
    if (commandLine.isEmpty()) {
        Dialogs::MsgBox(AlreadyRunningMessage(), vbInformation | vbOKOnly, AppTitle);
        return false;
    }
    return HandOff(commandLine, options);
}

bool HandOff(const QString &commandLine, const Options &options)
{
    return HandOff(QStringList{commandLine}, options);
}

bool HandOff(const QStringList &texts, const Options &options)
{
    QStringList commands;
    for (const QString &text : texts)
        commands << EditorLink::openPrefix() + text;

    DdeRetry::Options whileStarting;
    whileStarting.budgetMs = options.startingBudgetMs;
    whileStarting.pollMs = options.pollMs;
    whileStarting.timeoutMs = options.timeoutMs;
    whileStarting.keepWaiting = [] { return SingleInstanceLock::isHeld(EditorLink::editorLockName()); };
    if (DdeRetry::executeWhileStarting(AppTitle, EditorLink::windowTopic(), commands, whileStarting)
        == DdeClient::Error::None)
        return true;

    if (DdeClient::executeOnce(AppTitle, EditorLink::fallbackTopic(), commands, options.timeoutMs)
        == DdeClient::Error::None)
        return true;

    Dialogs::MsgBox(HandOffFailedMessage(), vbInformation | vbOKOnly, AppTitle);
    return false;
}

} // namespace SecondCopy

} // namespace Dalvex
