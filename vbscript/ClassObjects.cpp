/*
 * Implements the runtime objects for classes a script declares and for Err, plus the Let/Set store
 * rule they share. A ClassInstance keeps one Value per declared field and resolves each member
 * access through its ClassInfo. Fields are read or written directly, with any arguments used as
 * array subscripts, while properties and methods go to Runtime::callProc with the instance as Me.
 * Both objects reach the Runtime through a shared anchor pointer and raise an error when it holds
 * null. initialize must follow construction so that array fields get their bounds and
 * Class_Initialize runs; ErrObject maps its members onto the runtime's ErrState, and Raise throws
 * a ScriptError.
 */
#include "vbscript/ClassObjects.h"

#include "vbscript/Coerce.h"
#include "vbscript/Runtime.h"

namespace vbs {

// Writes through a Ref to the variable it points at. Set accepts any Value of object type, Nothing
// included, since only the type is checked. Let reduces an object to its default value through
// scalar, so "x = obj" stores what obj's default member returns rather than the object.
void storeValue(Value &slot, Value value, bool isSet)
{
    Value &target = slot.deref();
    if (isSet) {
        if (value.type != T::Object)
            raise(Err::ObjectRequired);
        target = std::move(value);
        return;
    }
    if (value.type == T::Object)
        value = scalar(value);
    target = std::move(value);
}

// Every field starts as a default Value; initialize replaces the array fields afterwards.
ClassInstance::ClassInstance(Runtime &rt, ClassInfo *cls)
    : m_anchor(rt.anchor), m_class(cls), m_fields(cls->fieldNames.size())
{
}

QString ClassInstance::typeName() const
{
    return m_class->name;
}

Runtime &ClassInstance::runtime() const
{
    // A null anchor means the runtime has gone, so the call raises rather than dereferencing it.
    Runtime *rt = *m_anchor;
    if (!rt)
        raise(462);
    return *rt;
}

bool ClassInstance::hasMember(const QString &lowerName) const
{
    return m_class->members.contains(lowerName);
}

void ClassInstance::initialize()
{
    Runtime &rt = runtime();
    // Bound expressions are evaluated in the runtime when the instance is created, so each
    // instance sizes its arrays from current values. A field declared with no bounds gets an array
    // whose fixedSize is false.
    for (auto &[field, boundExprs] : m_class->fieldArrays) {
        std::vector<int> bounds;
        for (auto &e : boundExprs)
            bounds.push_back(toLong(e->eval(rt)));
        ArrayRep *rep = newArray(std::move(bounds));
        rep->fixedSize = !boundExprs.empty();
        m_fields[size_t(field)] = Value::array(rep);
    }
    // Class_Initialize runs only after the array fields exist, so its code can index them.
    if (m_class->initialize)
        rt.callProc(m_class->initialize, nullptr, 0, this);
}

void ClassInstance::lastReleased()
{
    Runtime *rt = *m_anchor;
    // Terminate runs only while the runtime is still reachable. m_refs is set to 1 so that
    // references taken during Class_Terminate count up from there. If the code stored Me
    // somewhere, the count is still above zero after the decrement and the object lives on instead
    // of being deleted.
    if (rt && m_class->terminate) {
        m_refs = 1;
        try {
            rt->callProc(m_class->terminate, nullptr, 0, this);
        } catch (...) {
            // An error in Class_Terminate is dropped: the object is going anyway.
        }
        if (--m_refs > 0)
            return;
    }
    delete this;
}

Value ClassInstance::invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *assigned)
{
    Runtime &rt = runtime();
    // An empty name is a default-member access, as in obj(1) or obj = v; a class with no default
    // member raises NoSuchMember.
    const QString &name = lowerName.isEmpty() ? m_class->defaultMember : lowerName;
    if (name.isEmpty())
        raise(Err::NoSuchMember);
    auto it = m_class->members.constFind(name);
    if (it == m_class->members.constEnd())
        raise(Err::NoSuchMember);
    const ClassMember &member = *it;
    // Private members answer only to the instance's own code.
    if (!member.isPublic && rt.frame->me != this)
        raise(Err::NoSuchMember);
    // For a field member, the arguments are subscripts and are taken by value.
    if (member.field >= 0) {
        Value &f = m_fields[size_t(member.field)];
        std::vector<Value> subs;
        for (int k = 0; k < argc; ++k)
            subs.push_back(args[k].v->deref());
        // Assigning with subscripts works only when the field holds an array; subscripts on any
        // other field raise TypeMismatch.
        if (access == Access::Let || access == Access::Set) {
            if (argc == 0) {
                storeValue(f, *assigned, access == Access::Set);
            } else if (f.type == T::Array) {
                storeValue(arrayElement(f, subs.data(), argc), *assigned, access == Access::Set);
            } else {
                raise(Err::TypeMismatch);
            }
            return Value();
        }
        if (argc == 0)
            return f;
        if (f.type == T::Array)
            return arrayElement(f, subs.data(), argc);
        // A field holding an object passes the arguments on to that object's default member. For
        // example, f(2) where f holds a Dictionary reads its Item(2).
        if (f.type == T::Object && f.o)
            return f.o->invoke(QString(), args, argc, Access::Get, nullptr);
        raise(Err::TypeMismatch);
    }
    if (access == Access::Let || access == Access::Set) {
        // A Let with no Property Let falls back to Property Set when the value being assigned is
        // an object.
        ProcInfo *proc = access == Access::Set ? member.set : member.let;
        if (!proc && access == Access::Let && member.set && assigned->type == T::Object)
            proc = member.set;
        if (!proc)
            raise(Err::WrongArguments);
        // The assigned value goes last, after the index arguments: p(1, 2) = v calls the procedure
        // with (1, 2, v). The Arg points at a local copy, not at *assigned.
        std::vector<Arg> all(args, args + argc);
        Value copy = *assigned;
        all.push_back({&copy, false});
        rt.callProc(proc, all.data(), int(all.size()), this);
        return Value();
    }
    if (!member.get)
        raise(Err::WrongArguments);
    if (int(member.get->params.size()) == 0 && argc > 0) {
        // A property without parameters, indexed: p(1) on an array it returns.
        Value whole = rt.callProc(member.get, nullptr, 0, this);
        if (whole.type == T::Array) {
            std::vector<Value> subs;
            for (int k = 0; k < argc; ++k)
                subs.push_back(args[k].v->deref());
            return arrayElement(whole, subs.data(), argc);
        }
        if (whole.type == T::Object && whole.o)
            return whole.o->invoke(QString(), args, argc, Access::Get, nullptr);
    }
    return rt.callProc(member.get, args, argc, this);
}

