/*
 * Lets scripts reach Qt objects. A QtObject holds a guarded pointer to its target and resolves
 * each script access by lower-case name: first through the object's own dynamic members, then
 * through a per-class table of public methods and properties built from the meta-object. Arguments
 * go to Qt as QVariants through toVariant and convertForParameter. Results and by-reference
 * arguments come back through fromVariant, which wraps any QObject pointer in a new QtObject.
 * Members declared by Qt's own library classes stay out of the table, and each call into a target
 * is bracketed by a HostCall and its finish().
 */
#include "platform/vbscript/QtBridge.h"

#include "platform/vbscript/Coerce.h"
#include "platform/vbscript/HostCall.h"
#include "platform/vbscript/Runtime.h"
#include "platform/vbscript/ScriptBridge.h"
#include "platform/vbscript/ScriptError.h"

#include <QDateTime>
#include <QHash>
#include <QMetaMethod>
#include <QMetaProperty>

#include <dlfcn.h>

namespace vbs {

namespace {

// A script object other than a host object, carried through a QVariant.
struct ScriptObjectHandle {
    // The script value itself, so a round trip through Qt hands back the same script object.
    Value value;
};

} // namespace
} // namespace vbs

Q_DECLARE_METATYPE(vbs::ScriptObjectHandle)

