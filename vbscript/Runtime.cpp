/*
 * Holds one script engine's shared state: globals, procedures, classes and the host's named items.
 * parse builds a Program. link declares the Program's names and binds each of its NameExprs to a
 * local, field, global, procedure, builtin or item. runTop then runs the top-level code. callProc
 * builds a frame for each procedure call and keeps a depth limit. checkClock, reached every 1024
 * ticks, stops a run on quit or time-out.
 */
#include "vbscript/Runtime.h"

#include "vbscript/ClassObjects.h"
#include "vbscript/Coerce.h"
#include "vbscript/Parser.h"
#include "vbscript/RunClock.h"
#include "vbscript/StackGuard.h"

#include <cmath>

namespace vbs {

namespace {
constexpr int kMaxDepth = 900;
constexpr int kTicksBetweenClockReads = 1024;
}

// ErrObject shares the anchor. Clearing *anchor in the destructor lets it tell that this runtime
// is gone.
Runtime::Runtime() : anchor(std::make_shared<Runtime *>(this))
{
    errObject = Value::object(new ErrObject(anchor));
}

Runtime::~Runtime()
{
    *anchor = nullptr;
    // Objects still held release here; with the anchor gone they skip Class_Terminate.
    for (Value &v : m_globals)
        v = Value();
    items.clear();
    errObject = Value();
}

void Runtime::releaseGlobals()
{
    for (Value &v : m_globals) {
        // Unlike in the destructor, the anchor is still set here, and the slots stay in the
        // vector.
        Value gone = std::move(v);
    }
}

std::unique_ptr<Program> Runtime::parse(const QString &code, ProcInfo *hostScope, ClassInfo *hostClass)
{
    auto program = std::make_unique<Program>();
    // Set before the parser runs, which receives the program.
    program->hostScope = hostScope;
    program->hostClass = hostClass;
    Parser parser(tokenize(code), *program);
    parser.parseProgram();
    return program;
}

void Runtime::declare(Program &program)
{
    // globalSlot with create reuses a slot that already exists, so a name declared again in a
    // later program keeps its variable.
    for (const QString &name : program.globals)
        globalSlot(name, true);
    for (const QString &name : program.globalConstants)
        m_constGlobals.insert(name);
    // QHash::insert replaces, so a procedure or class declared again by a later program takes over
    // the name.
    for (auto &proc : program.procs)
        m_procs.insert(proc->lower, proc.get());
    for (auto &cls : program.classes)
        m_classes.insert(cls->lower, cls.get());
}

Program &Runtime::link(std::unique_ptr<Program> program)
{
    // Declaring comes first, so a program's names can bind to its own globals, procedures and
    // classes.
    declare(*program);
    for (NameExpr *name : program->names) {
        name->explicitOnly = program->optionExplicit;
        linkName(*program, *name);
    }
    // Constants with a literal value exist before any code runs, so procedures
    // called from earlier lines already see them.
    for (auto &stmt : program->top.stmts) {
        if (auto *c = dynamic_cast<ConstStmt *>(stmt.get())) {
            for (auto &[target, value] : c->items) {
                // Only literal values are set early; other constants get their value when their
                // statement runs.
                if (value->isLiteral())
                    if (Value *slot = static_cast<NameExpr *>(target.get())->variable(*this))
                        *slot = value->eval(*this);
            }
        }
    }
    // Programs stay owned here, so the procedures, classes and names bound from them remain valid.
    m_programs.push_back(std::move(program));
    return *m_programs.back();
}

void Runtime::linkName(Program &program, NameExpr &name)
{
    (void)program;
    using K = NameExpr::Kind;
    ProcInfo *proc = name.scopeProc;
    if (proc) {
        auto it = proc->locals.find(name.lower);
        // Inside Function F, "F" is the result; "F(...)" calls it again.
        if (it != proc->locals.end() && !(*it == 0 && name.args.parens)) {
            name.kind = K::Local;
            name.slot = *it;
            name.isConst = proc->constants.contains(name.lower);
            return;
        }
    }
    if (ClassInfo *cls = name.scopeClass) {
        auto it = cls->members.find(name.lower);
        if (it != cls->members.end()) {
            if (it->field >= 0) {
                name.kind = K::Field;
                name.slot = it->field;
            } else {
                // A class member with no field slot is reached through Me.
                name.kind = K::MeMember;
            }
            return;
        }
    }
    if (resolveName(name))
        return;
    // Nobody declared it: an implicit variable, unless Option Explicit forbids it.
    if (proc && !program.hostScope && !name.explicitOnly)
        name.fallbackSlot = proc->addLocal(name.lower);
    name.kind = K::Dynamic;
}

// Order decides shadowing: a global hides a procedure of the same name, and a procedure hides a
// builtin. An item's own name is checked before any item's members, and the first item added wins.
bool Runtime::resolveName(NameExpr &name)
{
    using K = NameExpr::Kind;
    if (auto it = m_globalIndex.find(name.lower); it != m_globalIndex.end()) {
        name.kind = K::Global;
        name.global = &m_globals[size_t(*it)];
        name.isConst = m_constGlobals.contains(name.lower);
        return true;
    }
    if (ProcInfo *p = findProc(name.lower)) {
        name.kind = K::Proc;
        name.proc = p;
        return true;
    }
    if (const Builtin *b = findBuiltin(name.lower)) {
        name.kind = K::Builtin;
        name.builtin = b;
        return true;
    }
    for (const Item &item : items) {
        if (item.lower == name.lower) {
            name.kind = K::Item;
            name.itemObject = item.object;
            return true;
        }
    }
    for (const Item &item : items) {
        if (item.globalMembers && item.object.o && item.object.o->hasMember(name.lower)) {
            name.kind = K::ItemMember;
            name.itemObject = item.object;
            return true;
        }
    }
    return false;
}

// Without create, an unknown name gives null.
Value *Runtime::globalSlot(const QString &lower, bool create)
{
    auto it = m_globalIndex.find(lower);
    if (it != m_globalIndex.end())
        return &m_globals[size_t(*it)];
    if (!create)
        return nullptr;
    m_globals.emplace_back();
    m_globalIndex.insert(lower, int(m_globals.size() - 1));
    return &m_globals.back();
}

void Runtime::addItem(const QString &name, Value object, bool globalMembers)
{
    // The lower-case copy is what resolveName matches against.
    items.push_back({name, name.toLower(), std::move(object), globalMembers});
}

void Runtime::runTop(Program &program, bool inCurrentFrame)
{
    // This runs inside the frame already active, so the code sees that frame's locals.
    if (inCurrentFrame) {
        program.top.exec(*this);
        return;
    }
    Frame frame;
    // The slots live until this function returns, which outlasts the frame.
    std::vector<Value> frameSlots(size_t(program.topScope.slotCount));
    frame.locals = frameSlots.data();
    frame.proc = &program.topScope;
    FrameScope scope(*this, frame);
    program.top.exec(*this);
}

void Runtime::locate(ScriptError &e) const
{
    // Only an error without a position takes the position of the statement running now.
    if (e.line == 0 && current) {
        e.line = current->line;
        e.column = current->column;
    }
}

void Runtime::setErr(const ScriptError &e)
{
    err.number = e.number;
    err.description = e.description;
    err.source = e.source;
    err.line = e.line;
    err.column = e.column;
}

void Runtime::checkClock()
{
    // Reset first, so the next clock read comes after another 1024 ticks, even when this one
    // throws.
    tick = kTicksBetweenClockReads;
    if (quitRequested || (clock && clock->expired()))
        throw ScriptStop{};
    // The innermost RunClock decides, which need not be this runtime's clock.
    RunClock::checkLimits(); // the memory budget
}

double Runtime::now() const
{
    // A fixed time, when set, replaces the system clock.
    if (fixedNow)
        return *fixedNow;
    return fromDateTime(QDateTime::currentDateTime());
}

Value Runtime::callProc(ProcInfo *proc, Arg *args, int argc, Object *me)
{
    // Argument counts must match exactly; left-out arguments arrive as Missing values.
    if (argc != int(proc->params.size()))
        raise(Err::WrongArguments);
    // Two guards apply: 900 nested calls, then checkStack on the real stack.
    if (depth >= kMaxDepth)
        raise(Err::OutOfStack);
    checkStack();
    constexpr int kInlineSlots = 12;
    Value inlineSlots[kInlineSlots];
    std::unique_ptr<Value[]> heapSlots;
    Value *frameSlots = inlineSlots;
    // Slot 0 holds the result and slots 1 to argc hold the parameters. A procedure with 3
    // parameters and 10 other locals has slotCount 14, which is over 12, so its slots go on the
    // heap.
    if (proc->slotCount > kInlineSlots) {
        heapSlots.reset(new Value[size_t(proc->slotCount)]);
        frameSlots = heapSlots.get();
    }
    for (int k = 0; k < argc; ++k) {
        Value &slot = frameSlots[k + 1];
        Arg &a = args[k];
        // A variable passed to a ByRef parameter becomes a Ref to the caller's slot. Passed to a
        // ByVal parameter, it is copied. A temporary is moved in.
        if (a.byRef && !proc->params[size_t(k)].byVal)
            slot = Value::ref(a.v);
        else if (a.byRef)
            slot = *a.v;
        else
            slot = std::move(*a.v);
    }
    Frame frame;
    frame.locals = frameSlots;
    frame.proc = proc;
    frame.me = me;
    // current is saved here and put back on return, so errors raised after the call point at the
    // calling statement.
    const Stmt *savedCurrent = current;
    ++depth;
    {
        // Lowers depth again even when the body throws.
        struct DepthGuard {
            int &d;
            ~DepthGuard() { --d; }
        } guard{depth};
        FrameScope scope(*this, frame);
        proc->body.exec(*this);
    }
    current = savedCurrent;
    Value &result = frameSlots[0];
    // deref means a Ref left in the result slot returns the value it points to.
    return std::move(result.deref());
}

Value Runtime::newInstance(ClassInfo *cls)
{
    auto *instance = new ClassInstance(*this, cls);
    Value v = Value::object(instance);
    instance->initialize();
    return v;
}

Value Runtime::runProcedure(const QString &name, std::vector<Value> values)
{
    ProcInfo *proc = findProc(name.toLower());
    if (!proc)
        raise(Err::NotDefined);
    std::vector<Arg> args;
    // Every value goes in by value, so the procedure's changes never reach the caller's vector.
    for (Value &v : values)
        args.push_back({&v, false});
    return callProc(proc, args.data(), int(args.size()), nullptr);
}

ArgValues::ArgValues(Runtime &rt, const ArgList &list, bool byRefAllowed)
{
    m_count = int(list.items.size());
    Value *temps = m_inlineTemps;
    m_args = m_inlineArgs;
    if (m_count > kInline) {
        m_heapTemps.resize(size_t(m_count));
        m_heapArgs.resize(size_t(m_count));
        temps = m_heapTemps.data();
        m_args = m_heapArgs.data();
    }
    for (int k = 0; k < m_count; ++k) {
        Expr *e = list.items[size_t(k)].get();
        // An expression with an address passes by reference when that is allowed; anything else is
        // evaluated into a temporary.
        Value *address = byRefAllowed ? e->address(rt) : nullptr;
        if (address) {
            m_args[k] = {address, true};
        } else {
            temps[k] = e->eval(rt);
            m_args[k] = {&temps[k], false};
        }
    }
}

Value &arrayElement(Value &array, const Value *subscripts, int count)
{
    // The array is made unique first, since the reference returned may be written through.
    ArrayRep *rep = uniqueArray(array);
    // Up to 8 subscripts are held on the stack; more go in a vector.
    int fixed[8];
    std::vector<int> many;
    int *subs = fixed;
    if (count > 8) {
        many.resize(size_t(count));
        subs = many.data();
    }
    for (int k = 0; k < count; ++k)
        subs[k] = toLong(subscripts[k]);
    const long at = rep->offset(subs, count);
    // offset answers a negative value for out-of-range subscripts.
    if (at < 0)
        raise(Err::SubscriptOutOfRange);
    return rep->items[size_t(at)];
}

const Builtin *Runtime::findBuiltin(const QString &lower)
{
    // Built once, on the first lookup, from the four registration groups.
    static const QHash<QString, const Builtin *> table = [] {
        QHash<QString, const Builtin *> t;
        registerStringBuiltins(t);
        registerConversionBuiltins(t);
        registerDateBuiltins(t);
        registerMiscBuiltins(t);
        return t;
    }();
    return table.value(lower, nullptr);
}

} // namespace vbs
