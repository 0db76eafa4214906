#pragma once

#include "platform/NamedMembers.h"

#include <QByteArray>
#include <QMetaObject>
#include <QObject>

// Late binding: calls a public member of a window by its name, letter case
// ignored. A window without that member (or no window) makes the call fail
// quietly: false, nothing printed.

namespace Dalvex {

// The name the class declares for the member `name`: the caller's own
// spelling where a method has it, else the first method's. Empty when the
// object has no such method.
inline QByteArray DeclaredMethodName(const QObject *target, const char *name)
{
    if (!target)
        return QByteArray();
    const QMetaObject *meta = target->metaObject();
    const NamedMembers::Member *member = NamedMembers::find(meta, QString::fromLatin1(name));
    if (!member || member->methods.empty())
        return QByteArray();
    for (int index : member->methods) {
        if (meta->method(index).name() == name)
            return QByteArray(name);
    }
    return meta->method(member->methods.front()).name();
}

inline bool HasMember(const QObject *target, const char *name)
{
    return !DeclaredMethodName(target, name).isEmpty();
}

template <typename... Args>
bool CallByName(QObject *target, const char *name, Args &&...args)
{
    const QByteArray declared = DeclaredMethodName(target, name);
    if (declared.isEmpty())
        return false;
    return QMetaObject::invokeMethod(target, declared.constData(), std::forward<Args>(args)...);
}

} // namespace Dalvex
