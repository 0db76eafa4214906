#include "core/SecondCopyHandOff.h"

#include "core/AppState.h"
#include "platform/CommandLine.h"
#include "platform/DialogSeam.h"
#include "platform/dde/EditorLink.h"
#include "platform/dde/EditorPresence.h"
#include "platform/dde/SingleInstanceLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QEventLoop>
#include <QTimer>

#include <ctime>
#include <optional>
#include <unistd.h>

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

namespace {

// When this process started, as the system tells it (the moment the program
// was run, before its toolkit came up); now when it cannot be read.
QDateTime processStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return QDateTime::currentDateTime();
    // The fields after the program's name (which may hold blanks and ")"):
    // the 20th of them is the start, in clock ticks after the boot.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    bool read = false;
    const qint64 ticks = fields.value(19).toLongLong(&read);
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    timespec sinceBoot{};
    if (!read || ticksPerSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0)
        return QDateTime::currentDateTime();
    const qint64 agoMs = qint64(sinceBoot.tv_sec) * 1000 + sinceBoot.tv_nsec / 1000000 - ticks * 1000 / ticksPerSecond;
    return QDateTime::currentDateTime().addMSecs(-qMax<qint64>(0, agoMs));
}

void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The texts whose commands a conversation carries; the others in `tooLong`.
QStringList sendable(const QStringList &texts, QStringList *tooLong)
{
    QStringList fitting;
    for (const QString &text : texts) {
        if (DdeClient::fits(EditorLink::openPrefix() + text))
            fitting << text;
        else
            *tooLong << text;
    }
    return fitting;
}

// One conversation on "Wnd": sends the texts in order and takes each one the
// editor took off the front of `texts`.
DdeClient::Error sendOnce(QStringList &texts, const Options &options, qint64 patienceMs)
{
    DdeClient client(options.timeoutMs);
    client.waitLongerWhile([] { return EditorPresence::onItsWay(); }, int(qMax<qint64>(0, patienceMs)));
    if (!client.open(AppTitle, EditorLink::windowTopic()))
        return client.error();
    while (!texts.isEmpty()) {
        if (!client.execute(EditorLink::openPrefix() + texts.constFirst()))
            return client.error();
        texts.removeFirst();
    }
    return DdeClient::Error::None;
}

// The texts of `all` that are not among `taken` (which lists, in their
// order, some of them).
QStringList without(const QStringList &all, const QStringList &taken)
{
    QStringList left;
    qsizetype next = 0;
    for (const QString &text : all) {
        if (next < taken.size() && text == taken.at(next))
            ++next;
        else
            left << text;
    }
    return left;
}

HandOffResult handOff(const QStringList &allTexts, SingleInstanceLock *instanceLock, const Options &options,
                      QStringList *notTaken)
{
    // A relative name whose folder is not known (the current folder was
    // removed) is not handed over: the editor would look for it elsewhere.
    QStringList lines;
    QStringList placed;
    for (const QString &text : allTexts) {
        if (CommandLine::folderUnknown(text))
            lines << CommandLine::folderUnknownLine(text, CommandLine::currentFolderProblem());
        else
            placed << text;
    }
    QStringList tooLong;
    const QStringList toSend = sendable(placed, &tooLong);
    QStringList texts = toSend;
    for (const QString &text : std::as_const(tooLong))
        lines << EditorLink::nameTooLongLine(text);

    const QDeadlineTimer readyBudget(options.startingBudgetMs);
    const QDeadlineTimer onItsWayBudget(qMax(options.startingBudgetMs, options.onItsWayBudgetMs));
    // Once the editor refused a name as it ended (or ended in the middle of
    // the hand-over), this copy waits for it to go, and then is the editor
    // itself: what it did not answer is still this copy's.
    std::optional<QDeadlineTimer> endingBudget;
    bool taken = texts.isEmpty();
    while (!taken) {
        const DdeClient::Error error = sendOnce(texts, options, onItsWayBudget.remainingTime());
        if (error == DdeClient::Error::None) {
            taken = true;
            break;
        }
        // A refusal, or a conversation that broke off, leaves the names not
        // answered with this copy: the editor opens none of them. The same
        // editor is not asked again while it ends.
        const bool editorEnds = error == DdeClient::Error::Refused || error == DdeClient::Error::Lost;
        if (editorEnds && !endingBudget)
            endingBudget = QDeadlineTimer(options.onItsWayBudgetMs);
        // Only a conversation that nobody served delivered nothing: any
        // other failure (an editor that does not answer) is not repeated.
        if (error != DdeClient::Error::NoServer && !editorEnds)
            break;
        // The other copy ended (it was ending): this one is the editor now.
        if (instanceLock && instanceLock->tryLock()) {
            if (notTaken)
                *notTaken = without(allTexts, toSend.first(toSend.size() - texts.size()));
            return HandOffResult::ThisCopyIsFirst;
        }
        const EditorPresence::State state = EditorPresence::now();
        bool keepWaiting = false;
        if (endingBudget)
            keepWaiting = state != EditorPresence::State::None && !endingBudget->hasExpired();
        else if (state == EditorPresence::State::OnItsWay)
            keepWaiting = !onItsWayBudget.hasExpired();
        else if (state == EditorPresence::State::Ready)
            keepWaiting = !readyBudget.hasExpired();
        const qint64 left = endingBudget ? endingBudget->remainingTime() : onItsWayBudget.remainingTime();
        if (!keepWaiting || left < options.pollMs)
            break;
        pause(options.pollMs);
    }
    if (!taken) {
        QStringList commands;
        for (const QString &text : std::as_const(texts))
            commands << EditorLink::openPrefix() + text;
        taken = DdeClient::executeOnce(AppTitle, EditorLink::fallbackTopic(), commands, options.timeoutMs)
                == DdeClient::Error::None;
    }
    if (taken && lines.isEmpty())
        return HandOffResult::Taken;
    // One box: the names too long to hand over, and what became of the rest.
    if (!taken)
        lines.prepend(HandOffFailedMessage());
    Dialogs::MsgBox(lines.join(QStringLiteral("\r\n")), vbInformation | vbOKOnly, AppTitle);
    return HandOffResult::NotTaken;
}

} // namespace

OtherCopy WaitForOtherCopy(SingleInstanceLock &instanceLock, const Options &options)
{
    // An editor that served before this copy started runs: the person
    // started a second one. One that did not is starting at the same moment
    // (or ending): this copy waits for it to stand, or to go.
    const QDateTime thisStart = options.started.isValid() ? options.started : processStart();
    const std::optional<QDateTime> serving = EditorPresence::servingSince();
    if (serving && *serving < thisStart)
        return OtherCopy::WasRunning;
    const QDeadlineTimer budget(options.onItsWayBudgetMs);
    for (;;) {
        if (instanceLock.tryLock())
            return OtherCopy::Gone;
        if (EditorPresence::now() == EditorPresence::State::Ready)
            return OtherCopy::NowReady;
        if (budget.hasExpired())
            return OtherCopy::WasRunning;
        pause(options.pollMs);
    }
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
    return handOff(texts, nullptr, options, nullptr) == HandOffResult::Taken;
}

HandOffResult HandOff(const QStringList &texts, SingleInstanceLock &instanceLock, const Options &options,
                      QStringList *notTaken)
{
    return handOff(texts, &instanceLock, options, notTaken);
}

} // namespace SecondCopy

} // namespace Dalvex