namespace vbs {

namespace {

struct MemberEntry {
    // Overloads of one name, as method indices in the meta-object's order; callMethod tries them
    // in this order.
    std::vector<int> methods;
    // -1 when no property has the name; one name may have both a property and methods.
    int property = -1;
};

struct MemberTable {
    QHash<QString, MemberEntry> members;
    // Lower-case name from the class's DefaultMember class info, used when a script calls the
    // object itself; empty when the class gives none.
    QString defaultMember;
    // First index that elements() passes to item, from the ScriptIndexBase class info; 0 when the
    // class gives none.
    int indexBase = 0;
};

// Whether a class comes from the Qt libraries (QWidget, QsciScintilla, ...)
// rather than from the suite: their members stay hidden from scripts, so a
// host widget's global members are only the ones its own class declares.
bool isLibraryClass(const QMetaObject *mo)
{
    Dl_info info;
    // When dladdr cannot name the file that holds the meta-object, the class counts as the suite's
    // own.
    if (!dladdr(mo, &info) || !info.dli_fname)
        return false;
    const QByteArray file(info.dli_fname);
    return file.contains("libQt") || file.contains("qscintilla");
}

// The members of a class by lower-case name; built once per class and thread.
const MemberTable &membersOf(const QMetaObject *mo)
{
    // One cache per thread, so no lock is needed; a class's table is built on its first lookup and
    // returned from then on.
    thread_local QHash<const QMetaObject *, MemberTable> cache;
    auto it = cache.find(mo);
    if (it != cache.end())
        return *it;
    MemberTable table;
    // With no library class in the chain, the members QObject itself declares are still skipped.
    int firstMethod = QObject::staticMetaObject.methodCount();
    int firstProperty = QObject::staticMetaObject.propertyCount();
    // Walking up from the class itself, the first library class sets where exposed members start,
    // since inherited members come first in the meta-object's numbering. A class that is itself a
    // library class exposes nothing.
    for (const QMetaObject *m = mo; m; m = m->superClass()) {
        if (isLibraryClass(m)) {
            firstMethod = m->methodCount();
            firstProperty = m->propertyCount();
            break;
        }
    }
    for (int i = firstMethod; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.access() != QMetaMethod::Public || m.methodType() == QMetaMethod::Signal
            || m.methodType() == QMetaMethod::Constructor)
            continue;
        // Names are lower-cased, so overloads and differently-cased spellings land in one entry.
        table.members[QString::fromLatin1(m.name()).toLower()].methods.push_back(i);
    }
    for (int i = firstProperty; i < mo->propertyCount(); ++i)
        table.members[QString::fromLatin1(mo->property(i).name()).toLower()].property = i;
    const int def = mo->indexOfClassInfo("DefaultMember");
    if (def >= 0)
        table.defaultMember = QString::fromLatin1(mo->classInfo(def).value()).toLower();
    const int base = mo->indexOfClassInfo("ScriptIndexBase");
    // toInt gives 0 for text that is not a number.
    if (base >= 0)
        table.indexBase = QByteArray(mo->classInfo(base).value()).toInt();
    return *cache.insert(mo, std::move(table));
}

QObject *liveTarget(const QPointer<QObject> &target)
{
    // A destroyed target reads null through the QPointer and raises ObjectRequired.
    QObject *obj = target.data();
    if (!obj)
        raise(Err::ObjectRequired, QStringLiteral("Object required: the object is no longer available"));
    return obj;
}

bool isPresent(const Arg &a)
{
    // An argument the script left out reads as Missing once dereferenced.
    return a.v->deref().type != T::Missing;
}

// Converts a script value to a parameter of the given type; false when it cannot.
bool convertForParameter(const Value &v, QMetaType type, QVariant &out)
{
    out = toVariant(v);
    // A QVariant parameter takes the raw conversion unchanged, null and missing markers included.
    if (type.id() == QMetaType::QVariant)
        return true;
    // An object parameter accepts a QObject pointer, or an Empty value as a null pointer. Anything
    // else fails, as does an object that does not inherit the parameter's class.
    if (type.flags() & QMetaType::PointerToQObject) {
        QObject *obj = nullptr;
        if (out.metaType().flags() & QMetaType::PointerToQObject)
            obj = *static_cast<QObject *const *>(out.constData());
        else if (out.isValid())
            return false;
        if (obj && type.metaObject() && !obj->metaObject()->inherits(type.metaObject()))
            return false;
        // Rebuilt under the parameter's own pointer type, so its data can go straight into the
        // call's argument array.
        out = QVariant(type, &obj);
        return true;
    }
    // Null raises InvalidNull; Empty or Missing gives the type's default value, for example 0 for
    // an int.
    if (!out.isValid() || ScriptBridge::isNull(out) || ScriptBridge::isMissing(out)) {
        if (ScriptBridge::isNull(out))
            raise(Err::InvalidNull);
        out = QVariant(type);
        return true;
    }
    // The four common types use the script's own coercions instead of QVariant's conversion.
    if (type.id() == QMetaType::QString) {
        out = toStr(v);
        return true;
    }
    if (type.id() == QMetaType::Int) {
        out = int(toLong(v));
        return true;
    }
    if (type.id() == QMetaType::Bool) {
        out = toBool(v);
        return true;
    }
    if (type.id() == QMetaType::Double) {
        out = toDouble(v);
        return true;
    }
    // Any other type relies on QVariant::convert, and fails where Qt knows no conversion.
    return out.convert(type);
}

// A parameter's type; parameters taken by non-const reference are registered
// under their written name ("QVariant&"), so those are looked up without the '&'.
QMetaType parameterType(const QMetaMethod &m, int p)
{
    QMetaType type = m.parameterMetaType(p);
    if (type.isValid() && type.id() != QMetaType::UnknownType)
        return type;
    QByteArray name = m.parameterTypes().at(p);
    if (name.startsWith("const "))
        name = name.mid(6);
    while (name.endsWith('&'))
        name.chop(1);
    return QMetaType::fromName(name);
}

} // namespace

Value wrapQObject(QObject *object)
{
    // A null pointer becomes Nothing. Each non-null call makes a new QtObject, so one Qt object
    // can have several wrappers.
    if (!object)
        return Value::nothing();
    return Value::object(new QtObject(object));
}

