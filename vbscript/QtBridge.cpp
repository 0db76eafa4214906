/*
 * Lets a script use QObjects. wrapQObject puts an object in a QtObject, which holds it through a
 * QPointer, so a destroyed target is caught when the script next uses it. A script call reaches
 * invoke. invoke first offers the name to a target that implements ScriptBridge::DynamicObject.
 * Otherwise it looks the name up in the member table of the target's own classes, then writes a
 * property, reads one, or picks and calls a method. toVariant and fromVariant carry values each
 * way, and script objects that are not host objects travel inside a ScriptObjectHandle and come
 * back as the same Value.
 */
#include "vbscript/QtBridge.h"

#include "platform/NamedMembers.h"
#include "vbscript/Coerce.h"
#include "vbscript/HostCall.h"
#include "vbscript/Runtime.h"
#include "vbscript/ScriptBridge.h"
#include "vbscript/ScriptError.h"

#include <QDateTime>
#include <QMetaMethod>
#include <QMetaProperty>

namespace vbs {

namespace {

// A script object other than a host object, carried through a QVariant.
struct ScriptObjectHandle {
    // The script Value kept whole, so fromVariant can hand back exactly what went out.
    Value value;
};

} // namespace
} // namespace vbs

// Declared at global scope, outside namespace vbs, as this macro requires, so a QVariant can hold
// the handle.
Q_DECLARE_METATYPE(vbs::ScriptObjectHandle)

