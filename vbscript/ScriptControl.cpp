/*
 * Runs VBScript for a host through one owned Runtime, turning every engine exception into error(),
 * lastRunTimedOut() or lastRunStopped() and a signal. addCode, executeStatement, run and eval all
 * go through guarded(), which installs a time-out clock, saves the runtime's frame, statement,
 * depth and step counter, runs the body and restores them afterwards. m_running counts nested runs
 * on this control, so only the outermost run clears old results and emits signals. reset() and the
 * destructor first release the script's globals under a fresh clock so Class_Terminate code runs
 * while the runtime still exists.
 */
#include "vbscript/ScriptControl.h"

#include "vbscript/Coerce.h"
#include "vbscript/Parser.h"
#include "vbscript/QtBridge.h"
#include "vbscript/RunClock.h"
#include "vbscript/Runtime.h"

#include <QRegularExpression>

#include <new>
#include <stdexcept>
#include <optional>

using vbs::Runtime;
using vbs::ScriptError;
using vbs::ScriptStop;

ScriptControl::ScriptControl(QObject *parent) : QObject(parent), m_runtime(std::make_unique<Runtime>()) {}

ScriptControl::~ScriptControl()
{
    // Runs before m_runtime is destroyed, so terminators still find a live Runtime.
    releaseScriptObjects();
}

// Objects the script still holds are released while the engine stands, so
// their Class_Terminate runs (under the same time-out as any run).
void ScriptControl::releaseScriptObjects()
{
    Runtime &rt = *m_runtime;
    // The clock is tied to rt.tick so that countStep's countdown reaches checkClock; the Scope
    // makes it the innermost clock while globals are released.
    vbs::RunClock clock(m_timeoutMs);
    clock.attachStepCounter(&rt.tick);
    rt.clock = &clock;
    {
        vbs::RunClock::Scope scope(clock);
        // A tick of 1 makes the very first step read the clock.
        rt.tick = 1;
        rt.releaseGlobals();
    }
    // The local clock dies at the end of this function, so the runtime must not keep pointing at
    // it.
    rt.clock = nullptr;
}

void ScriptControl::setAllowUI(bool allow)
{
    m_runtime->allowUI = allow;
}

bool ScriptControl::allowUI() const
{
    return m_runtime->allowUI;
}

void ScriptControl::setFixedNow(const QDateTime &when)
{
    // An invalid QDateTime turns the fixed clock off; a valid one is stored as the engine's
    // numeric date.
    if (when.isValid())
        m_runtime->fixedNow = vbs::fromDateTime(when);
    else
        m_runtime->fixedNow.reset();
}

void ScriptControl::addObject(const QString &name, QObject *object, bool globalMembers)
{
    m_runtime->addItem(name, vbs::wrapQObject(object), globalMembers);
}

bool ScriptControl::hasProcedure(const QString &name) const
{
    // Procedure names are kept in lower case, so the lookup lowercases to match any spelling.
    return m_runtime->findProc(name.toLower()) != nullptr;
}

void ScriptControl::reset()
{
    // Replacing the Runtime here would destroy it under a running script, so the call is silently
    // ignored.
    if (m_running > 0)
        return; // not while a script of this control runs
    releaseScriptObjects();
    // The new Runtime starts with no items, code or variables; the old one was emptied first so
    // its terminators ran.
    m_runtime = std::make_unique<Runtime>();
    m_error.clear();
}

// Runs `body` with this control's clock as the innermost one. Errors end in
// error() and errorOccurred(), the time-out in timedOut(); nothing is thrown
// past this point, so no exception crosses host code.
bool ScriptControl::reportOutOfMemory(const vbs::Runtime &rt)
{
    m_error.clear();
    m_error.number = 7;
    m_error.description = vbs::errorText(7);
    m_error.source = QString::fromLatin1(vbs::kRuntimeSource);
    // With no statement running, line and column stay 0.
    if (rt.current) {
        m_error.line = rt.current->line;
        m_error.column = rt.current->column;
    }
    return false;
}

