#pragma once

#include <optional>

// The state of the keyboard's lock keys, where the desktop tells it (the X11
// keyboard extension); nullopt where it does not (Wayland, offscreen).
namespace KeyboardLocks {

struct State {
    std::optional<bool> capsLock;
    std::optional<bool> numLock;
};

State current();

} // namespace KeyboardLocks
