#pragma once

#include <functional>

class QWidget;

// Work the user does not wait for, run once a window stands on the screen:
// the steps wait until the window is first exposed (and so drawn), then run
// from the event loop in the order they were given. A window hidden again by
// then (it is closing) runs none of them; without a window they run at once.
namespace AfterFirstPaint {

bool run(QWidget *window, std::function<bool()> step);

} // namespace AfterFirstPaint
