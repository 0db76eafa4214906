/*
 * Makes a sample object for a class name the editor asks for; any other name gives null.
 */
#include "DalvexSamples.h"

#include "DocStats.h"
#include "Entities.h"

QObject *DalvexSamples::create(const QString &className, QWidget *parent)
{
    if (className == QLatin1String("DocStats"))
        return new DocStats;
    if (className == QLatin1String("DalvexSamples.Entities"))
        return new Entities(parent);
    return nullptr;
}
