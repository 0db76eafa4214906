#pragma once

#include "platform/NamedMembers.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QStringList>

// What scripts and plug-ins reach of a window's class by name: the
// signatures of its public methods and the names of its properties, those
// that Qt's own classes underneath declare left out; sorted.
inline QStringList namesScriptsReach(const QMetaObject &window)
{
    QStringList reached;
    const NamedMembers::ClassMembers &members = NamedMembers::membersOf(&window, NamedMembers::Scope::OwnClasses);
    for (const NamedMembers::Member &member : members.byName) {
        for (int index : member.methods)
            reached << QString::fromLatin1(window.method(index).methodSignature());
        if (member.property >= 0)
            reached << QString::fromLatin1(window.property(member.property).name());
    }
    reached.sort();
    return reached;
}
