/*
 * Routes SIGTERM, SIGINT and, on request, SIGHUP through a socket pair. The handler sets a flag
 * and writes one byte into one end. A QSocketNotifier on the other end wakes the event loop, which
 * reads the byte and calls the callback. The pair is made once and kept for the process, while
 * each install adds one more notifier under its owner. requested() reads only the flag, so code
 * running outside the event loop can poll it.
 */
#include "platform/TerminationSignal.h"

#include <QObject>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TerminationSignal {

namespace {

int g_pair[2] = {-1, -1};
volatile std::sig_atomic_t g_requested = 0;

void onSignal(int)
{
    g_requested = 1;
    const char byte = 1;
    // The sending end is non-blocking, so a full buffer drops the byte instead of blocking inside
    // the handler.
    [[maybe_unused]] const ssize_t written = ::write(g_pair[0], &byte, 1);
}

// Handles the signal unless the program was started with it ignored.
void handleUnlessIgnored(int signal, const struct sigaction &action)
{
    struct sigaction inherited = {};
    if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
        return;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

bool install(QObject *owner, std::function<void()> onTerminate, Hangup hangup)
{
    if (g_pair[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pair) != 0)
            return false;
        ::fcntl(g_pair[0], F_SETFL, O_NONBLOCK);
    }
    auto *notifier = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [notifier, onTerminate = std::move(onTerminate)]() {
        // Each activation reads one byte, so several queued signals give several activations and
        // callbacks.
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(g_pair[1], &byte, 1);
        notifier->setEnabled(true);
        if (onTerminate)
            onTerminate();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    if (hangup == Hangup::AsTerminate)
        handleUnlessIgnored(SIGHUP, action);
    return true;
}

bool requested()
{
    return g_requested != 0;
}

} // namespace TerminationSignal