QVariant toVariant(const Value &value)
{
    // References are followed first, so a by-reference variable converts as the value it holds.
    const Value &v = value.deref();
    switch (v.type) {
    case T::Empty: return QVariant();
    case T::Null: return ScriptBridge::null();
    case T::Missing: return ScriptBridge::missing();
    case T::Boolean: return QVariant(v.i != 0);
    // Every integer kind travels as int; Single and Currency widen to double.
    case T::Byte:
    case T::Integer:
    case T::Long: return QVariant(int(v.i));
    case T::Single:
    case T::Double:
    case T::Currency: return QVariant(v.d);
    case T::Date: return QVariant(toDateTime(v.d));
    case T::String: return QVariant(v.string());
    case T::Object:
        // Nothing crosses as a null QObject pointer, a wrapped Qt object as its target, and any
        // other script object inside a ScriptObjectHandle.
        if (!v.o)
            return QVariant::fromValue<QObject *>(nullptr);
        if (auto *q = dynamic_cast<QtObject *>(v.o))
            return QVariant::fromValue<QObject *>(q->target());
        return QVariant::fromValue(ScriptObjectHandle{v});
    case T::Array: {
        // Elements convert one by one, in the order the array's items hold them, into one list.
        QVariantList list;
        for (const Value &item : v.a->items)
            list.push_back(toVariant(item));
        return list;
    }
    case T::Ref: return QVariant();
    }
    return QVariant();
}

