#include "vbscript/StackGuard.h"

#include "vbscript/ScriptError.h"

#include <pthread.h>

#include <algorithm>

namespace vbs {

namespace {

// The running thread's stack as the system gives it (the stack grows down).
struct StackExtent {
    const char *lowest = nullptr; // null when the stack cannot be measured
    const char *floor = nullptr;  // the lowest address the engine's recursion may reach
};

StackExtent measureStack()
{
    // For the main thread this reads the stack limit (getrlimit) and the
    // stack's mapping; for any other thread, the size it was started with.
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
        return {};
    void *base = nullptr;
    size_t size = 0;
    const bool known = pthread_attr_getstack(&attr, &base, &size) == 0 && base && size > 0;
    pthread_attr_destroy(&attr);
    if (!known)
        return {};
    // What runs between two checks (a built-in function, an error unwinding,
    // a host call) must fit in the room kept back. A stack too small to keep
    // that room allows no recursion at all.
    constexpr size_t kLeastRoom = 64 * 1024;
    constexpr size_t kMostRoom = 1024 * 1024;
    const size_t room = std::min(std::clamp(size / 4, kLeastRoom, kMostRoom), size);
    const char *lowest = static_cast<const char *>(base);
    return {lowest, lowest + room};
}

thread_local const StackExtent t_stack = measureStack();

const char *here()
{
    // The frame address, not a local's: sanitizers may move locals off the stack.
    return static_cast<const char *>(__builtin_frame_address(0));
}

} // namespace

bool stackNearlyExhausted()
{
    return t_stack.floor && here() < t_stack.floor;
}

void checkStack()
{
    if (stackNearlyExhausted())
        raise(Err::OutOfStack);
}

void requireStack(size_t bytes)
{
    if (!t_stack.lowest)
        return;
    const char *at = here();
    if (at < t_stack.lowest || size_t(at - t_stack.lowest) < bytes)
        raise(Err::OutOfStack);
}

} // namespace vbs
