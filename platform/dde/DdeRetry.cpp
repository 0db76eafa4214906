/*
 * Repeats a whole executeOnce conversation for as long as it fails with NoServer, pausing pollMs
 * between tries in a local event loop that leaves user input queued; any other result ends the
 * loop at once and is returned.
 */
#include "platform/dde/DdeRetry.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace DdeRetry {

namespace {

void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

DdeClient::Error executeWhileStarting(const QString &service, const QString &topic, const QStringList &commands,
                                      const Options &options)
{
    const QDeadlineTimer deadline(options.budgetMs);
    for (;;) {
        const DdeClient::Error error = DdeClient::executeOnce(service, topic, commands, options.timeoutMs);
        if (error != DdeClient::Error::NoServer)
            return error;
        if (options.keepWaiting && !options.keepWaiting())
            return error;
        // Stops once less than one poll interval remains, so no pause runs past the budget.
        if (deadline.remainingTime() < options.pollMs)
            return error;
        pause(options.pollMs);
    }
}

} // namespace DdeRetry