template <typename Body>
bool ScriptControl::guarded(Body &&body, const QString &code)
{
    Runtime &rt = *m_runtime;
    // Only the outermost run clears earlier results; an inner run must not wipe what the outer run
    // will report.
    const bool outermost = m_running == 0;
    if (outermost) {
        m_error.clear();
        m_timedOut = false;
        m_stopped = false;
        rt.quitRequested = false;
    }
    vbs::RunClock clock(m_timeoutMs);
    vbs::RunClock *savedClock = rt.clock;
    // A nested run on this control that already has a clock keeps the outer clock, so its time
    // counts against the outer limit and the local clock goes unused.
    if (outermost || !rt.clock) {
        rt.clock = &clock;
        clock.attachStepCounter(&rt.tick);
    }
    // Held in an optional so the scope can end before rt.clock is put back and before the local
    // clock is destroyed.
    std::optional<vbs::RunClock::Scope> scope(std::in_place, *rt.clock);
    // An exception can leave these pointing into frames that no longer exist; restoring them keeps
    // the runtime usable for the next call.
    vbs::Frame *savedFrame = rt.frame;
    const vbs::Stmt *savedCurrent = rt.current;
    const int savedDepth = rt.depth;
    const int savedTick = rt.tick;
    rt.tick = 1; // read the clock at the first statement
    ++m_running;
    bool ok = true;
    try {
        body();
    } catch (ScriptError &e) {
        // Done before rt.current is restored, so the error gets the position of the failing
        // statement.
        rt.locate(e);
        m_error.clear();
        m_error.number = e.number;
        m_error.description = e.description;
        m_error.source = e.source;
        m_error.line = e.line;
        m_error.column = e.column;
        if (e.source == QLatin1String(vbs::kCompileSource) && e.line > 0) {
            const QStringList lines = code.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
            if (e.line <= lines.size())
                m_error.text = lines[e.line - 1];
        }
        ok = false;
    } catch (const std::bad_alloc &) {
        ok = reportOutOfMemory(rt);
    } catch (const std::length_error &) {
        // A container asked for more than it can hold.
        ok = reportOutOfMemory(rt);
    } catch (ScriptStop &) {
        ok = false;
        // Both a time-out and stopScript throw ScriptStop; only an expired clock marks a time-out.
        if (rt.clock && rt.clock->expired())
            m_timedOut = true;
        else
            m_stopped = true;
    }
    --m_running;
    rt.frame = savedFrame;
    rt.current = savedCurrent;
    rt.depth = savedDepth;
    rt.tick = savedTick;
    // The scope ends before rt.clock is restored, matching the reverse order of setup.
    scope.reset();
    rt.clock = savedClock;
    // Nothing below touches the control after a signal: a slot may delete it.
    if (!ok && m_running > 0) {
        // An inner run on the same control: the outer one reports.
        return false;
    }
    // A stopped run ends quietly: it emits neither signal.
    if (!ok) {
        if (m_timedOut)
            emit timedOut();
        else if (!m_stopped)
            emit errorOccurred();
    }
    return ok;
}

bool ScriptControl::addCode(const QString &code)
{
    // Parse, link and run in that order, so a compile error throws before any statement of this
    // code runs; the code is passed on so guarded can quote the failing line.
    return guarded(
        [&] {
            Runtime &rt = *m_runtime;
            vbs::Program &program = rt.link(rt.parse(code));
            rt.runTop(program);
        },
        code);
}

bool ScriptControl::executeStatement(const QString &code)
{
    return addCode(code);
}

bool ScriptControl::run(const QString &procedure, const QVariantList &args, QVariant *result)
{
    return guarded(
        [&] {
            std::vector<vbs::Value> values;
            for (const QVariant &v : args)
                values.push_back(vbs::fromVariant(v));
            vbs::Value r = m_runtime->runProcedure(procedure, std::move(values));
            // Written only when the call returns normally; after an error `result` is left as the
            // caller gave it.
            if (result)
                *result = vbs::toVariant(r);
        },
        QString());
}

QVariant ScriptControl::eval(const QString &expression)
{
    QVariant result;
    guarded(
        [&] {
            Runtime &rt = *m_runtime;
            // The expression gets a Program of its own, which link keeps in the runtime, so every
            // eval adds one more program.
            auto program = std::make_unique<vbs::Program>();
            vbs::Parser parser(vbs::tokenize(expression), *program);
            program->expression = parser.parseSingleExpression();
            vbs::Program &linked = rt.link(std::move(program));
            // On any error this line is skipped and eval returns an invalid QVariant.
            result = vbs::toVariant(linked.expression->eval(rt));
        },
        expression);
    return result;
}