Value fromVariant(const QVariant &v)
{
    if (!v.isValid())
        return Value();
    const QMetaType type = v.metaType();
    // Any QObject pointer comes back wrapped, and a null one as Nothing.
    if (type.flags() & QMetaType::PointerToQObject)
        return wrapQObject(*static_cast<QObject *const *>(v.constData()));
    // Both the bridge's null marker and a nullptr_t value read as Null.
    if (type == QMetaType::fromType<ScriptBridge::NullValue>() || type.id() == QMetaType::Nullptr)
        return Value::null();
    if (type == QMetaType::fromType<ScriptBridge::MissingArgument>())
        return Value::missing();
    if (type == QMetaType::fromType<ScriptObjectHandle>())
        return v.value<ScriptObjectHandle>().value;
    switch (type.id()) {
    case QMetaType::Bool: return Value::boolean(v.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort: return Value::longValue(v.toInt());
    case QMetaType::UChar: return Value::byte(v.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    // fromInt64 only picks the kind: when it would give a Double the value is read as double,
    // otherwise it is cut to int32 as a Long.
    case QMetaType::ULongLong: return Value::fromInt64(v.toLongLong()).type == T::Double
                                          ? Value::dbl(v.toDouble()) : Value::longValue(int32_t(v.toLongLong()));
    case QMetaType::Float: return Value::single(v.toDouble());
    case QMetaType::Double: return Value::dbl(v.toDouble());
    case QMetaType::QString: return Value::str(v.toString());
    case QMetaType::QByteArray: return Value::str(QString::fromUtf8(v.toByteArray()));
    case QMetaType::QChar: return Value::str(QString(v.toChar()));
    case QMetaType::QDateTime: return Value::date(fromDateTime(v.toDateTime()));
    // A date alone is taken at midnight.
    case QMetaType::QDate: return Value::date(fromDateTime(QDateTime(v.toDate(), QTime(0, 0))));
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        const QVariantList list = v.toList();
        // The upper bound is size - 1, so an empty list gives an array with bound -1.
        ArrayRep *rep = newArray({int(list.size()) - 1});
        for (int k = 0; k < list.size(); ++k)
            rep->items[size_t(k)] = fromVariant(list[k]);
        return Value::array(rep);
    }
    default:
        // Other types come back as strings when Qt can convert them; otherwise error 458 is
        // raised.
        if (v.canConvert<QString>())
            return Value::str(v.toString());
        raise(458);
    }
}

QString QtObject::typeName() const
{
    QObject *obj = m_target.data();
    // A destroyed target still answers with the name "Object".
    return obj ? QString::fromLatin1(obj->metaObject()->className()) : QStringLiteral("Object");
}

bool QtObject::hasMember(const QString &lowerName) const
{
    QObject *obj = m_target.data();
    if (!obj)
        return false;
    // A dynamic object's own script members are checked before the class table.
    if (auto *dyn = dynamic_cast<ScriptBridge::DynamicObject *>(obj); dyn && dyn->hasScriptMember(lowerName))
        return true;
    return membersOf(obj->metaObject()).members.contains(lowerName);
}

Value QtObject::invokeDynamic(QObject *obj, const QString &name, Arg *args, int argc, Access access,
                              const Value *assigned, bool &handled)
{
    auto *dyn = dynamic_cast<ScriptBridge::DynamicObject *>(obj);
    // Only names the dynamic object claims are taken here; handled tells invoke whether to fall
    // back to the meta-object.
    handled = dyn && dyn->hasScriptMember(name);
    if (!handled)
        return Value();
    QVariantList list;
    for (int k = 0; k < argc; ++k)
        list.push_back(toVariant(*args[k].v));
    // Let maps to Put and Set to PutRef; any other access is a call.
    const ScriptBridge::Access how = access == Access::Get ? ScriptBridge::Access::Get
                                   : access == Access::Let ? ScriptBridge::Access::Put
                                   : access == Access::Set ? ScriptBridge::Access::PutRef
                                                           : ScriptBridge::Access::Call;
    QVariant result;
    HostCall call;
    const bool found = dyn->invokeScriptMember(name, list, how, assigned ? toVariant(*assigned) : QVariant(), result);
    call.finish();
    // A claimed member that the call then does not find raises NoSuchMember.
    if (!found)
        raise(Err::NoSuchMember);
    // The list is read back after the call, so values the member left in it reach the script's
    // by-reference variables.
    for (int k = 0; k < argc && k < list.size(); ++k)
        if (args[k].byRef)
            *args[k].v = fromVariant(list[k]);
    return fromVariant(result);
}

Value QtObject::callMethod(QObject *obj, const QString &name, const std::vector<int> &methods, Arg *args, int argc)
{
    (void)name;
    const QMetaObject *mo = obj->metaObject();
    // Trailing left-out arguments count as not given.
    int given = argc;
    while (given > 0 && !isPresent(args[given - 1]))
        --given;
    QMetaMethod chosen;
    // First pass: the first overload whose parameter count equals the number of arguments given.
    for (int index : methods) {
        const QMetaMethod m = mo->method(index);
        if (m.parameterCount() == given) {
            chosen = m;
            break;
        }
    }
    if (!chosen.isValid()) {
        // A longer form whose extra parameters take QVariant receives them as missing.
        for (int index : methods) {
            const QMetaMethod m = mo->method(index);
            if (m.parameterCount() < given)
                continue;
            bool fits = true;
            for (int p = given; p < m.parameterCount(); ++p)
                fits = fits && parameterType(m, p).id() == QMetaType::QVariant;
            // The shortest fitting form wins. With one argument given, f(int, QVariant) is chosen
            // over f(int, QVariant, QVariant).
            if (fits && (!chosen.isValid() || m.parameterCount() < chosen.parameterCount()))
                chosen = m;
        }
    }
    if (!chosen.isValid())
        raise(Err::WrongArguments);
    const int n = chosen.parameterCount();
    // storage owns each converted value. argv[0] is the return slot and argv[p + 1] points at
    // parameter p, the layout QMetaObject::metacall reads.
    std::vector<QVariant> storage(static_cast<size_t>(n));
    std::vector<void *> argv(static_cast<size_t>(n) + 1, nullptr);
    for (int p = 0; p < n; ++p) {
        // Parameters past the arguments passed go in as Missing, as do gaps the script left.
        const Value arg = p < argc ? args[p].v->deref() : Value::missing();
        const QMetaType type = parameterType(chosen, p);
        QVariant &slot = storage[size_t(p)];
        if (!convertForParameter(arg, type, slot))
            raise(Err::TypeMismatch);
        // A QVariant parameter is the storage itself; any other type lives inside it.
        argv[size_t(p) + 1] = type.id() == QMetaType::QVariant ? static_cast<void *>(&slot) : slot.data();
    }
    QVariant result;
    const QMetaType returnType = chosen.returnMetaType();
    // A void return leaves argv[0] null. A QVariant return is written into result itself; any
    // other type goes into a default-constructed value of the return type.
    if (returnType.id() == QMetaType::QVariant) {
        argv[0] = &result;
    } else if (returnType.isValid() && returnType.id() != QMetaType::Void) {
        result = QVariant(returnType);
        argv[0] = result.data();
    }
    HostCall call;
    QMetaObject::metacall(obj, QMetaObject::InvokeMetaMethod, chosen.methodIndex(), argv.data());
    call.finish();
    // Parameters declared by reference hand their new value back to the caller's variable.
    for (int p = 0; p < n && p < argc; ++p) {
        // Only a non-const reference parameter can have changed, and only a by-reference argument
        // has a variable to take the new value.
        if (args[p].byRef && chosen.parameterTypes().at(p).endsWith('&')
            && !chosen.parameterTypes().at(p).startsWith("const "))
            *args[p].v = fromVariant(storage[size_t(p)]);
    }
    return fromVariant(result);
}

Value QtObject::invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *assigned)
{
    QObject *obj = liveTarget(m_target);
    const MemberTable &table = membersOf(obj->metaObject());
    // An empty name means the object itself is called, which is its default member.
    const QString &name = lowerName.isEmpty() ? table.defaultMember : lowerName;
    bool handled = false;
    // Dynamic members come first and may answer even for the default member.
    Value dynamicResult = invokeDynamic(obj, name, args, argc, access, assigned, handled);
    if (handled)
        return dynamicResult;
    // No default member declared and no dynamic one answered: there is nothing to call.
    if (name.isEmpty())
        raise(Err::NoSuchMember);
    auto it = table.members.constFind(name);
    if (it == table.members.constEnd())
        raise(Err::NoSuchMember);
    const MemberEntry &entry = *it;
    if (access == Access::Let || access == Access::Set) {
        // Assignment needs a property that takes no indices, and the property must be writable.
        if (entry.property < 0 || argc > 0)
            raise(Err::NoSuchMember);
        const QMetaProperty prop = obj->metaObject()->property(entry.property);
        if (!prop.isWritable())
            raise(Err::NoSuchMember);
        QVariant v;
        if (!convertForParameter(*assigned, prop.metaType(), v))
            raise(Err::TypeMismatch);
        HostCall call;
        prop.write(obj, v);
        call.finish();
        return Value();
    }
    // The property is read when no arguments are given, or when the name has no methods. With
    // arguments and methods both present, the method is called.
    if (entry.property >= 0 && (argc == 0 || entry.methods.empty())) {
        HostCall call;
        const QVariant v = obj->metaObject()->property(entry.property).read(obj);
        call.finish();
        Value value = fromVariant(v);
        if (argc == 0)
            return value;
        // Arguments after a property index into its value. For an array they pick the element, so
        // a list property read as items(2) gives one entry. For an object they go to its default
        // member.
        if (value.type == T::Array) {
            std::vector<Value> subs;
            for (int k = 0; k < argc; ++k)
                subs.push_back(args[k].v->deref());
            return arrayElement(value, subs.data(), argc);
        }
        if (value.type == T::Object && value.o)
            return value.o->invoke(QString(), args, argc, Access::Get, nullptr);
        // A property holding a scalar cannot take arguments.
        raise(Err::WrongArguments);
    }
    return callMethod(obj, name, entry.methods, args, argc);
}