namespace vbs {

namespace {

// What a script sees of a class: the members its own classes declare.
const NamedMembers::ClassMembers &membersOf(const QMetaObject *mo)
{
    return NamedMembers::membersOf(mo, NamedMembers::Scope::OwnClasses);
}

// A QPointer turns null once its object is destroyed, so this raises ObjectRequired instead of
// handing out a dangling pointer.
QObject *liveTarget(const QPointer<QObject> &target)
{
    QObject *obj = target.data();
    if (!obj)
        raise(Err::ObjectRequired, QStringLiteral("Object required: the object is no longer available"));
    return obj;
}

bool isPresent(const Arg &a)
{
    // deref follows a by-reference argument to the variable it names; a Missing value marks an
    // argument the caller left out.
    return a.v->deref().type != T::Missing;
}

// Converts a script value to a parameter of the given type; false when it
// cannot. Text, whole numbers, Booleans and doubles follow the script's own
// conversions; everything else the shared parameter table.
bool convertForParameter(const Value &v, QMetaType type, QVariant &out)
{
    const QVariant given = toVariant(v);
    // Parameters typed QVariant or QObject pointer skip the checks below and go straight to
    // convertArgument, so Null and Missing reach them as the ScriptBridge markers.
    if (type.id() != QMetaType::QVariant && !(type.flags() & QMetaType::PointerToQObject)) {
        if (ScriptBridge::isNull(given))
            raise(Err::InvalidNull);
        // A left-out argument for a typed parameter becomes that type's default-constructed value.
        if (ScriptBridge::isMissing(given)) {
            out = QVariant(type);
            return true;
        }
        // An Empty script value gives an invalid QVariant, skips these script conversions and is
        // left to convertArgument.
        if (given.isValid()) {
            switch (type.id()) {
            case QMetaType::QString: out = toStr(v); return true;
            // An Int parameter takes the script's Long conversion, narrowed by int().
            case QMetaType::Int: out = int(toLong(v)); return true;
            case QMetaType::Bool: out = toBool(v); return true;
            case QMetaType::Double: out = toDouble(v); return true;
            default: break;
            }
        }
    }
    return NamedMembers::convertArgument(given, type, out);
}

} // namespace

Value wrapQObject(QObject *object)
{
    if (!object)
        return Value::nothing();
    return Value::object(new QtObject(object));
}

QVariant toVariant(const Value &value)
{
    // deref first, so a by-reference value converts as the variable it points at.
    const Value &v = value.deref();
    switch (v.type) {
    case T::Empty: return QVariant();
    case T::Null: return ScriptBridge::null();
    case T::Missing: return ScriptBridge::missing();
    case T::Boolean: return QVariant(v.i != 0);
    case T::Byte:
    case T::Integer:
    // Byte, Integer and Long all keep their number in v.i and go out as int.
    case T::Long: return QVariant(int(v.i));
    case T::Single:
    case T::Double:
    // Single, Double and Currency all keep their number in v.d and go out as double.
    case T::Currency: return QVariant(v.d);
    case T::Date: return QVariant(toDateTime(v.d));
    case T::String: return QVariant(v.string());
    case T::Object:
        // Nothing goes out as a null QObject pointer. fromVariant sees the QObject-pointer type,
        // calls wrapQObject(nullptr) and gets Nothing back.
        if (!v.o)
            return QVariant::fromValue<QObject *>(nullptr);
        // A host object goes out as its target; if the target has been destroyed, this is a null
        // pointer.
        if (auto *q = dynamic_cast<QtObject *>(v.o))
            return QVariant::fromValue<QObject *>(q->target());
        return QVariant::fromValue(ScriptObjectHandle{v});
    case T::Array: {
        QVariantList list;
        // Only the items go out, converted one by one in storage order, so an array's dimensions
        // and bounds are not carried.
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
    // Any QObject pointer type is wrapped anew; a null pointer gives Nothing.
    if (type.flags() & QMetaType::PointerToQObject)
        return wrapQObject(*static_cast<QObject *const *>(v.constData()));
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
    case QMetaType::ULongLong:
        // Value::fromInt64 serves only as a test. When it answers with a Double, the number comes
        // back as a Double; otherwise it comes back as a Long cut to 32 bits.
        return Value::fromInt64(v.toLongLong()).type == T::Double ? Value::dbl(v.toDouble())
                                                                  : Value::longValue(int32_t(v.toLongLong()));
    case QMetaType::Float: return Value::single(v.toDouble());
    case QMetaType::Double: return Value::dbl(v.toDouble());
    case QMetaType::QString: return Value::str(v.toString());
    // Bytes are read as UTF-8 text.
    case QMetaType::QByteArray: return Value::str(QString::fromUtf8(v.toByteArray()));
    case QMetaType::QChar: return Value::str(QString(v.toChar()));
    case QMetaType::QDateTime: return Value::date(fromDateTime(v.toDateTime()));
    // A date without a time is taken at midnight.
    case QMetaType::QDate: return Value::date(fromDateTime(QDateTime(v.toDate(), QTime(0, 0))));
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        const QVariantList list = v.toList();
        // The bound given is the last index: a list of 3 gives {2}, and an empty list gives {-1}.
        ArrayRep *rep = newArray({int(list.size()) - 1});
        for (int k = 0; k < list.size(); ++k)
            rep->items[size_t(k)] = fromVariant(list[k]);
        return Value::array(rep);
    }
    default:
        // Any other type comes back as text if Qt can make a QString of it, and otherwise raises
        // error 458.
        if (v.canConvert<QString>())
            return Value::str(v.toString());
        raise(458);
    }
}

QString QtObject::typeName() const
{
    QObject *obj = m_target.data();
    // Once the target is gone, the object still names itself "Object", so showing it never fails.
    return obj ? NamedMembers::className(obj) : QStringLiteral("Object");
}

bool QtObject::hasMember(const QString &lowerName) const
{
    // A destroyed target answers that it has no members, so Runtime::resolveName passes over it.
    QObject *obj = m_target.data();
    if (!obj)
        return false;
    if (auto *dyn = dynamic_cast<ScriptBridge::DynamicObject *>(obj); dyn && dyn->hasScriptMember(lowerName))
        return true;
    return membersOf(obj->metaObject()).byName.contains(lowerName);
}

Value QtObject::invokeDynamic(QObject *obj, const QString &name, Arg *args, int argc, Access access,
                              const Value *assigned, bool &handled)
{
    // handled tells the caller whether the dynamic object took the name; when it is false, the
    // returned Empty is ignored.
    auto *dyn = dynamic_cast<ScriptBridge::DynamicObject *>(obj);
    handled = dyn && dyn->hasScriptMember(name);
    if (!handled)
        return Value();
    QVariantList list;
    for (int k = 0; k < argc; ++k)
        list.push_back(toVariant(*args[k].v));
    // Let maps to Put and Set to PutRef. Get maps to Get, and every other access is a Call.
    const ScriptBridge::Access how = access == Access::Get   ? ScriptBridge::Access::Get
                                     : access == Access::Let ? ScriptBridge::Access::Put
                                     : access == Access::Set ? ScriptBridge::Access::PutRef
                                                             : ScriptBridge::Access::Call;
    QVariant result;
    HostCall call;
    // The list goes to the dynamic object, and its entries are read back below as the by-reference
    // arguments' new values. The assigned value is passed only when there is one.
    const bool found = dyn->invokeScriptMember(name, list, how, assigned ? toVariant(*assigned) : QVariant(), result);
    call.finish();
    // The object claimed the name through hasScriptMember, but the call did not find it.
    if (!found)
        raise(Err::NoSuchMember);
    for (int k = 0; k < argc && k < list.size(); ++k)
        if (args[k].byRef)
            *args[k].v = fromVariant(list[k]);
    return fromVariant(result);
}

Value QtObject::callMethod(QObject *obj, const QString &name, const NamedMembers::Member &member, Arg *args, int argc)
{
    // Trailing left-out arguments count as not given.
    int given = argc;
    // A call written as f 1, , has argc 3 but given 1, so chooseMethod matches on the arguments
    // actually supplied.
    while (given > 0 && !isPresent(args[given - 1]))
        --given;
    const QMetaMethod chosen = NamedMembers::chooseMethod(obj->metaObject(), member, given, name);
    if (!chosen.isValid())
        raise(Err::WrongArguments);
    NamedMembers::MethodCall call(chosen);
    if (!call.callable())
        raise(Err::TypeMismatch);
    for (int p = 0; p < call.parameterCount(); ++p) {
        // Parameters past the supplied arguments get Missing, which convertForParameter turns into
        // the parameter type's default value.
        const Value arg = p < argc ? args[p].v->deref() : Value::missing();
        if (!convertForParameter(arg, call.parameterType(p), call.argument(p)))
            raise(Err::TypeMismatch);
    }
    HostCall host;
    const QVariant result = call.invoke(obj);
    host.finish();
    // Parameters declared by reference hand their new value back to the caller's variable.
    for (int p = 0; p < call.parameterCount() && p < argc; ++p) {
        // A new value goes back only where the caller passed a variable and the chosen method
        // declares that parameter by reference.
        if (args[p].byRef && NamedMembers::takesByReference(chosen, p))
            *args[p].v = fromVariant(call.argument(p));
    }
    return fromVariant(result);
}

Value QtObject::invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *assigned)
{
    QObject *obj = liveTarget(m_target);
    const NamedMembers::ClassMembers &table = membersOf(obj->metaObject());
    // An empty name means the default member, as in obj(1); the table gives it, and it may itself
    // be empty.
    const QString &name = lowerName.isEmpty() ? table.defaultMember : lowerName;
    bool handled = false;
    // A dynamic object sees every name first, including the default member, before the meta-object
    // table is consulted.
    Value dynamicResult = invokeDynamic(obj, name, args, argc, access, assigned, handled);
    if (handled)
        return dynamicResult;
    if (name.isEmpty())
        raise(Err::NoSuchMember);
    auto it = table.byName.constFind(name);
    if (it == table.byName.constEnd())
        raise(Err::NoSuchMember);
    const NamedMembers::Member &entry = *it;
    if (access == Access::Let || access == Access::Set) {
        // Assignment works only on a property with no index arguments; a name that has only
        // methods, or a read-only property, raises NoSuchMember.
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
    // A property is read when there are no arguments, or when no method shares its name. In the
    // second case, the arguments index the value read.
    if (entry.property >= 0 && (argc == 0 || entry.methods.empty())) {
        HostCall call;
        const QVariant v = obj->metaObject()->property(entry.property).read(obj);
        call.finish();
        Value value = fromVariant(v);
        if (argc == 0)
            return value;
        if (value.type == T::Array) {
            std::vector<Value> subs;
            for (int k = 0; k < argc; ++k)
                subs.push_back(args[k].v->deref());
            // Arguments after a property that holds an array act as subscripts, as in
            // obj.Items(2).
            return arrayElement(value, subs.data(), argc);
        }
        if (value.type == T::Object && value.o)
            return value.o->invoke(QString(), args, argc, Access::Get, nullptr);
        raise(Err::WrongArguments);
    }
    return callMethod(obj, name, entry, args, argc);
}

bool QtObject::elements(std::vector<Value> &out)
{
    QObject *obj = liveTarget(m_target);
    // A dynamic object that lists its own elements is used as it is. If it declines, the count and
    // item pair below is tried.
    if (auto *dyn = dynamic_cast<ScriptBridge::DynamicObject *>(obj)) {
        QVariantList list;
        if (dyn->scriptElements(list)) {
            for (const QVariant &v : list)
                out.push_back(fromVariant(v));
            return true;
        }
    }
    const NamedMembers::ClassMembers &table = membersOf(obj->metaObject());
    if (!table.byName.contains(QStringLiteral("count")) || !table.byName.contains(QStringLiteral("item")))
        return false;
    const int count = toLong(invoke(QStringLiteral("count"), nullptr, 0, Access::Get, nullptr));
    for (int k = 0; k < count; ++k) {
        // Indexes start at the table's indexBase: with base 1 and count 3, this reads item(1),
        // item(2) and item(3).
        Value index = Value::longValue(table.indexBase + k);
        Arg arg{&index, false};
        out.push_back(invoke(QStringLiteral("item"), &arg, 1, Access::Get, nullptr));
    }
    return true;
}

} // namespace vbs
