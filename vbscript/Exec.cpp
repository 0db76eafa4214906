// Execution of statements.
#include "vbscript/ClassObjects.h"
#include "vbscript/Coerce.h"
#include "vbscript/Runtime.h"
#include "vbscript/StackGuard.h"

#include <QDateTime>

#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>

namespace vbs {

namespace {

// Reads the Boolean's i field directly and treats Null as false instead of coercing it; any other
// value is reduced by scalar and then toBool.
bool truthOf(Runtime &rt, Expr &e)
{
    const Value v = e.eval(rt);
    const Value &x = v.deref();
    if (x.type == T::Boolean)
        return x.i != 0;
    if (x.type == T::Null)
        return false;
    return toBool(scalar(x));
}

} // namespace

// Runs statements in order, counting one step each, and passes any non-Normal flow (an Exit, for
// instance) straight up to the enclosing construct.
Flow Block::exec(Runtime &rt)
{
    checkStack();
    for (auto &owned : stmts) {
        Stmt *s = owned.get();
        rt.current = s;
        rt.countStep();
        Flow flow;
        // resumeNext is read again for every statement, so an On Error statement inside this block
        // affects the statements after it.
        if (!rt.frame->resumeNext) {
            flow = s->exec(rt);
        } else {
            try {
                flow = s->exec(rt);
            } catch (ScriptError &e) {
                // Under Resume Next the error is located and recorded, and execution carries on
                // with the next statement of this block.
                rt.locate(e);
                rt.setErr(e);
                // Nested statements run by s overwrite rt.current, so it is set back to the
                // statement that failed.
                rt.current = s;
                continue;
            } catch (const std::bad_alloc &) {
                // Allocation and length failures are recorded as error 7 at this statement's
                // position instead of escaping.
                rt.setErr(ScriptError{7, errorText(7), QString::fromLatin1(kRuntimeSource), s->line, s->column});
                rt.current = s;
                continue;
            } catch (const std::length_error &) {
                rt.setErr(ScriptError{7, errorText(7), QString::fromLatin1(kRuntimeSource), s->line, s->column});
                rt.current = s;
                continue;
            }
        }
        if (flow != Flow::Normal)
            return flow;
    }
    return Flow::Normal;
}

Flow AssignStmt::exec(Runtime &rt)
{
    // Fast path for appending to a string variable: part 0 of the concatenation is skipped and
    // only the later parts are evaluated and appended. When one part follows it, that string is
    // kept whole in single instead of being copied into tail.
    if (appendInPlace) {
        auto *name = static_cast<NameExpr *>(target.get());
        Value *var = name->address(rt);
        if (var && var->type == T::String) {
            auto *parts = static_cast<ConcatExpr *>(value.get());
            QString tail;
            Value single;
            const bool one = parts->parts.size() == 2;
            for (size_t k = 1; k < parts->parts.size(); ++k) {
                Value v = parts->parts[k]->eval(rt);
                const Value &x = v.deref();
                if (one && x.type == T::String) {
                    single = x;
                } else if (x.type != T::Null) {
                    const QString text = toStr(x);
                    // The variable's own text comes first: their sum is what must fit.
                    const Value *now = name->address(rt);
                    const qsizetype head = now && now->type == T::String ? now->string().size() : 0;
                    // Example: a 10-character variable, 5 characters already collected and a new
                    // 3-character part give 18, which is checked against kMaxStringLength.
                    if (head + tail.size() + text.size() > kMaxStringLength)
                        raise(14);
                    tail += text;
                }
            }
            // Evaluating the parts can run script code, so the variable is looked up again and its
            // type checked again before appending.
            var = name->address(rt);
            if (var && var->type == T::String) {
                if (var->string().size() + (single.type == T::String ? single.string().size() : tail.size())
                    > kMaxStringLength)
                    raise(14);
                QString *text = var->uniqueString();
                if (single.type == T::String)
                    text->append(single.string());
                else
                    text->append(tail);
                return Flow::Normal;
            }
            // The variable changed type meanwhile: fall back to a plain assignment.
        }
    }
    // Fast path for s = s + x: only the right operand is evaluated, and two strings are appended
    // in place.
    if (addInPlace) {
        auto *name = static_cast<NameExpr *>(target.get());
        auto *sum = static_cast<BinaryExpr *>(value.get());
        if (Value *var = name->address(rt); var && var->type == T::String) {
            Value right = sum->right->eval(rt);
            var = name->address(rt);
            if (var && var->type == T::String && right.deref().type == T::String) {
                if (var->string().size() + right.deref().string().size() > kMaxStringLength)
                    raise(14);
                var->uniqueString()->append(right.deref().string());
                return Flow::Normal;
            }
            // Not two strings: the ordinary sum, without evaluating the right side again.
            target->assign(rt, add(*name->address(rt), right), isSet);
            return Flow::Normal;
        }
    }
    target->assign(rt, value->eval(rt), isSet);
    return Flow::Normal;
}

Flow CallStmt::exec(Runtime &rt)
{
    call->callStatement(rt);
    return Flow::Normal;
}

Flow IfStmt::exec(Runtime &rt)
{
    // Branches are tried in order and only the first one whose condition is true runs; the else
    // block runs only when none is.
    for (auto &[cond, block] : branches) {
        bool taken = false;
        if (rt.frame->resumeNext) {
            try {
                taken = truthOf(rt, *cond);
            } catch (ScriptError &e) {
                // Under On Error Resume Next, the statement after a failing
                // condition is the first one of its branch.
                rt.locate(e);
                rt.setErr(e);
                // Under Resume Next a failing condition records the error and takes that branch.
                taken = true;
            }
        } else {
            taken = truthOf(rt, *cond);
        }
        if (taken)
            return block.exec(rt);
    }
    if (hasElse)
        return elseBlock.exec(rt);
    return Flow::Normal;
}

// From, To and Step are each evaluated once, before the first pass; Step defaults to Integer 1.
// All-integral bounds take the int64 path, and anything else takes the floating path.
Flow ForStmt::exec(Runtime &rt)
{
    Value *var = counter->address(rt);
    if (!var)
        raise(Err::IllegalAssignment);
    const Value start = scalar(from->eval(rt));
    const Value end = scalar(to->eval(rt));
    const Value stepValue = step ? scalar(step->eval(rt)) : Value::integer(1);
    const auto integral = [](const Value &v) { return v.type == T::Integer || v.type == T::Long || v.type == T::Byte; };
    if (integral(start) && integral(end) && integral(stepValue)) {
        const bool wide = start.type == T::Long || end.type == T::Long || stepValue.type == T::Long;
        int64_t cur = start.i;
        const int64_t last = end.i, st = stepValue.i;
        const auto store = [&](int64_t n) {
            Value *slot = counter->address(rt);
            // Stores the narrowest type that fits. Example: For i = 32766 To 32768 stores 32766
            // and 32767 as Integer and 32768 as Long; values beyond 32 bits are stored as Double.
            if (!wide && n >= -32768 && n <= 32767)
                *slot = Value::integer(int(n));
            else if (n >= INT32_MIN && n <= INT32_MAX)
                *slot = Value::longValue(int32_t(n));
            else
                *slot = Value::dbl(double(n));
        };
        store(cur);
        for (;;) {
            // A zero or positive step stops once cur passes last, and a negative step stops once
            // it falls below it, so For i = 1 To 3 Step -1 runs zero times.
            if (st >= 0 ? cur > last : cur < last)
                break;
            const Flow flow = body.exec(rt);
            if (flow == Flow::ExitFor)
                break;
            if (flow != Flow::Normal)
                return flow;
            rt.countStep();
            var = counter->address(rt);
            // The next value comes from the variable itself, so the body's assignments to the
            // counter steer the loop; a non-integer value is converted to double and truncated.
            cur = (var->type == T::Integer || var->type == T::Long) ? var->i + st : int64_t(toDouble(*var)) + st;
            store(cur);
        }
        return Flow::Normal;
    }
    double cur = toDouble(start);
    const double last = toDouble(end), st = toDouble(stepValue);
    // The counter keeps the type of the start value: Date (checked for overflow) and Single stay
    // as they are, while a String or any other type becomes Double.
    const T kind = start.type == T::String ? T::Double : start.type;
    const auto store = [&](double x) {
        Value *slot = counter->address(rt);
        if (kind == T::Date)
            *slot = Value::date(checkedDate(x, Err::Overflow));
        else if (kind == T::Single)
            *slot = Value::single(x);
        else
            *slot = Value::dbl(x);
    };
    store(cur);
    for (;;) {
        if (st >= 0 ? cur > last : cur < last)
            break;
        const Flow flow = body.exec(rt);
        if (flow == Flow::ExitFor)
            break;
        if (flow != Flow::Normal)
            return flow;
        rt.countStep();
        var = counter->address(rt);
        cur = toDouble(*var) + st;
        store(cur);
    }
    return Flow::Normal;
}

Flow ForEachStmt::exec(Runtime &rt)
{
    // The collection is evaluated once and its items are copied into a local vector, so changing
    // the collection inside the body does not change what is visited.
    const Value coll = collection->eval(rt);
    const Value &c = coll.deref();
    std::vector<Value> items;
    if (c.type == T::Array) {
        items = c.a->items;
    } else if (c.type == T::Object && c.o) {
        if (!c.o->elements(items))
            raise(Err::NotACollection);
    } else {
        // An Object value whose o is null raises ObjectNotSet; every other non-array value raises
        // NotACollection.
        raise(c.type == T::Object ? Err::ObjectNotSet : Err::NotACollection);
    }
    for (Value &item : items) {
        const bool isObject = item.type == T::Object;
        // Object items are assigned as if with Set, and every other item as a plain value.
        counter->assign(rt, std::move(item), isObject);
        const Flow flow = body.exec(rt);
        if (flow == Flow::ExitFor)
            break;
        if (flow != Flow::Normal)
            return flow;
        rt.countStep();
    }
    return Flow::Normal;
}

Flow DoStmt::exec(Runtime &rt)
{
    for (;;) {
        // The loop ends when the condition's truth equals until: a While loop stops on false and
        // an Until loop on true. With no condition, only an Exit leaves the loop.
        if (condition && testAtTop && truthOf(rt, *condition) == until)
            break;
        const Flow flow = body.exec(rt);
        if (flow == Flow::ExitDo)
            break;
        if (flow != Flow::Normal)
            return flow;
        rt.countStep();
        if (condition && !testAtTop && truthOf(rt, *condition) == until)
            break;
    }
    return Flow::Normal;
}

Flow SelectStmt::exec(Runtime &rt)
{
    // The subject is evaluated once and reduced to a scalar. Each test is evaluated only when it
    // is reached, and within a case the first test that matches ends the search.
    const Value v = scalar(subject->eval(rt));
    const bool subjectLiteral = subject->isLiteral();
    for (Case &c : cases) {
        // A case without tests (Case Else) always matches.
        bool match = c.tests.empty();
        for (Test &t : c.tests) {
            const Value a = t.a->eval(rt);
            switch (t.kind) {
            case Test::Equal: match = compare(v, a, subjectLiteral, t.a->isLiteral()) == 0; break;
            case Test::Range: {
                const Value b = t.b->eval(rt);
                const int lo = compare(v, a, subjectLiteral, t.a->isLiteral());
                const int hi = compare(v, b, subjectLiteral, t.b->isLiteral());
                // A compare result of 2 never matches; otherwise the subject must lie between a
                // and b inclusive.
                match = lo != 2 && hi != 2 && lo >= 0 && hi <= 0;
                break;
            }
            case Test::Is: {
                const Value r = comparison(t.op, v, a, subjectLiteral, t.a->isLiteral());
                // Only a Boolean True result matches, so a Null comparison does not.
                match = r.type == T::Boolean && r.i != 0;
                break;
            }
            }
            if (match)
                break;
        }
        if (match)
            return c.body.exec(rt);
    }
    return Flow::Normal;
}

Flow WithStmt::exec(Runtime &rt)
{
    Value obj = object->eval(rt);
    // Exactly one level of reference is followed before the Object check.
    if (obj.type == T::Ref)
        obj = *obj.r;
    if (obj.type != T::Object)
        raise(Err::ObjectRequired);
    Frame *frame = rt.frame;
    frame->withObjects.push_back(std::move(obj));
    // The pop runs in a destructor, so the With object is removed from the same frame whether the
    // body returns, exits or throws.
    struct Pop {
        Frame *f;
        ~Pop() { f->withObjects.pop_back(); }
    } pop{frame};
    return body.exec(rt);
}

Flow OnErrorStmt::exec(Runtime &rt)
{
    // Sets this frame's mode and clears the recorded error.
    rt.frame->resumeNext = resumeNext;
    rt.err.clear();
    return Flow::Normal;
}

Flow DimStmt::exec(Runtime &rt)
{
    for (Item &item : items) {
        auto *name = static_cast<NameExpr *>(item.target.get());
        Value *var = name->variable(rt);
        if (!var)
            raise(Err::IllegalAssignment);
        // A plain Dim only needs the variable to exist, which the lookup above ensures.
        if (!item.isArray)
            continue;
        std::vector<int> bounds;
        for (auto &e : item.bounds)
            bounds.push_back(toLong(e->eval(rt)));
        if (!redim) {
            ArrayRep *rep = newArray(std::move(bounds));
            // Dim a(3) makes a fixed array, and Dim a() makes a dynamic one that ReDim may resize.
            rep->fixedSize = !item.bounds.empty();
            *var = Value::array(rep);
            continue;
        }
        if (var->type == T::Array && var->a->fixedSize)
            raise(Err::ArrayFixed);
        // Preserve requires the same number of dimensions and all bounds but the last unchanged.
        // The first min(old, new) items are then copied by flat index; for example, 12 old items
        // and 18 new slots copy the first 12.
        if (preserve && var->type == T::Array && var->a->dims() > 0) {
            const ArrayRep *old = var->a;
            if (old->dims() != int(bounds.size()))
                raise(Err::SubscriptOutOfRange);
            for (int k = 0; k + 1 < old->dims(); ++k)
                if (old->bounds[size_t(k)] != bounds[size_t(k)])
                    raise(Err::SubscriptOutOfRange);
            ArrayRep *rep = newArray(bounds);
            const size_t keep = std::min(old->items.size(), rep->items.size());
            for (size_t k = 0; k < keep; ++k)
                rep->items[k] = old->items[k];
            *var = Value::array(rep);
        } else {
            *var = Value::array(newArray(std::move(bounds)));
        }
    }
    return Flow::Normal;
}

Flow EraseStmt::exec(Runtime &rt)
{
    for (auto &target : targets) {
        Value *var = static_cast<NameExpr *>(target.get())->variable(rt);
        if (!var || var->type != T::Array)
            raise(Err::TypeMismatch);
        // A fixed array keeps its shape with every element reset to Empty; a dynamic one is
        // replaced by an array with no bounds.
        if (var->a->fixedSize) {
            ArrayRep *rep = uniqueArray(*var);
            for (Value &v : rep->items)
                v = Value();
        } else {
            *var = Value::array(newArray({}));
        }
    }
    return Flow::Normal;
}

Flow ConstStmt::exec(Runtime &rt)
{
    for (auto &[target, value] : items) {
        Value *slot = static_cast<NameExpr *>(target.get())->variable(rt);
        if (!slot)
            raise(Err::IllegalAssignment);
        // Constants are stored as plain values, never with Set.
        storeValue(*slot, value->eval(rt), false);
    }
    return Flow::Normal;
}

Flow RandomizeStmt::exec(Runtime &rt)
{
    double value = 0;
    if (seed)
        value = toDouble(seed->eval(rt));
    else
        value = double(QDateTime::currentMSecsSinceEpoch() % 86400000) / 1000.0;
    // Mixes the seed into the middle bits of the generator state.
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Example: if the halves fold to 0x12345678, then 0x5678 ^ 0x1234 = 0x444C is shifted to
    // 0x444C00; the old low byte is kept and the state stays 24 bits.
    const uint32_t mixed = uint32_t(bits >> 32) ^ uint32_t(bits);
    rt.rndState = ((mixed & 0xFFFF) ^ (mixed >> 16)) << 8 | (rt.rndState & 0xFF);
    rt.rndState &= 0xFFFFFF;
    return Flow::Normal;
}

} // namespace vbs
