#pragma once

#include "vbscript/Coerce.h"
#include "vbscript/RunClock.h"
#include "vbscript/Runtime.h"
#include "vbscript/ScriptError.h"

namespace vbs {

// Helpers shared by the built-in function tables.
inline bool given(const Value *argv, int argc, int k)
{
    return k < argc && argv[k].type != T::Missing;
}

inline bool isNull(const Value &v)
{
    return v.type == T::Null;
}

// A whole-number argument: rounded half to even, 13 for text that is no number.
inline int intArg(const Value &v)
{
    if (v.type == T::Null)
        raise(Err::InvalidNull);
    return toLong(v);
}

// The compare-mode argument: 0 binary, 1 text.
inline bool textMode(const Value *argv, int argc, int k)
{
    if (!given(argv, argc, k))
        return false;
    const int mode = intArg(argv[k]);
    if (mode < 0 || mode > 2)
        raise(Err::InvalidCall);
    return mode != 0;
}

// Watches a result that a built-in builds piece by piece: a string past the
// string limit is error 14, a list past the array limit error 7, and the
// run's time-out and memory budget are read every so often.
class ResultGuard
{
public:
    // Before a string result grows to `length` characters.
    void growString(qsizetype length)
    {
        if (length > kMaxStringLength)
            raise(14);
        step();
    }
    // Before a list result grows to `count` elements.
    void growList(qsizetype count)
    {
        if (count > kMaxArrayElements)
            raise(7);
        step();
    }
    void step()
    {
        if (++m_steps >= kStepsBetweenChecks) {
            m_steps = 0;
            RunClock::checkLimits();
        }
    }

private:
    static constexpr int kStepsBetweenChecks = 1024;
    int m_steps = 0;
};

// Builds a one-dimensional array of the given values.
inline Value makeArray(std::vector<Value> values)
{
    ArrayRep *rep = newArray({int(values.size()) - 1});
    rep->items = std::move(values);
    if (rep->items.empty())
        rep->bounds = {-1};
    return Value::array(rep);
}

#define VBS_BUILTIN(fnName) Value fnName(Runtime &rt, Value *argv, int argc)
#define VBS_UNUSED                                                                                                     \
    (void)rt;                                                                                                          \
    (void)argv;                                                                                                        \
    (void)argc

} // namespace vbs
