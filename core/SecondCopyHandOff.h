#pragma once

#include "platform/dde/DdeClient.h"

#include <QDateTime>
#include <QString>

class SingleInstanceLock;

namespace Dalvex {

// One editor per user: the first copy holds the instance lock for its whole
// life; a later copy hands its command line to the first and ends.
//
// Main, at its very start:
//     static SingleInstanceLock instance(EditorLink::editorLockName());
//     if (SecondCopy::AnotherCopyRuns(instance))
//         return SecondCopy::Run(commandLine) ? 0 : 1;  // never goes on
//     ... the first copy: the main window's execute server removes a socket
//     left by a killed copy when it starts listening.
namespace SecondCopy {

struct Options {
    // How long to wait for a copy that holds the lock and says it is ready
    // but does not serve.
    int startingBudgetMs = 5000;
    // How long to wait for a copy that is still starting, or ending (it holds
    // the lock, not yet or no longer ready): for its answers, and for it to
    // be ready or gone. Generous: a start on a busy machine takes its time.
    int onItsWayBudgetMs = 60000;
    // When this copy started (invalid: when its process started).
    QDateTime started;
    int pollMs = 100;
    // How long one conversation waits for the running copy's answer.
    int timeoutMs = DdeClient::kDefaultTimeoutMs;
};

// Takes the lock when it is free (then this is the first copy and false is
// returned); true when another copy holds it. A lock that cannot be had at
// all (no private runtime folder) counts as free: the editor then starts.
bool AnotherCopyRuns(SingleInstanceLock &instanceLock);

// What a copy that found another one holding the lock learnt of it.
enum class OtherCopy {
    WasRunning, // it served before this copy started: it is the editor that runs
    NowReady,   // it was starting at the same moment, and is ready now
    Gone,       // it ended (it was ending): this copy holds the lock now
};

// For a start with nothing to hand over: unless the other copy served
// before this one started, waits until it is ready (its main window shows)
// or gone, up to `onItsWayBudgetMs` (then it counts as running).
OtherCopy WaitForOtherCopy(SingleInstanceLock &instanceLock, const Options &options = {});

enum class HandOffResult {
    Taken,           // the running copy took the texts
    NotTaken,        // it did not; the failure message said so
    ThisCopyIsFirst, // the other copy ended meanwhile (or refused the texts as
                     // it ended, and is gone now): this one holds the lock
};

// HandOff (below) that also waits while the other copy is on its way, and
// takes `instanceLock` when that copy ends first. A copy that refuses the
// texts as it ends (or ends in the middle of the hand-over) is waited for
// too: once it is gone this copy holds the lock, and `notTaken` gets the
// texts the other copy did not take (in their order), for this copy to open.
HandOffResult HandOff(const QStringList &texts, SingleInstanceLock &instanceLock, const Options &options = {},
                      QStringList *notTaken = nullptr);

// What a second copy does: with an empty command line it says that the
// editor already runs; otherwise it hands the command line over (HandOff).
// True when the running copy took the command line.
bool Run(const QString &commandLine, const Options &options = {});

// Sends "op:" and the command line exactly as given (quotes kept, several
// names one text) to the running copy on the topic "Wnd", then, when that
// fails, on "Reg"; when both fail it shows the hand-off failure message.
// While the lock is held but nobody serves yet, "Wnd" is tried again for
// up to `startingBudgetMs` (`onItsWayBudgetMs` while the copy is starting).
// A text too long for a conversation is not sent: the others are, and one
// box names it.
bool HandOff(const QString &commandLine, const Options &options = {});
// The same for several texts (one file name each, exactly as given): one
// "op:" command each, in their order, over one conversation.
bool HandOff(const QStringList &texts, const Options &options = {});

// The message texts.
QString AlreadyRunningMessage();
QString HandOffFailedMessage();

} // namespace SecondCopy

} // namespace Dalvex
