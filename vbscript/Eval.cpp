// Evaluation of expressions.
#include "vbscript/ClassObjects.h"
#include "vbscript/Coerce.h"
#include "vbscript/RegExpObject.h"
#include "vbscript/Runtime.h"
#include "vbscript/StackGuard.h"

namespace vbs {

namespace {

using K = NameExpr::Kind;

bool hasArgs(const ArgList &args)
{
    // Empty parentheses count as arguments, so x() goes through applyArgs, which returns a plain
    // value unchanged when there are no items.
    return args.parens || !args.items.empty();
}

// Subscripts evaluated by value.
std::vector<Value> subscriptValues(Runtime &rt, const ArgList &args)
{
    // Subscripts are evaluated left to right and dereferenced, so each one is a value, not a
    // reference into a variable.
    std::vector<Value> subs;
    subs.reserve(args.items.size());
    for (auto &e : args.items)
        subs.push_back(e->eval(rt).deref());
    return subs;
}

// var(args): an array element, or the default member of an object.
Value applyArgs(Runtime &rt, const Value &v, const ArgList &args)
{
    const Value &x = v.deref();
    if (x.type == T::Array) {
        // arrayElement needs a non-const holder; the element it returns is copied into the result
        // before copy goes away.
        Value copy = x;
        std::vector<Value> subs = subscriptValues(rt, args);
        return arrayElement(copy, subs.data(), int(subs.size()));
    }
    if (x.type == T::Object) {
        if (!x.o)
            raise(Err::ObjectNotSet);
        // holder keeps its own reference to the object while the arguments are evaluated and the
        // call runs.
        Value holder = x;
        ArgValues a(rt, args);
        return holder.o->invoke(QString(), a.args(), a.count(), Access::Get, nullptr);
    }
    // Arguments on a value that is neither an array nor an object raise TypeMismatch; bare
    // parentheses on it return it unchanged.
    if (args.items.empty())
        return x;
    raise(Err::TypeMismatch);
}

void assignWithArgs(Runtime &rt, Value &var, const ArgList &args, Value value, bool isSet)
{
    Value &x = var.deref();
    if (x.type == T::Array) {
        std::vector<Value> subs = subscriptValues(rt, args);
        storeValue(arrayElement(x, subs.data(), int(subs.size())), std::move(value), isSet);
        return;
    }
    // Nothing with arguments falls through to TypeMismatch.
    if (x.type == T::Object && x.o) {
        Value holder = x;
        ArgValues a(rt, args);
        holder.o->invoke(QString(), a.args(), a.count(), isSet ? Access::Set : Access::Let, &value);
        return;
    }
    raise(Err::TypeMismatch);
}

[[noreturn]] void notCallable(const QString &name)
{
    raise(Err::TypeMismatch, QStringLiteral("Type mismatch: '%1'").arg(name));
}

Value callBuiltin(Runtime &rt, const Builtin *b, const ArgList &args)
{
    const int n = int(args.items.size());
    if (n < b->minArgs || n > b->maxArgs)
        raise(Err::WrongArguments);
    // Up to eight arguments use the stack buffer; more go in the vector. A Ref is followed, so the
    // builtin receives the variable's content.
    Value inlineArgs[8];
    std::vector<Value> many;
    Value *argv = inlineArgs;
    if (n > 8) {
        many.resize(size_t(n));
        argv = many.data();
    }
    for (int k = 0; k < n; ++k) {
        Value v = args.items[size_t(k)]->eval(rt);
        argv[k] = v.type == T::Ref ? *v.r : std::move(v);
    }
    return b->fn(rt, argv, n);
}

Object *meObject(Runtime &rt)
{
    // Me outside a class's own code raises ObjectRequired.
    if (!rt.frame->me)
        raise(Err::ObjectRequired);
    return rt.frame->me;
}

} // namespace

void Expr::assign(Runtime &, Value, bool)
{
    raise(Err::IllegalAssignment);
}

Value MeExpr::eval(Runtime &rt)
{
    return Value::object(meObject(rt));
}

Value NewExpr::eval(Runtime &rt)
{
    ClassInfo *cls = rt.findClass(className);
    // Script classes are looked up first, so a class named RegExp in the script hides the built-in
    // one.
    if (!cls && className == QLatin1String("regexp"))
        return Value::object(new RegExpObject);
    if (!cls)
        raise(Err::ClassNotDefined);
    return rt.newInstance(cls);
}

Value WithRefExpr::eval(Runtime &rt)
{
    if (rt.frame->withObjects.empty())
        raise(Err::ObjectRequired);
    // The innermost With block's object answers a leading dot.
    return rt.frame->withObjects.back();
}

Value ParenExpr::eval(Runtime &rt)
{
    checkStack();
    return inner->eval(rt);
}

Value UnaryExpr::eval(Runtime &rt)
{
    checkStack();
    Value v = operand->eval(rt);
    if (isNot)
        return logicalNot(v);
    // Negating INT32_MIN does not fit in a Long, so that case goes to negate.
    if (v.type == T::Long && v.i != INT32_MIN)
        return Value::longValue(-v.i);
    return negate(v);
}

BinaryExpr::~BinaryExpr()
{
    // Each inner node gives up its own left side before it goes, so no
    // destructor runs more than one level deep along the chain.
    ExprPtr chain = std::move(left);
    // This node's leftIsBinary moves down the chain with each step, so the loop stops at the first
    // left side that is not binary, and that node is freed normally when chain is reset.
    while (leftIsBinary && chain) {
        auto *inner = static_cast<BinaryExpr *>(chain.get());
        const bool more = inner->leftIsBinary;
        ExprPtr below = std::move(inner->left);
        inner->leftIsBinary = false;
        chain = std::move(below);
        leftIsBinary = more;
    }
}

Value BinaryExpr::eval(Runtime &rt)
{
    checkStack();
    if (!leftIsBinary) {
        Value a = left->eval(rt);
        return apply(std::move(a), right->eval(rt));
    }
    // Operands are still evaluated left to right: the innermost left side
    // first, then each right side on the way back up.
    std::vector<const BinaryExpr *> chain{this};
    const BinaryExpr *node = this;
    while (node->leftIsBinary) {
        node = static_cast<const BinaryExpr *>(node->left.get());
        chain.push_back(node);
    }
    Value acc = node->left->eval(rt);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        acc = (*it)->apply(std::move(acc), (*it)->right->eval(rt));
    return acc;
}

Value BinaryExpr::apply(Value a, Value b) const
{
    const T ta = a.type, tb = b.type;
    if ((ta == T::Long || ta == T::Integer) && (tb == T::Long || tb == T::Integer)) {
        const int64_t p = a.i, q = b.i;
        const bool narrow = ta == T::Integer && tb == T::Integer;
        int64_t r;
        switch (op) {
        case BinOp::Add: r = p + q; break;
        case BinOp::Sub: r = p - q; break;
        case BinOp::Mul: r = p * q; break;
        case BinOp::Mod:
            if (q == 0)
                raise(Err::DivisionByZero);
            r = p % q;
            break;
        case BinOp::IntDiv:
            if (q == 0)
                raise(Err::DivisionByZero);
            r = p / q;
            break;
        case BinOp::Eq: return Value::boolean(p == q);
        case BinOp::Ne: return Value::boolean(p != q);
        case BinOp::Lt: return Value::boolean(p < q);
        case BinOp::Le: return Value::boolean(p <= q);
        case BinOp::Gt: return Value::boolean(p > q);
        case BinOp::Ge: return Value::boolean(p >= q);
        // Other operators, such as / and ^, fall back to the generic binary.
        default: return binary(op, a, b);
        }
        if (narrow && r >= -32768 && r <= 32767)
            return Value::integer(int(r));
        if (r >= INT32_MIN && r <= INT32_MAX)
            return Value::longValue(int32_t(r));
        return Value::dbl(double(r));
    }
    switch (op) {
    case BinOp::Eq:
    case BinOp::Ne:
    case BinOp::Lt:
    case BinOp::Le:
    case BinOp::Gt:
    // comparison is also told whether each side is written as a literal.
    case BinOp::Ge: return comparison(op, a, b, left->isLiteral(), right->isLiteral());
    default: return binary(op, a, b);
    }
}

Value ConcatExpr::eval(Runtime &rt)
{
    QString out;
    // Null parts are skipped, and the result is Null only if every part is Null: "a" & Null gives
    // "a", and Null & Null gives Null.
    bool allNull = true;
    for (auto &part : parts) {
        const Value v = part->eval(rt);
        const Value &x = v.deref();
        switch (x.type) {
        case T::String:
            // The length is checked before appending, so text over the limit is never built.
            if (out.size() + x.string().size() > kMaxStringLength)
                raise(14);
            out += x.string();
            allNull = false;
            break;
        case T::Null: break;
        case T::Integer:
        case T::Long:
            out += QString::number(x.i);
            allNull = false;
            break;
        default: {
            const QString text = toStr(x);
            if (out.size() + text.size() > kMaxStringLength)
                raise(14);
            out += text;
            allNull = false;
            break;
        }
        }
        if (out.size() > kMaxStringLength)
            raise(14);
    }
    if (allNull)
        return Value::null();
    return Value::str(std::move(out));
}

// ---------------------------------------------------------------- names

void NameExpr::resolveLate(Runtime &rt, bool forWrite)
{
    (void)forWrite;
    // A name the runtime cannot resolve raises Undefined when explicitOnly is set. Otherwise it
    // becomes the local at fallbackSlot if there is one, or else a global created on the spot.
    if (rt.resolveName(*this))
        return;
    if (explicitOnly)
        raise(Err::Undefined, QStringLiteral("Variable is undefined: '%1'").arg(name));
    if (fallbackSlot >= 0) {
        kind = K::Local;
        slot = fallbackSlot;
        return;
    }
    kind = K::Global;
    global = rt.globalSlot(lower, true);
}

Value *NameExpr::variable(Runtime &rt)
{
    switch (kind) {
    case K::Local: return &rt.frame->locals[slot].deref();
    case K::Global: return global;
    case K::Field: return &static_cast<ClassInstance *>(meObject(rt))->field(slot);
    case K::Dynamic:
    // The name is resolved first, then the lookup repeats under the new kind.
    case K::Unlinked: resolveLate(rt, true); return variable(rt);
    default: return nullptr;
    }
}

Value NameExpr::eval(Runtime &rt)
{
    switch (kind) {
    case K::Local: {
        const Value &v = rt.frame->locals[slot].deref();
        if (!hasArgs(args))
            return v;
        return applyArgs(rt, v, args);
    }
    case K::Global:
        if (!hasArgs(args))
            return *global;
        return applyArgs(rt, *global, args);
    case K::Field: {
        Value &v = static_cast<ClassInstance *>(meObject(rt))->field(slot);
        if (!hasArgs(args))
            return v;
        return applyArgs(rt, v, args);
    }
    case K::Proc: {
        ArgValues a(rt, args);
        return rt.callProc(proc, a.args(), a.count(), nullptr);
    }
    case K::MeMember: {
        Object *me = meObject(rt);
        ArgValues a(rt, args);
        return me->invoke(lower, a.args(), a.count(), Access::Get, nullptr);
    }
    case K::Builtin: return callBuiltin(rt, builtin, args);
    case K::Item:
        if (!hasArgs(args))
            return itemObject;
        return applyArgs(rt, itemObject, args);
    case K::ItemMember: {
        Value holder = itemObject;
        ArgValues a(rt, args);
        return holder.o->invoke(lower, a.args(), a.count(), Access::Get, nullptr);
    }
    case K::Dynamic:
    case K::Unlinked:
    case K::Undefined:
        // An unresolved name used with arguments raises "Type mismatch: 'name'" instead of
        // creating a variable. Without arguments it becomes a variable and is read again under its
        // new kind.
        if (!rt.resolveName(*this)) {
            if (!args.items.empty())
                notCallable(name);
            resolveLate(rt, false);
        }
        return eval(rt);
    }
    return Value();
}

Value *NameExpr::address(Runtime &rt)
{
    // A null result means the argument cannot be passed by reference and goes by value; this
    // covers constants, procedures and subscripts on anything that is not an array.
    if (isConst)
        return nullptr; // a constant goes by value
    switch (kind) {
    case K::Local:
    case K::Global:
    case K::Field:
    case K::Dynamic:
    case K::Unlinked: {
        Value *var = variable(rt);
        if (!var)
            return nullptr;
        if (!hasArgs(args))
            return var;
        if (var->type == T::Array) {
            std::vector<Value> subs = subscriptValues(rt, args);
            return &arrayElement(*var, subs.data(), int(subs.size()));
        }
        return nullptr;
    }
    default: return nullptr;
    }
}

void NameExpr::assign(Runtime &rt, Value value, bool isSet)
{
    if (isConst)
        raise(Err::IllegalAssignment, QStringLiteral("Illegal assignment: '%1'").arg(name));
    switch (kind) {
    case K::Local:
    case K::Global:
    case K::Field:
    case K::Dynamic:
    case K::Unlinked: {
        Value *var = variable(rt);
        // A kind that yields no variable falls through to the IllegalAssignment below.
        if (!var)
            break;
        if (!hasArgs(args))
            storeValue(*var, std::move(value), isSet);
        else
            assignWithArgs(rt, *var, args, std::move(value), isSet);
        return;
    }
    case K::MeMember: {
        Object *me = meObject(rt);
        ArgValues a(rt, args);
        me->invoke(lower, a.args(), a.count(), isSet ? Access::Set : Access::Let, &value);
        return;
    }
    case K::ItemMember: {
        Value holder = itemObject;
        ArgValues a(rt, args);
        holder.o->invoke(lower, a.args(), a.count(), isSet ? Access::Set : Access::Let, &value);
        return;
    }
    case K::Item:
        // The item object can be assigned only through arguments, into an array element or its
        // default member; the bare name cannot be assigned.
        if (hasArgs(args)) {
            Value holder = itemObject;
            assignWithArgs(rt, holder, args, std::move(value), isSet);
            return;
        }
        break;
    default: break;
    }
    raise(Err::IllegalAssignment, QStringLiteral("Illegal assignment: '%1'").arg(name));
}

void NameExpr::callStatement(Runtime &rt)
{
    switch (kind) {
    case K::Proc: {
        ArgValues a(rt, args);
        rt.callProc(proc, a.args(), a.count(), nullptr);
        return;
    }
    case K::MeMember: {
        Object *me = meObject(rt);
        ArgValues a(rt, args);
        me->invoke(lower, a.args(), a.count(), Access::Call, nullptr);
        return;
    }
    case K::ItemMember: {
        Value holder = itemObject;
        ArgValues a(rt, args);
        holder.o->invoke(lower, a.args(), a.count(), Access::Call, nullptr);
        return;
    }
    case K::Dynamic:
    case K::Unlinked:
    case K::Undefined:
        if (!rt.resolveName(*this))
            notCallable(name);
        callStatement(rt);
        return;
    case K::Local:
    case K::Global:
    case K::Field: {
        // A variable holding an object, used as a statement, calls that object's default member. A
        // bare name of any other value raises an error, while x(1) is evaluated and its result
        // discarded.
        Value v = *variable(rt);
        if (v.type == T::Object && v.o) {
            ArgValues a(rt, args);
            v.o->invoke(QString(), a.args(), a.count(), Access::Call, nullptr);
            return;
        }
        if (!hasArgs(args))
            notCallable(name);
        eval(rt);
        return;
    }
    default: eval(rt);
    }
}

// ---------------------------------------------------------------- members

namespace {

// A chain of members and indexes (y.a.b(1).c ...) leans left as deep as it
// is long; each level evaluates the one below it, so each asks for stack.
Value objectOf(Runtime &rt, Expr &e)
{
    checkStack();
    Value v = e.eval(rt);
    // A Ref is followed once before the object check.
    if (v.type == T::Ref)
        v = *v.r;
    if (v.type != T::Object)
        raise(Err::ObjectRequired);
    if (!v.o)
        raise(Err::ObjectNotSet);
    return v;
}

// The expression a member or index applies to; null for any other node.
ExprPtr *chainLink(Expr *e)
{
    if (auto *member = dynamic_cast<MemberExpr *>(e))
        return &member->object;
    if (auto *index = dynamic_cast<IndexExpr *>(e))
        return &index->target;
    return nullptr;
}

// Frees the chain below a node one level at a time: each node goes with its
// link already taken away, so no destructor runs more than one level deep.
void releaseChain(ExprPtr &link)
{
    ExprPtr rest = std::move(link);
    while (rest) {
        // Unwinding stops at the first node that is neither a member nor an index; rest frees that
        // node normally.
        ExprPtr *below = chainLink(rest.get());
        if (!below)
            return;
        ExprPtr next = std::move(*below);
        rest = std::move(next);
    }
}

} // namespace

MemberExpr::~MemberExpr()
{
    releaseChain(object);
}

IndexExpr::~IndexExpr()
{
    releaseChain(target);
}

Value MemberExpr::eval(Runtime &rt)
{
    // The object is evaluated before the arguments, so in y.a(f()) y is evaluated before f runs.
    Value obj = objectOf(rt, *object);
    ArgValues a(rt, args);
    return obj.o->invoke(lower, a.args(), a.count(), Access::Get, nullptr);
}

void MemberExpr::assign(Runtime &rt, Value value, bool isSet)
{
    Value obj = objectOf(rt, *object);
    ArgValues a(rt, args);
    obj.o->invoke(lower, a.args(), a.count(), isSet ? Access::Set : Access::Let, &value);
}

void MemberExpr::callStatement(Runtime &rt)
{
    Value obj = objectOf(rt, *object);
    ArgValues a(rt, args);
    obj.o->invoke(lower, a.args(), a.count(), Access::Call, nullptr);
}

Value IndexExpr::eval(Runtime &rt)
{
    checkStack();
    Value v = target->eval(rt);
    return applyArgs(rt, v, args);
}

void IndexExpr::assign(Runtime &rt, Value value, bool isSet)
{
    checkStack();
    // An addressable target, such as a variable or array element, is assigned in place, so a(1)(2)
    // = v writes into the nested array held in a. Anything else must evaluate to an object, whose
    // default member takes the assignment.
    if (Value *var = target->address(rt)) {
        assignWithArgs(rt, *var, args, std::move(value), isSet);
        return;
    }
    Value v = target->eval(rt);
    if (v.type != T::Object)
        raise(Err::IllegalAssignment);
    assignWithArgs(rt, v, args, std::move(value), isSet);
}

} // namespace vbs
