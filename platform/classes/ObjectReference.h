#pragma once

#include <QVariant>

class QObject;

// Shared, nullable object references as plug-ins receive them (see
// DalvexPlugin.h): every copy of the variant is one reference, and the object
// is deleted, always deferred, once the last one is gone. The editor itself
// keeps only weak pointers to what it handed out.
namespace ObjectReference {

// A first reference to `object`, which is also remembered for the shut-down.
QVariant share(QObject *object);
// The object a reference (shared or plain) points at; null for Nothing.
QObject *object(const QVariant &reference);
// Remembers an object made for a plug-in, so the shut-down can end it.
void track(QObject *object);
// At shut-down, after the windows have unloaded: deletes the plug-in objects
// and connectors that are still alive. Returns how many there were.
int deleteSurvivors();

} // namespace ObjectReference
