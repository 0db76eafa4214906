#pragma once

#include "DalvexPlugin.h"

#include <QObject>

// The sample classes that come with the editor.
class DalvexSamples : public QObject, public DalvexClassFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DalvexClassFactory_iid FILE "samples.json")
    Q_INTERFACES(DalvexClassFactory)
public:
    QObject *create(const QString &className, QWidget *parent) override;
};
