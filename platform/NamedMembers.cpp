/*
 * Builds a table, per class, scope and thread, from lower-case names to Qt method and property
 * indices, and calls methods found through it. A caller finds a Member by name and picks the
 * method for its argument count with chooseMethod. It then fills a MethodCall with setArgument,
 * runs it with invoke and reads the arguments back with `argument`. The call goes through
 * QMetaObject::metacall, with each argument converted to its parameter's type.
 */
#include "platform/NamedMembers.h"

#include <QMetaProperty>
#include <QObject>

#include <algorithm>

#include <dlfcn.h>

namespace NamedMembers {

namespace {

// Whether a class comes from the Qt libraries (QWidget, QsciScintilla, ...)
// rather than from the suite or a plug-in.
bool isLibraryClass(const QMetaObject *meta)
{
    // dladdr names the shared object that holds the meta-object, so a class counts as the
    // library's by the file it lives in.
    Dl_info info;
    if (!dladdr(meta, &info) || !info.dli_fname)
        return false;
    const QByteArray file(info.dli_fname);
    return file.contains("libQt") || file.contains("qscintilla");
}

ClassMembers collect(const QMetaObject *meta, Scope scope)
{
    ClassMembers table;
    int firstMethod = 0;
    int firstProperty = 0;
    // Qt numbers the methods and properties of base classes first. Starting at the counts of the
    // nearest library class up the chain therefore skips that class and every class below it; when
    // there is none, only QObject's members are skipped.
    if (scope == Scope::OwnClasses) {
        firstMethod = QObject::staticMetaObject.methodCount();
        firstProperty = QObject::staticMetaObject.propertyCount();
        for (const QMetaObject *m = meta; m; m = m->superClass()) {
            if (isLibraryClass(m)) {
                firstMethod = m->methodCount();
                firstProperty = m->propertyCount();
                break;
            }
        }
    }
    for (int i = firstMethod; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.access() != QMetaMethod::Public || method.methodType() == QMetaMethod::Signal
            || method.methodType() == QMetaMethod::Constructor)
            continue;
        // Overloads gather under one key in index order, base classes first.
        table.byName[QString::fromLatin1(method.name()).toLower()].methods.push_back(i);
    }
    for (int i = firstProperty; i < meta->propertyCount(); ++i)
        table.byName[QString::fromLatin1(meta->property(i).name()).toLower()].property = i;
    if (const int def = meta->indexOfClassInfo("DefaultMember"); def >= 0)
        table.defaultMember = QString::fromLatin1(meta->classInfo(def).value()).toLower();
    if (const int base = meta->indexOfClassInfo("ScriptIndexBase"); base >= 0)
        table.indexBase = QByteArray(meta->classInfo(base).value()).toInt();
    return table;
}

} // namespace

QString className(const QMetaObject *meta)
{
    if (!meta)
        return QString();
    const QByteArray name(meta->className());
    // "ns::frmDoc" finds "::" at 2 and keeps what follows from 4, "frmDoc".
    const qsizetype separator = name.lastIndexOf("::");
    return QString::fromLatin1(separator < 0 ? name : name.mid(separator + 2));
}

QString className(const QObject *object)
{
    return object ? className(object->metaObject()) : QString();
}

const ClassMembers &membersOf(const QMetaObject *meta, Scope scope)
{
    // Classes do not change while the program runs.
    thread_local QHash<QPair<const QMetaObject *, int>, ClassMembers> known;
    // The scope is part of the key, since one class has a table per scope.
    const QPair<const QMetaObject *, int> key(meta, int(scope));
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    return *known.insert(key, collect(meta, scope));
}

const Member *find(const QMetaObject *meta, const QString &name, Scope scope)
{
    if (!meta)
        return nullptr;
    const ClassMembers &members = membersOf(meta, scope);
    const auto found = members.byName.constFind(name.toLower());
    return found == members.byName.cend() ? nullptr : &*found;
}

bool has(const QObject *target, const QString &name, Scope scope)
{
    return target && find(target->metaObject(), name, scope);
}

int propertyIndex(const QMetaObject *meta, const QString &name, Scope scope)
{
    const Member *member = find(meta, name, scope);
    return member ? member->property : -1;
}

