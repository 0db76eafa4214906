#include "vbscript/RunClock.h"

namespace vbs {

namespace {
thread_local RunClock *t_innermost = nullptr;
}

void RunClock::pause()
{
    if (m_pauses++ == 0 && m_running) {
        m_spentMs += m_timer.elapsed();
        m_running = false;
    }
}

void RunClock::resume()
{
    if (m_pauses > 0 && --m_pauses == 0) {
        m_timer.start();
        m_running = true;
    }
}

RunClock *RunClock::innermost()
{
    return t_innermost;
}

RunClock::Scope::Scope(RunClock &clock) : m_clock(clock), m_outer(t_innermost)
{
    if (m_outer)
        m_outer->pause();
    t_innermost = &clock;
    clock.resume();
}

RunClock::Scope::~Scope()
{
    m_clock.pause();
    t_innermost = m_outer;
    if (m_outer)
        m_outer->resume();
}

} // namespace vbs
