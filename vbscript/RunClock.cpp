/*
 * Times one script run and keeps its memory budget. Each thread has an innermost clock. A Scope
 * makes a clock innermost for its lifetime, pausing the one it covers and resuming it at the end,
 * so nested runs never spend each other's time. checkLimits and reserve act on the innermost clock
 * only, and do nothing when no run is active. The heap is measured by the address sanitizer's
 * counter when that is built in, and otherwise by mallinfo2.
 */
#include "vbscript/RunClock.h"

#include "vbscript/ScriptError.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define VBS_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VBS_HEAP_FROM_SANITIZER 1
#endif
#endif
#ifdef VBS_HEAP_FROM_SANITIZER
// The address sanitizer keeps the heap itself; its run time counts the bytes.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace vbs {

namespace {
thread_local RunClock *t_innermost = nullptr;
constexpr qint64 kHeapCheckEveryMs = 5;
constexpr int kOutOfMemory = 7;
} // namespace

RunClock::RunClock(int timeoutMs) : m_limitMs(timeoutMs), m_heapAtStart(heapInUse()) {}

qint64 RunClock::heapInUse()
{
#ifdef VBS_HEAP_FROM_SANITIZER
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = ::mallinfo2();
    // uordblks counts the bytes allocated from the arena, and hblkhd the bytes in separately
    // mapped blocks.
    return qint64(info.uordblks) + qint64(info.hblkhd);
#endif
}

bool RunClock::overBudget(qint64 more) const
{
    // Only growth since this clock was built counts, plus `more` for an allocation about to be
    // made.
    return heapInUse() + more - m_heapAtStart > kRunMemoryBudget;
}

void RunClock::checkLimits()
{
    RunClock *clock = t_innermost;
    if (!clock)
        return;
    if (clock->expired())
        throw ScriptStop{};
    const qint64 now = clock->elapsedMs();
    // Time is checked on every call, but the heap is measured at most once per 5 ms of run time.
    // -1 means the heap has never been measured, so the first call measures it.
    if (clock->m_lastHeapCheckMs >= 0 && now - clock->m_lastHeapCheckMs < kHeapCheckEveryMs)
        return;
    clock->m_lastHeapCheckMs = now;
    if (clock->overBudget())
        raise(kOutOfMemory);
}

void RunClock::reserve(qint64 bytes)
{
    if (RunClock *clock = t_innermost; clock && clock->overBudget(bytes))
        raise(kOutOfMemory);
}

void RunClock::pause()
{
    // Pauses nest. Only the first one stops the timer and banks the time spent.
    if (m_pauses++ == 0 && m_running) {
        m_spentMs += m_timer.elapsed();
        m_running = false;
    }
}

void RunClock::resume()
{
    // A resume with no pause outstanding is ignored. Only the one that clears the last pause
    // restarts the timer.
    if (m_pauses > 0 && --m_pauses == 0) {
        m_timer.start();
        m_running = true;
    }
}

RunClock *RunClock::innermost()
{
    return t_innermost;
}

// The outer clock stops before this clock becomes innermost, so no time is counted twice.
RunClock::Scope::Scope(RunClock &clock) : m_clock(clock), m_outer(t_innermost)
{
    if (m_outer)
        m_outer->pause();
    t_innermost = &clock;
    clock.resume();
}

RunClock::Scope::~Scope()
{
    // This clock stops first, then the outer one becomes innermost again and resumes.
    m_clock.pause();
    t_innermost = m_outer;
    if (m_outer)
        m_outer->resume();
}

} // namespace vbs
