/*
 * Carries the value model's out-of-line work: reference counts for strings, objects and arrays,
 * copy-on-write for shared ones, and narrowing numbers to the smallest subtype. Freeing objects
 * and arrays goes through a per-thread queue, so releases set off during a release wait their turn
 * instead of nesting. Array allocations and copies are charged to RunClock::reserve before memory
 * is taken.
 */
#include "vbscript/Value.h"

#include "vbscript/RunClock.h"
#include "vbscript/ScriptError.h"

#include <cmath>
#include <limits>

namespace vbs {

Value Object::invoke(const QString &, Arg *, int, Access, const Value *)
{
    raise(Err::NoSuchMember);
}

bool Object::elements(std::vector<Value> &)
{
    return false;
}

void Object::releaseLast(Object *object)
{
    // Per thread: while one lastReleased() runs, any last release it sets off is queued here and
    // run by the outer call's loop, newest first, until the queue is empty.
    thread_local bool releasing = false;
    thread_local std::vector<Object *> waiting;
    if (releasing) {
        waiting.push_back(object);
        return;
    }
    releasing = true;
    object->lastReleased();
    while (!waiting.empty()) {
        Object *next = waiting.back();
        waiting.pop_back();
        next->lastReleased();
    }
    releasing = false;
}

bool Object::hasMember(const QString &) const
{
    return false;
}

void Value::dropSlow()
{
    // Missing and Ref sort after String and so reach here too; they hold no count, so a Ref never
    // frees the variable it stands for.
    switch (type) {
    case T::String:
        if (--s->refs == 0)
            delete s;
        break;
    case T::Object:
        if (o)
            o->release();
        break;
    case T::Array:
        if (--a->refs == 0)
            deleteArray(a);
        break;
    default: break;
    }
}

// Arrays inside arrays are freed one at a time, like objects, so a deep
// nesting never deepens the stack.
void deleteArray(ArrayRep *rep)
{
    thread_local bool deleting = false;
    thread_local std::vector<ArrayRep *> waiting;
    // Deleting a rep destroys its element Values, whose own array drops land here; those nested
    // reps queue up and the outer loop deletes them.
    if (deleting) {
        waiting.push_back(rep);
        return;
    }
    deleting = true;
    delete rep;
    while (!waiting.empty()) {
        ArrayRep *next = waiting.back();
        waiting.pop_back();
        delete next;
    }
    deleting = false;
}

void Value::addRefSlow()
{
    switch (type) {
    case T::String: ++s->refs; break;
    case T::Object:
        if (o)
            o->addRef();
        break;
    case T::Array: ++a->refs; break;
    default: break;
    }
}

QString *Value::uniqueString()
{
    if (type != T::String)
        return nullptr;
    // When shared, this value gives up its share and takes a private copy with a count of 1, so an
    // edit never shows through other holders.
    if (s->refs > 1) {
        --s->refs;
        s = new StrRep(s->s);
    }
    return &s->s;
}

Value Value::currency(double x)
{
    Value v;
    v.type = T::Currency;
    // The range of a 64-bit count of ten-thousandths; a Double cannot tell
    // its last digits apart, so the largest Double inside is the limit.
    constexpr double kLargest = 922337203685477.5807;
    // Rounds to four decimals in the current rounding mode: 1.23456 becomes 12345.6, then 12346,
    // then 1.2346. NaN fails both comparisons and raises Overflow too.
    const double scaled = std::nearbyint(x * 10000.0) / 10000.0;
    if (!(scaled >= -kLargest && scaled <= kLargest))
        raise(Err::Overflow);
    v.d = scaled;
    return v;
}

Value Value::array(ArrayRep *rep)
{
    Value v;
    v.type = T::Array;
    v.a = rep;
    return v;
}

void Value::noteLargeString()
{
    RunClock::reserve(0);
}

Value Value::fromNumber(double x)
{
    // 100 becomes Integer, 40000 Long, 3.5 or 3e9 Double; NaN fails the floor test and infinities
    // the range test, so both give Double.
    if (x == std::floor(x) && x >= -2147483648.0 && x <= 2147483647.0) {
        if (x >= -32768 && x <= 32767)
            return integer(int(x));
        return longValue(int32_t(x));
    }
    return dbl(x);
}

Value Value::fromInt64(int64_t n)
{
    if (n >= -32768 && n <= 32767)
        return integer(int(n));
    if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
        return longValue(int32_t(n));
    return dbl(double(n));
}

long ArrayRep::offset(const int *subscripts, int count) const
{
    if (count != dims())
        return -1;
    long flat = 0;
    long stride = 1;
    for (int k = 0; k < count; ++k) {
        if (subscripts[k] < 0 || subscripts[k] > bounds[k])
            return -1;
        // Column-major: the first subscript varies fastest. With bounds {2, 3}, subscripts (1, 2)
        // give 1 + 2 * 3 = 7.
        flat += subscripts[k] * stride;
        stride *= bounds[k] + 1;
    }
    return flat;
}

ArrayRep *newArray(std::vector<int> upperBounds)
{
    // No dimensions means no elements; an upper bound of -1 makes that dimension, and the whole
    // array, hold 0 elements.
    long total = upperBounds.empty() ? 0 : 1;
    for (int b : upperBounds) {
        if (b < -1)
            raise(Err::SubscriptOutOfRange);
        total *= long(b) + 1; // b + 1 in int overflows at the largest bound
        // Checked after each factor, so the running product never exceeds the cap by more than one
        // dimension's length; error 7 is Out of memory.
        if (total > kMaxArrayElements)
            raise(7);
    }
    RunClock::reserve(qint64(total) * qint64(sizeof(Value)));
    auto *rep = new ArrayRep;
    rep->bounds = std::move(upperBounds);
    rep->items.resize(size_t(total));
    return rep;
}

ArrayRep *uniqueArray(Value &v)
{
    if (v.a->refs > 1) {
        // Copying the rep copies every element Value, each adding a count to what it holds; the
        // copy then starts with one holder.
        RunClock::reserve(qint64(v.a->items.size()) * qint64(sizeof(Value)));
        auto *copy = new ArrayRep(*v.a);
        copy->refs = 1;
        --v.a->refs;
        v.a = copy;
    }
    return v.a;
}

} // namespace vbs