QMetaMethod chooseMethod(const QMetaObject *meta, const Member &member, int given, const QString &callersName)
{
    QMetaMethod chosen;
    // First pass, exact count: a method spelled as the caller spelled it wins; otherwise the first
    // in index order wins.
    for (int index : member.methods) {
        const QMetaMethod method = meta->method(index);
        if (method.parameterCount() != given)
            continue;
        if (!callersName.isEmpty() && QLatin1String(method.name()) == callersName)
            return method;
        if (!chosen.isValid())
            chosen = method;
    }
    if (chosen.isValid())
        return chosen;
    // Second pass: longer methods whose extra parameters all take QVariant, the fewest parameters
    // winning. With 1 argument given, f(int, QVariant) beats f(QVariant, QVariant, QVariant).
    for (int index : member.methods) {
        const QMetaMethod method = meta->method(index);
        if (method.parameterCount() < given)
            continue;
        bool fits = true;
        for (int p = given; p < method.parameterCount() && fits; ++p)
            fits = parameterType(method, p).id() == QMetaType::QVariant;
        if (fits && (!chosen.isValid() || method.parameterCount() < chosen.parameterCount()))
            chosen = method;
    }
    return chosen;
}

QMetaType parameterType(const QMetaMethod &method, int p)
{
    QMetaType type = method.parameterMetaType(p);
    // Otherwise "const Foo&" is looked up as "Foo".
    if (type.isValid() && type.id() != QMetaType::UnknownType)
        return type;
    QByteArray name = method.parameterTypes().at(p);
    if (name.startsWith("const "))
        name = name.mid(6);
    while (name.endsWith('&'))
        name.chop(1);
    return QMetaType::fromName(name);
}

bool takesByReference(const QMetaMethod &method, int p)
{
    const QByteArray name = method.parameterTypes().at(p);
    return name.endsWith('&') && !name.startsWith("const ");
}

bool convertArgument(const QVariant &value, QMetaType type, QVariant &out)
{
    if (type.id() == QMetaType::QVariant) {
        out = value;
        return true;
    }
    // An object parameter takes an object pointer or an empty value, which passes null. The object
    // must inherit the parameter's class.
    if (type.flags() & QMetaType::PointerToQObject) {
        QObject *object = nullptr;
        if (value.metaType().flags() & QMetaType::PointerToQObject)
            object = *static_cast<QObject *const *>(value.constData());
        else if (value.isValid())
            return false;
        if (object && type.metaObject() && !object->metaObject()->inherits(type.metaObject()))
            return false;
        // The pointer goes into a variant of the parameter's exact type, so that invoke can hand
        // its data on.
        out = QVariant(type, &object);
        return true;
    }
    if (!value.isValid()) {
        out = QVariant(type);
        return true;
    }
    out = value;
    // A value of the same type is kept; any other goes through Qt's conversion.
    return out.metaType() == type || out.convert(type);
}

MethodCall::MethodCall(const QMetaMethod &method)
    : m_method(method), m_arguments(size_t(std::max(0, method.parameterCount())))
{
    for (int p = 0; p < method.parameterCount(); ++p)
        m_types.push_back(NamedMembers::parameterType(method, p));
}

bool MethodCall::callable() const
{
    return m_method.isValid()
           && std::all_of(m_types.begin(), m_types.end(), [](QMetaType type) { return type.isValid(); });
}

bool MethodCall::setArgument(int p, const QVariant &value)
{
    const QMetaType type = m_types[size_t(p)];
    return type.isValid() && convertArgument(value, type, m_arguments[size_t(p)]);
}

QVariant MethodCall::invoke(QObject *target)
{
    // This is Qt's call layout: argv[0] for the result and argv[p + 1] for parameter p.
    std::vector<void *> argv(m_arguments.size() + 1, nullptr);
    for (size_t p = 0; p < m_arguments.size(); ++p) {
        // A QVariant parameter is the stored value itself; any other type lives inside it.
        QVariant &slot = m_arguments[p];
        if (m_types[p].id() == QMetaType::QVariant)
            argv[p + 1] = &slot;
        else {
            // An argument never set becomes a default value of the parameter's type, so data()
            // points at that type.
            if (slot.metaType() != m_types[p])
                slot = QVariant(m_types[p]);
            argv[p + 1] = slot.data();
        }
    }
    QVariant result;
    const QMetaType returnType = m_method.returnMetaType();
    // A QVariant result is written into `result` itself. For void, argv[0] stays null and the
    // result stays invalid.
    if (returnType.id() == QMetaType::QVariant)
        argv[0] = &result;
    else if (returnType.isValid() && returnType.id() != QMetaType::Void) {
        result = QVariant(returnType);
        argv[0] = result.data();
    }
    QMetaObject::metacall(target, QMetaObject::InvokeMetaMethod, m_method.methodIndex(), argv.data());
    return result;
}

} // namespace NamedMembers
