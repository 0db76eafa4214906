#include "platform/FileSizeLimitSignal.h"

#include <csignal>

namespace FileSizeLimitSignal {

namespace {

// The write that went past the limit returns EFBIG once this has run.
void onPastTheLimit(int) {}

} // namespace

void keepRunningPastIt()
{
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
        return;
    struct sigaction action {};
    action.sa_handler = onPastTheLimit;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

} // namespace FileSizeLimitSignal
