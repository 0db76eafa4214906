#pragma once

namespace vbs {

// Deeply nested scripts (parentheses, calls, blocks) are parsed and run by
// recursion. Before each level the engine asks whether the running thread's
// stack still has room; when it does not, the script gets error 28 "Out of
// stack space" instead of the program crashing. The room kept back is a share
// of the thread's own stack, so a worker thread with a small stack is as safe
// as the main thread.
bool stackNearlyExhausted();

// Raises error 28 when the stack is nearly used up.
void checkStack();

} // namespace vbs
