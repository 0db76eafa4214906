#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

class QObject;

namespace Dalvex {

// Reaching other windows' members by name at run time, as the object model
// does: names compare without regard to case, and a member that is missing
// (or whose arguments do not fit) makes the call fail quietly.
namespace LateBinding {

// Calls the public method `name` of `target` with `args`, converted to its
// parameter types. Parameters taken by reference (QVariant &) hand their new
// value back into `args`. False when there is no such method taking that many
// arguments, or an argument does not convert.
bool call(QObject *target, const QString &name, QVariantList &args, QVariant *result = nullptr);
bool call(QObject *target, const QString &name, const QVariantList &args = {}, QVariant *result = nullptr);

// Whether the object has a public method or a property of that name.
bool hasMember(const QObject *target, const QString &name);
// A property by name (declared or dynamic); invalid when there is none.
QVariant property(const QObject *target, const QString &name);
bool setProperty(QObject *target, const QString &name, const QVariant &value);

// An object the target offers by name: an object property, a method without
// arguments that returns an object, or a child object of that name.
QObject *member(QObject *target, const QString &name);

} // namespace LateBinding

} // namespace Dalvex
