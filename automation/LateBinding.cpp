/*
 * Reaches QObject members by name through Qt's meta-object system with help from NamedMembers.
 * call chooses a method by argument count, fills any parameters the caller left out with
 * ScriptBridge::missing(), invokes the method and copies by-reference arguments back. property and
 * setProperty look at declared properties first and then at dynamic ones. member tries an object
 * property, then a method without arguments, then child objects by name, completing deferred page
 * contents before the last search.
 */
#include "automation/LateBinding.h"

#include "platform/DeferredContents.h"
#include "platform/NamedMembers.h"
#include "vbscript/ScriptBridge.h"

#include <QMetaProperty>
#include <QWidget>

namespace Dalvex {

namespace LateBinding {

namespace {

int propertyIndex(const QObject *target, const QString &name)
{
    return NamedMembers::propertyIndex(target->metaObject(), name);
}

} // namespace

bool call(QObject *target, const QString &name, QVariantList &args, QVariant *result)
{
    if (!target)
        return false;
    const NamedMembers::Member *member = NamedMembers::find(target->metaObject(), name);
    if (!member)
        return false;
    // The overload is chosen by how many arguments were given; MethodCall reports not callable
    // when no method fits, and the call fails.
    const QMetaMethod method = NamedMembers::chooseMethod(target->metaObject(), *member, int(args.size()), name);
    NamedMembers::MethodCall call(method);
    if (!call.callable())
        return false;
    for (int p = 0; p < call.parameterCount(); ++p) {
        // Parameters past the arguments given take QVariant: they learn that they were left out.
        if (!call.setArgument(p, p < args.size() ? args.at(p) : ScriptBridge::missing()))
            return false;
    }
    const QVariant returned = call.invoke(target);
    // Only the given arguments are written back; a parameter filled with the missing marker has no
    // slot in args.
    for (int p = 0; p < int(args.size()); ++p) {
        if (NamedMembers::takesByReference(method, p))
            args[p] = call.argument(p);
    }
    // result is written only on success, so a failed call leaves the caller's variable untouched.
    if (result)
        *result = returned;
    return true;
}

bool call(QObject *target, const QString &name, const QVariantList &args, QVariant *result)
{
    // The copy absorbs any by-reference write-backs, so a const caller sees no change.
    QVariantList copy = args;
    return call(target, name, copy, result);
}

bool hasMember(const QObject *target, const QString &name)
{
    return NamedMembers::has(target, name);
}

QVariant property(const QObject *target, const QString &name)
{
    if (!target)
        return QVariant();
    const int index = propertyIndex(target, name);
    if (index >= 0)
        return target->metaObject()->property(index).read(target);
    // Dynamic names are compared without regard to case, and the first match wins.
    for (const QByteArray &dynamic : target->dynamicPropertyNames()) {
        if (QString::fromLatin1(dynamic).compare(name, Qt::CaseInsensitive) == 0)
            return target->property(dynamic.constData());
    }
    return QVariant();
}

bool setProperty(QObject *target, const QString &name, const QVariant &value)
{
    if (!target)
        return false;
    const int index = propertyIndex(target, name);
    if (index >= 0)
        return target->metaObject()->property(index).write(target, value);
    // For a name that is not declared, QObject::setProperty returns false when it stores a dynamic
    // property, so the negation reports that store as success.
    for (const QByteArray &dynamic : target->dynamicPropertyNames()) {
        if (QString::fromLatin1(dynamic).compare(name, Qt::CaseInsensitive) == 0)
            return !target->setProperty(dynamic.constData(), value);
    }
    return false;
}

QObject *member(QObject *target, const QString &name)
{
    if (!target)
        return nullptr;
    const QVariant value = property(target, name);
    // Only values whose meta type is a QObject pointer count, so a property of another type falls
    // through to the method step.
    if (value.metaType().flags() & QMetaType::PointerToQObject)
        return *static_cast<QObject *const *>(value.constData());
    QVariant result;
    if (call(target, name, QVariantList(), &result) && (result.metaType().flags() & QMetaType::PointerToQObject))
        return *static_cast<QObject *const *>(result.constData());
    const auto named = [&]() -> QObject * {
        for (QObject *child : target->findChildren<QObject *>()) {
            if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return child;
        }
        return nullptr;
    };
    // A page whose contents wait for their first showing makes them when it
    // is reached; a name not found may be among contents still to be made.
    if (QObject *child = named()) {
        // A child found by name has its deferred contents completed before it is returned.
        DeferredContents::complete(child);
        return child;
    }
    // The search is repeated once after completing the target's own contents; a second miss
    // returns null.
    DeferredContents::complete(target);
    return named();
}

} // namespace LateBinding

} // namespace Dalvex
