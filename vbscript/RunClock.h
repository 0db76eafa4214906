#pragma once

#include <QElapsedTimer>

namespace vbs {

// The memory one run may take beyond what the process held when it began;
// past it the run ends with error 7 "Out of memory".
constexpr qint64 kRunMemoryBudget = qint64(1) << 30;

// The time-out clock of one run. Time counts only while the run is the
// innermost one on its thread and no pause guard holds it. The run's memory
// budget is kept with it.
class RunClock
{
public:
    explicit RunClock(int timeoutMs);

    bool expired() const { return m_limitMs >= 0 && elapsedMs() > m_limitMs; }
    qint64 elapsedMs() const { return m_spentMs + (m_running ? m_timer.elapsed() : 0); }

    void pause();
    void resume();

    // The engine's step counter: setting it to 1 makes the next statement read the clock.
    void attachStepCounter(int *counter) { m_stepCounter = counter; }
    void requestCheck()
    {
        if (m_stepCounter)
            *m_stepCounter = 1;
    }

    // The innermost run of this thread, or null.
    static RunClock *innermost();

    // For work that may run long or grow large between two statements (a
    // built-in building its result, the parser): throws ScriptStop past the
    // innermost run's time-out and raises 7 past its memory budget. Cheap
    // enough to call often; the heap is measured at most every few
    // milliseconds.
    static void checkLimits();
    // Raises 7 when `bytes` more would take the innermost run past its budget.
    static void reserve(qint64 bytes);
    // Whether the heap has grown past this run's budget (measured now).
    bool overBudget(qint64 more = 0) const;
    // The heap as the allocator counts it: the bytes in use.
    static qint64 heapInUse();

    // Makes a clock the innermost one for its lifetime; the one it covers stops.
    class Scope
    {
    public:
        explicit Scope(RunClock &clock);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        RunClock &m_clock;
        RunClock *m_outer;
    };

private:
    int m_limitMs;
    qint64 m_spentMs = 0;
    int m_pauses = 1; // not running until a Scope starts it
    bool m_running = false;
    QElapsedTimer m_timer;
    int *m_stepCounter = nullptr;
    qint64 m_heapAtStart = 0;
    qint64 m_lastHeapCheckMs = -1;
};

} // namespace vbs
