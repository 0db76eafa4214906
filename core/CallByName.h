#pragma once

#include <QByteArray>
#include <QHash>
#include <QPair>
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
    // Classes do not change while the program runs: each class is searched
    // once per member name.
    const QMetaObject *meta = target->metaObject();
    static QHash<QPair<const QMetaObject *, QByteArray>, bool> known;
    const QPair<const QMetaObject *, QByteArray> key(meta, QByteArray(name));
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    bool has = false;
    for (int i = 0; i < meta->methodCount() && !has; ++i)
        has = meta->method(i).name() == name;
    known.insert(key, has);
    return has;
}

template <typename... Args>
bool CallByName(QObject *target, const char *name, Args &&...args)
{
    if (!HasMember(target, name))
        return false;
    return QMetaObject::invokeMethod(target, name, std::forward<Args>(args)...);
}