bool ErrObject::hasMember(const QString &lowerName) const
{
    static const QStringList names = {
        QStringLiteral("number"), QStringLiteral("description"), QStringLiteral("source"),     QStringLiteral("clear"),
        QStringLiteral("raise"),  QStringLiteral("helpfile"),    QStringLiteral("helpcontext")};
    return names.contains(lowerName);
}

Value ErrObject::invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *assigned)
{
    Runtime *rt = *m_anchor;
    if (!rt)
        raise(462);
    ErrState &err = rt->err;
    // An empty name reads or writes Number, so plain Err stands for Err.Number.
    const QString name = lowerName.isEmpty() ? QStringLiteral("number") : lowerName;
    const bool put = access == Access::Let;
    if (name == QLatin1String("number")) {
        if (put) {
            err.number = toLong(*assigned);
            return Value();
        }
        return Value::longValue(err.number);
    }
    if (name == QLatin1String("description")) {
        if (put) {
            err.description = toStr(*assigned);
            return Value();
        }
        return Value::str(err.description);
    }
    if (name == QLatin1String("source")) {
        if (put) {
            err.source = toStr(*assigned);
            return Value();
        }
        return Value::str(err.source);
    }
    // HelpFile and HelpContext always read as empty text and 0.
    if (name == QLatin1String("helpfile"))
        return Value::str(QString());
    if (name == QLatin1String("helpcontext"))
        return Value::longValue(0);
    if (name == QLatin1String("clear")) {
        err.clear();
        return Value();
    }
    if (name == QLatin1String("raise")) {
        if (argc < 1)
            raise(Err::ArgumentNotOptional);
        // An argument counts as given only if it exists and is not Missing, so Err.Raise 5, ,
        // "msg" still gets the default source.
        const auto present = [&](int k) { return k < argc && args[k].v->deref().type != T::Missing; };
        ScriptError e;
        e.number = toLong(*args[0].v);
        if (e.number == 0)
            raise(Err::InvalidCall);
        // If errorText knows the number, the defaults are the runtime source and that text;
        // otherwise they are "VBScript" and "Unknown runtime error". The error is thrown directly
        // so the fields stay exactly as built here.
        const QString known = errorText(e.number);
        e.source = present(1) ? toStr(*args[1].v)
                              : (known.isEmpty() ? QStringLiteral("VBScript") : QString::fromLatin1(kRuntimeSource));
        e.description = present(2) ? toStr(*args[2].v)
                                   : (known.isEmpty() ? QStringLiteral("Unknown runtime error") : known);
        throw e;
    }
    raise(Err::NoSuchMember);
}

} // namespace vbs
