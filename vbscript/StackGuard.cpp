#include "vbscript/StackGuard.h"

#include "vbscript/ScriptError.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>

namespace vbs {

namespace {

// The lowest address the engine lets its recursion reach on this thread (the
// stack grows down); null when the thread's stack cannot be measured.
const char *measureStackFloor()
{
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
        return nullptr;
    void *base = nullptr;
    size_t size = 0;
    const bool known = pthread_attr_getstack(&attr, &base, &size) == 0 && base && size > 0;
    pthread_attr_destroy(&attr);
    if (!known)
        return nullptr;
    // What runs between two checks (a built-in function, an error unwinding,
    // a host call) must fit in the room kept back.
    constexpr size_t kLeastRoom = 64 * 1024;
    constexpr size_t kMostRoom = 1024 * 1024;
    const size_t room = std::clamp(size / 4, kLeastRoom, kMostRoom);
    if (room >= size)
        return nullptr;
    return static_cast<const char *>(base) + room;
}

thread_local const char *const t_stackFloor = measureStackFloor();

} // namespace

bool stackNearlyExhausted()
{
    // The frame address, not a local's: sanitizers may move locals off the stack.
    const auto *here = static_cast<const char *>(__builtin_frame_address(0));
    return t_stackFloor && here < t_stackFloor;
}

void checkStack()
{
    if (stackNearlyExhausted())
        raise(Err::OutOfStack);
}

} // namespace vbs
