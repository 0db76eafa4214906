/*
 * Hands plug-ins shared references to QObjects and keeps a weak list of every object made for
 * them, so the shut-down can delete the ones still alive. share() records the object through
 * track() and wraps it in a QSharedPointer whose deleter defers deletion behind a QPointer guard.
 * deleteSurvivors() empties the list and deletes what remains.
 */
#include "platform/classes/ObjectReference.h"

#include "platform/classes/DalvexPlugin.h"

#include <QObject>
#include <QPointer>
#include <QSharedPointer>

#include <vector>

namespace ObjectReference {

namespace {

std::vector<QPointer<QObject>> &tracked()
{
    static std::vector<QPointer<QObject>> objects;
    return objects;
}

} // namespace

QVariant share(QObject *object)
{
    if (!object)
        return QVariant::fromValue<QObject *>(nullptr);
    track(object);
    // The object may have gone another way (its parent, the shut-down): the
    // guard keeps the last reference from touching it then.
    QSharedPointer<QObject> shared(object, [guard = QPointer<QObject>(object)](QObject *) {
        if (guard)
            guard->deleteLater();
    });
    return QVariant::fromValue(shared);
}

QObject *object(const QVariant &reference)
{
    return DalvexObject(reference);
}

void track(QObject *object)
{
    auto &objects = tracked();
    // Dead entries are pruned on every call, so the list holds only live objects plus the new one.
    std::erase_if(objects, [](const QPointer<QObject> &p) { return p.isNull(); });
    if (object)
        objects.emplace_back(object);
}

int deleteSurvivors()
{
    std::vector<QPointer<QObject>> objects;
    // Swapping first leaves the tracked list empty while deleting, so a track() call made from a
    // destructor does not touch the vector being walked.
    objects.swap(tracked());
    int count = 0;
    for (const QPointer<QObject> &object : objects) {
        if (object) {
            ++count;
            delete object.data();
        }
    }
    return count;
}

} // namespace ObjectReference
