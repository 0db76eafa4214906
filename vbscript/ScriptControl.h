#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

namespace vbs {
class Runtime;
}

// The script control: runs VBScript code with named host objects. Each
// control holds its own variables and procedures; controls nest freely on one
// thread (a script may start another), each with its own time-out clock, and
// time spent in an inner run counts for that run alone.
//
// Errors (compile errors while code is added, run-time errors that no
// On Error Resume Next handled) fill error() and emit errorOccurred(); a run
// longer than the time-out ends at the next statement or loop turn, whatever
// handlers the script has, and emits timedOut().
//
//     ScriptControl control;
//     control.addObject("QE_SCRIPT", connector, true);   // members callable without the prefix
//     control.addObject("QE_APP", app);                  // only as QE_APP.Member
//     connect(&control, &ScriptControl::errorOccurred, ...);   // read control.error()
//     connect(&control, &ScriptControl::timedOut, ...);
//     if (control.addCode(text))
//         control.run("main");
//
// Host objects are plain QObjects; ScriptBridge.h says how their members see
// arguments, report errors and pause the clock. A slot connected to the two
// signals may delete the control: nothing touches it after they fire.
class ScriptControl : public QObject
{
    Q_OBJECT
public:
    struct ErrorInfo {
        int number = 0;
        QString description;
        QString source;
        int line = 0;   // 1-based
        int column = 0; // 1-based
        QString text;   // the source line, for compile errors
        void clear() { *this = ErrorInfo(); }
    };

    explicit ScriptControl(QObject *parent = nullptr);
    ~ScriptControl() override;

    // Milliseconds a run may take; negative means no limit. Default 10000.
    void setTimeout(int ms) { m_timeoutMs = ms; }
    int timeout() const { return m_timeoutMs; }
    // Whether MsgBox and InputBox may show their boxes (default true).
    void setAllowUI(bool allow);
    bool allowUI() const;

    // Makes `object` known to scripts as `name`; with `globalMembers` its
    // members can be called without the prefix. Names added first win.
    void addObject(const QString &name, QObject *object, bool globalMembers = false);
    // Parses the code and runs its top-level statements. False after an error.
    bool addCode(const QString &code);
    // Calls a procedure by name. False after an error or a time-out.
    bool run(const QString &procedure, const QVariantList &args = {}, QVariant *result = nullptr);
    // Evaluates one expression; an invalid QVariant after an error.
    QVariant eval(const QString &expression);
    // Runs statements in the global scope.
    bool executeStatement(const QString &code);
    // Whether a procedure of that name exists (any case).
    bool hasProcedure(const QString &name) const;
    // Forgets all code, variables and named objects (not while a run is in progress).
    void reset();

    const ErrorInfo &error() const { return m_error; }
    bool lastRunTimedOut() const { return m_timedOut; }
    // Set when a host member ended the script (ScriptBridge::stopScript).
    bool lastRunStopped() const { return m_stopped; }

    // A fixed clock for Now, Date, Time and Timer (tests); invalid clears it.
    void setFixedNow(const QDateTime &when);

signals:
    void errorOccurred();
    void timedOut();

private:
    template <typename Body>
    bool guarded(Body &&body, const QString &code);
    // Error 7 "Out of memory" at the running statement; returns false for the run's result.
    bool reportOutOfMemory(const vbs::Runtime &rt);
    void releaseScriptObjects();

    std::unique_ptr<vbs::Runtime> m_runtime;
    int m_timeoutMs = 10000;
    ErrorInfo m_error;
    bool m_timedOut = false;
    bool m_stopped = false;
    int m_running = 0;
};
