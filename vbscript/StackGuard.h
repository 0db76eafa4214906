#pragma once

#include <cstddef>

namespace vbs {

// Deeply nested scripts (parentheses, calls, blocks, member chains) are
// parsed and run by recursion. Before each level the engine asks whether the
// running thread's stack still has room; when it does not, the script gets
// error 28 "Out of stack space" instead of the program crashing. The room
// kept back is a share of the stack the running thread really has (measured
// once per thread), so a worker thread or a process started with a small
// stack limit is as safe as the main thread.
bool stackNearlyExhausted();

// Raises error 28 when the stack is nearly used up.
void checkStack();

// Raises error 28 unless at least `bytes` of the thread's stack are still
// free below the caller: for work that recurses on its own, out of the
// engine's sight (the regular expression library), and needs that much.
void requireStack(size_t bytes);

} // namespace vbs
