#pragma once

#include <QElapsedTimer>

namespace vbs {

// The time-out clock of one run. Time counts only while the run is the
// innermost one on its thread and no pause guard holds it.
class RunClock
{
public:
    explicit RunClock(int timeoutMs) : m_limitMs(timeoutMs) {}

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
};

} // namespace vbs