bool QtObject::elements(std::vector<Value> &out)
{
    QObject *obj = liveTarget(m_target);
    // A dynamic object may list its elements itself; when scriptElements returns false, the count
    // and item members are tried.
    if (auto *dyn = dynamic_cast<ScriptBridge::DynamicObject *>(obj)) {
        QVariantList list;
        if (dyn->scriptElements(list)) {
            for (const QVariant &v : list)
                out.push_back(fromVariant(v));
            return true;
        }
    }
    const MemberTable &table = membersOf(obj->metaObject());
    // Without both count and item members the object cannot be enumerated.
    if (!table.members.contains(QStringLiteral("count")) || !table.members.contains(QStringLiteral("item")))
        return false;
    // Both are reached through invoke, so dynamic members of those names answer as well.
    const int count = toLong(invoke(QStringLiteral("count"), nullptr, 0, Access::Get, nullptr));
    for (int k = 0; k < count; ++k) {
        // Indices start at the class's base. With ScriptIndexBase 1 and a count of 3, item is
        // asked for 1, 2 and 3.
        Value index = Value::longValue(table.indexBase + k);
        Arg arg{&index, false};
        out.push_back(invoke(QStringLiteral("item"), &arg, 1, Access::Get, nullptr));
    }
    return true;
}

} // namespace vbs
