#pragma once

// The desktop's font configuration (every configuration file of fontconfig
// parsed, the font caches opened) is the costliest part of drawing a
// program's first text. It does not need the display: a worker thread reads
// it while the application object connects to the display, and the first
// window's text finds it loaded instead of reading it on the window's
// thread. Called first thing in main(), before the application object.
namespace FontConfigWarmUp {

// Starts reading the configuration on a worker thread, once per program; a
// later call does nothing. The thread is not waited for: the toolkit's own
// first use of the configuration reads it itself if the worker has not
// finished by then, and the program may end while it runs.
void start();

// Waits until the worker has read the configuration (at once when none was
// started); whether the configuration is loaded.
bool waitUntilLoaded();

} // namespace FontConfigWarmUp
