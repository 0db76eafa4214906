#pragma once

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace vbs {

// The subtypes a script value can hold. `Ref` is the engine's own: a slot
// that stands for a variable passed by reference.
enum class T : uint8_t {
    Empty,
    Null,
    Boolean,
    Byte,
    Integer,
    Long,
    Single,
    Double,
    Currency,
    Date,
    String,
    Object,
    Array,
    Missing,
    Ref
};

class Object;
struct ArrayRep;
class Value;

// The longest string a script may build: 64 Mi characters (128 MiB); longer
// is error 14 "Out of string space".
constexpr qsizetype kMaxStringLength = qsizetype(1) << 26;
// The most elements an array (or a collection a built-in returns) may hold:
// 16 Mi (256 MiB of values); more is error 7 "Out of memory".
constexpr qsizetype kMaxArrayElements = qsizetype(1) << 24;

// A string shared between values; the count is not atomic, runs stay on one thread.
struct StrRep {
    int refs = 1;
    QString s;
    explicit StrRep(QString text) : s(std::move(text)) {}
};

enum class Access { Get, Let, Set, Call };

// One argument of a call: the caller's variable when passed by reference,
// else a temporary that the callee may change freely.
struct Arg {
    Value *v;
    bool byRef;
};

// The base of every object a script can hold: class instances, host objects,
// the runtime's own objects. Counted so Class_Terminate runs on the last release.
class Object
{
public:
    virtual ~Object() = default;
    void addRef() { ++m_refs; }
    void release()
    {
        if (--m_refs == 0)
            releaseLast(this);
    }
    int refCount() const { return m_refs; }

    virtual QString typeName() const = 0;
    // Gets, assigns (Let/Set, `assigned` is the new value) or calls the member
    // `lowerName` (already in lower case; empty for the default member).
    // Raises a ScriptError on failure; the default raises 438.
    virtual Value invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *assigned);
    // The values For Each walks; false when the object is no collection.
    virtual bool elements(std::vector<Value> &out);
    // Whether the object has a member of that (lower-case) name; named objects
    // whose members are global answer it.
    virtual bool hasMember(const QString &lowerName) const;
    // What `Is` compares: two wrappers of one host object are the same object.
    virtual const void *identity() const { return this; }

protected:
    // Deletes the object; instances of script classes first run Class_Terminate.
    virtual void lastReleased() { delete this; }
    // Runs lastReleased() one object at a time: releases that a release sets
    // off wait in a queue, so a long chain of objects never deepens the stack.
    static void releaseLast(Object *object);
    int m_refs = 0;
};

class Value
{
public:
    T type = T::Empty;
    union {
        int32_t i;
        double d;
        StrRep *s;
        Object *o;
        ArrayRep *a;
        Value *r;
        uint64_t bits;
    };

    Value() : bits(0) {}
    ~Value()
    {
        if (type >= T::String)
            dropSlow();
    }
    Value(const Value &other) : type(other.type), bits(other.bits)
    {
        if (type >= T::String)
            addRefSlow();
    }
    Value(Value &&other) noexcept : type(other.type), bits(other.bits) { other.type = T::Empty; }
    Value &operator=(const Value &other)
    {
        if (this != &other) {
            Value copy(other);
            swap(copy);
        }
        return *this;
    }
    Value &operator=(Value &&other) noexcept
    {
        if (this != &other) {
            if (type >= T::String)
                dropSlow();
            type = other.type;
            bits = other.bits;
            other.type = T::Empty;
        }
        return *this;
    }
    void swap(Value &other) noexcept
    {
        std::swap(type, other.type);
        std::swap(bits, other.bits);
    }

    static Value null()
    {
        Value v;
        v.type = T::Null;
        return v;
    }
    static Value missing()
    {
        Value v;
        v.type = T::Missing;
        return v;
    }
    static Value boolean(bool b)
    {
        Value v;
        v.type = T::Boolean;
        v.i = b ? -1 : 0;
        return v;
    }
    static Value integer(int n)
    {
        Value v;
        v.type = T::Integer;
        v.i = n;
        return v;
    }
    static Value byte(int n)
    {
        Value v;
        v.type = T::Byte;
        v.i = n;
        return v;
    }
    static Value longValue(int32_t n)
    {
        Value v;
        v.type = T::Long;
        v.i = n;
        return v;
    }
    static Value dbl(double x)
    {
        Value v;
        v.type = T::Double;
        v.d = x;
        return v;
    }
    static Value single(double x)
    {
        Value v;
        v.type = T::Single;
        v.d = double(float(x));
        return v;
    }
    static Value currency(double x);
    static Value date(double x)
    {
        Value v;
        v.type = T::Date;
        v.d = x;
        return v;
    }
    static Value str(QString text)
    {
        if (text.size() >= kLargeString)
            noteLargeString();
        Value v;
        v.type = T::String;
        v.s = new StrRep(std::move(text));
        return v;
    }
    static Value object(Object *obj)
    {
        Value v;
        v.type = T::Object;
        v.o = obj;
        if (obj)
            obj->addRef();
        return v;
    }
    static Value nothing() { return object(nullptr); }
    static Value array(ArrayRep *rep); // takes one reference
    static Value ref(Value *target)
    {
        Value v;
        v.type = T::Ref;
        v.r = target;
        return v;
    }
    // The smallest of Integer, Long and Double that holds the number.
    static Value fromNumber(double x);
    // A string this long is measured against the run's memory budget.
    static constexpr qsizetype kLargeString = qsizetype(1) << 20;
    static void noteLargeString();
    static Value fromInt64(int64_t n);

    bool isNumericType() const { return type >= T::Boolean && type <= T::Date; }
    bool isObject() const { return type == T::Object; }
    bool isNothing() const { return type == T::Object && o == nullptr; }
    // The variable a Ref stands for, or the value itself.
    Value &deref() { return type == T::Ref ? *r : *this; }
    const Value &deref() const { return type == T::Ref ? *r : *this; }

    const QString &string() const { return s->s; }
    // A string that this value alone holds, ready for in-place edits.
    QString *uniqueString();

private:
    void dropSlow();
    void addRefSlow();
};

// Storage of an array: column-major like the platform's safe arrays, so
// ReDim Preserve of the last dimension keeps every element in place.
struct ArrayRep {
    int refs = 1;
    bool fixedSize = false;
    std::vector<int> bounds; // upper bound of each dimension (lower bound is 0)
    std::vector<Value> items;

    int dims() const { return int(bounds.size()); }
    // The flat index of the given subscripts; -1 when one is out of range.
    long offset(const int *subscripts, int count) const;
};

ArrayRep *newArray(std::vector<int> upperBounds);
void deleteArray(ArrayRep *rep);
// A copy of the variable's array that the variable alone holds.
ArrayRep *uniqueArray(Value &v);

} // namespace vbs
