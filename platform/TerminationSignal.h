#pragma once

#include <functional>

class QObject;

// Turns SIGTERM (and SIGINT) into an ordinary event of the main loop, so a
// program asked to end runs its normal close (questions, settings) instead
// of dying on the spot. The handler only writes one byte to a socket pair;
// the callback runs later on the user-interface thread.
namespace TerminationSignal {

// Installs the handlers; `onTerminate` runs for every signal that arrives.
// The notifier lives as a child of `owner`. False when it cannot be set up.
bool install(QObject *owner, std::function<void()> onTerminate);

// Whether an end was asked for since the handlers were installed. Long steps
// that run without the event loop (start-up and close work) look at it to
// stop early, so the end does not wait for them.
bool requested();

} // namespace TerminationSignal
