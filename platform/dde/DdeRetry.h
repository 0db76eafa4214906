#pragma once

#include "platform/dde/DdeClient.h"

#include <functional>

// Sending to a program that is still starting: while nobody serves the
// conversation yet (so nothing was delivered) and `keepWaiting` says the
// server is on its way, the commands are sent again every `pollMs` until
// `budgetMs` has passed. Any other failure (a server that took the
// conversation but did not answer) is not repeated, so no command arrives
// twice.
namespace DdeRetry {

struct Options {
    int budgetMs = 5000;
    int pollMs = 100;
    int timeoutMs = DdeClient::kDefaultTimeoutMs;
    std::function<bool()> keepWaiting; // empty: wait the whole budget
};

DdeClient::Error executeWhileStarting(const QString &service, const QString &topic, const QStringList &commands,
                                      const Options &options = {});

} // namespace DdeRetry
