#pragma once

#include <QByteArray>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>

// Late binding: calls a public member of a window by its name. A window
// without that member (or no window) makes the call fail quietly: false,
// nothing printed.
inline bool HasMember(const QObject *target, const char *name)
{
    if (!target)
        return false;
    const QMetaObject *meta = target->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        if (meta->method(i).name() == name)
            return true;
    }
    return false;
}

template <typename... Args>
bool CallByName(QObject *target, const char *name, Args &&...args)
{
    if (!HasMember(target, name))
        return false;
    return QMetaObject::invokeMethod(target, name, std::forward<Args>(args)...);
}
