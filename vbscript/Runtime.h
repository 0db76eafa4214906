#pragma once

#include "vbscript/Ast.h"
#include "vbscript/ScriptError.h"

#include <QDateTime>
#include <QHash>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace vbs {

class RunClock;

// One activation of a procedure (or the top-level code).
struct Frame {
    Value *locals = nullptr;
    ProcInfo *proc = nullptr;
    Object *me = nullptr;
    bool resumeNext = false;
    std::vector<Value> withObjects;
};

// A built-in function or constant.
struct Builtin {
    const char *name;
    int minArgs;
    int maxArgs;
    Value (*fn)(Runtime &rt, Value *argv, int argc);
};

// The state of the Err object.
struct ErrState {
    int number = 0;
    QString description;
    QString source;
    int line = 0;
    int column = 0;
    void clear() { *this = ErrState(); }
};

// Everything one script control holds: declared names, parsed code, the
// current activation and the error state. Nothing here is shared between two
// runtimes.
class Runtime
{
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime &) = delete;
    Runtime &operator=(const Runtime &) = delete;

    // ---- code
    // Parses `code`; throws a ScriptError holding a compile error.
    std::unique_ptr<Program> parse(const QString &code, ProcInfo *hostScope = nullptr, ClassInfo *hostClass = nullptr);
    // Declares the program's names, settles every name in it and keeps it.
    Program &link(std::unique_ptr<Program> program);
    // Runs the top-level statements of a linked program in the global frame
    // (or, for Execute, in the current frame).
    void runTop(Program &program, bool inCurrentFrame = false);

    // Releases every global variable, so objects only they held run
    // Class_Terminate while the runtime still stands.
    void releaseGlobals();

    // ---- named objects
    struct Item {
        QString name;
        QString lower;
        Value object;
        bool globalMembers = false;
    };
    std::vector<Item> items;
    void addItem(const QString &name, Value object, bool globalMembers);

    // ---- names
    Value *globalSlot(const QString &lower, bool create);
    ProcInfo *findProc(const QString &lower) const { return m_procs.value(lower, nullptr); }
    ClassInfo *findClass(const QString &lower) const { return m_classes.value(lower, nullptr); }
    static const Builtin *findBuiltin(const QString &lower);
    // Settles a name the linker could not; false when nothing has that name.
    bool resolveName(NameExpr &name);

    // ---- calls
    Value callProc(ProcInfo *proc, Arg *args, int argc, Object *me);
    Value newInstance(ClassInfo *cls);
    // Calls a procedure by name with values (the control's Run).
    Value runProcedure(const QString &name, std::vector<Value> args);

    // ---- execution state
    Frame topFrame;
    Frame *frame = &topFrame;
    const Stmt *current = nullptr;
    int depth = 0;
    ErrState err;
    Value errObject;
    bool allowUI = true;
    // Set when a host member asked to end the script (WScript.Quit).
    bool quitRequested = false;
    int quitCode = 0;

    // Stamps the error with the current statement's position when it has none.
    void locate(ScriptError &e) const;
    void setErr(const ScriptError &e);

    // ---- time-out: checked every few statements and loop turns
    RunClock *clock = nullptr;
    int tick = 1024;
    void checkClock();
    void countStep()
    {
        if (--tick <= 0)
            checkClock();
    }

    // ---- clock and random numbers
    std::optional<double> fixedNow; // a fixed clock for tests
    double now() const;
    uint32_t rndState = 0x50000;
    float lastRnd = 0;

    // Becomes null when the runtime goes away, so objects that outlive it fail cleanly.
    std::shared_ptr<Runtime *> anchor;

private:
    void declare(Program &program);
    void linkName(Program &program, NameExpr &name);

    std::deque<Value> m_globals;
    QHash<QString, int> m_globalIndex;
    QSet<QString> m_constGlobals;
    QHash<QString, ProcInfo *> m_procs;
    QHash<QString, ClassInfo *> m_classes;
    std::vector<std::unique_ptr<Program>> m_programs;
};

// Runs `frame` as the current frame for the lifetime of the guard.
class FrameScope
{
public:
    FrameScope(Runtime &rt, Frame &frame) : m_rt(rt), m_saved(rt.frame) { rt.frame = &frame; }
    ~FrameScope() { m_rt.frame = m_saved; }

private:
    Runtime &m_rt;
    Frame *m_saved;
};

// Evaluates call arguments: variables by reference, everything else by value.
class ArgValues
{
public:
    ArgValues(Runtime &rt, const ArgList &list, bool byRefAllowed = true);
    Arg *args() { return m_args; }
    int count() const { return m_count; }

private:
    static constexpr int kInline = 8;
    Value m_inlineTemps[kInline];
    Arg m_inlineArgs[kInline];
    std::vector<Value> m_heapTemps;
    std::vector<Arg> m_heapArgs;
    Arg *m_args;
    int m_count;
};

// Built-ins, one table per topic.
void registerStringBuiltins(QHash<QString, const Builtin *> &table);
void registerConversionBuiltins(QHash<QString, const Builtin *> &table);
void registerDateBuiltins(QHash<QString, const Builtin *> &table);
void registerMiscBuiltins(QHash<QString, const Builtin *> &table);

// Array helpers used by statements and built-ins.
Value &arrayElement(Value &array, const Value *subscripts, int count);

} // namespace vbs
