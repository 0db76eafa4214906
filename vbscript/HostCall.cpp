/*
 * Keeps a per-thread stack of the host calls in progress, linked through m_outer: the constructor
 * pushes, the destructor and finish pop. ScriptBridge::raiseError and stopScript record on the
 * innermost call, or do nothing if there is none, and finish turns what was recorded into
 * ScriptStop or ScriptError. ClockPause pauses the innermost run clock for its lifetime.
 */
#include "vbscript/HostCall.h"

#include "vbscript/RunClock.h"
#include "vbscript/ScriptBridge.h"
#include "vbscript/ScriptError.h"

namespace vbs {

namespace {
// Thread-local, so calls on different threads never see each other.
thread_local HostCall *t_innermostCall = nullptr;
}

HostCall::HostCall() : m_outer(t_innermostCall)
{
    t_innermostCall = this;
}

HostCall::~HostCall()
{
    // finish has usually restored this already; setting the same outer call again is harmless.
    t_innermostCall = m_outer;
    // Time may have passed in the host: the script's next statement reads the clock.
    if (RunClock *clock = RunClock::innermost())
        clock->requestCheck();
}

HostCall *HostCall::innermost()
{
    return t_innermostCall;
}

void HostCall::recordError(int number, const QString &description, const QString &source)
{
    // Only the first error of a call is kept; later ones are ignored.
    if (m_failed)
        return;
    m_failed = true;
    m_number = number;
    m_description = description;
    m_source = source;
}

void HostCall::finish()
{
    t_innermostCall = m_outer;
    // A stop is thrown in preference to any recorded error.
    if (m_stop)
        throw ScriptStop{};
    if (m_failed) {
        QString known = errorText(m_number);
        // An empty description falls back to the number's known text, or else "Unknown runtime
        // error". An empty source becomes kRuntimeSource.
        if (known.isEmpty())
            known = QStringLiteral("Unknown runtime error");
        throw ScriptError{m_number, m_description.isEmpty() ? known : m_description,
                          m_source.isEmpty() ? QString::fromLatin1(kRuntimeSource) : m_source};
    }
}

} // namespace vbs

namespace ScriptBridge {

QVariant missing()
{
    return QVariant::fromValue(MissingArgument{});
}

bool isMissing(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<MissingArgument>();
}

QVariant null()
{
    return QVariant::fromValue(NullValue{});
}

bool isNull(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<NullValue>();
}

void raiseError(int number, const QString &description, const QString &source)
{
    // With no call in progress, the error is dropped.
    if (vbs::HostCall *call = vbs::HostCall::innermost())
        call->recordError(number, description, source);
}

void stopScript()
{
    if (vbs::HostCall *call = vbs::HostCall::innermost())
        call->recordStop();
}

ClockPause::ClockPause() : m_clock(vbs::RunClock::innermost())
{
    if (m_clock)
        m_clock->pause();
}

ClockPause::~ClockPause()
{
    if (m_clock)
        m_clock->resume();
}

} // namespace ScriptBridge
