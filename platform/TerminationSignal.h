#pragma once

#include <functional>

class QObject;

// Turns SIGTERM (and SIGINT, and on request SIGHUP) into an ordinary event of the main loop, so a
// program asked to end runs its normal close (questions, settings) instead
// of dying on the spot. The handler only writes one byte to a socket pair;
// the callback runs later on the user-interface thread.
namespace TerminationSignal {

// Which signals end the program through `onTerminate`.
enum class Hangup {
    Default,  // SIGHUP keeps the system's default: it ends the program at once
    AsTerminate, // SIGHUP (a closed terminal, a dropped ssh link) as SIGTERM
};

// Installs the handlers; `onTerminate` runs for every signal that arrives.
// The notifier lives as a child of `owner`. False when it cannot be set up.
// A SIGHUP that the program was started to ignore (nohup) stays ignored.
bool install(QObject *owner, std::function<void()> onTerminate, Hangup hangup = Hangup::Default);

// Whether an end was asked for since the handlers were installed. Long steps
// that run without the event loop (start-up and close work) look at it to
// stop early, so the end does not wait for them.
bool requested();

} // namespace TerminationSignal
