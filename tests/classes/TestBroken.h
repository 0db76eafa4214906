#pragma once

#include "TestPlugins.h"

// A library that needs another one, which the tests leave out.
class TestBroken : public QObject, public DalvexClassFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DalvexClassFactory_iid FILE "TestBroken.json")
    Q_INTERFACES(DalvexClassFactory)
public:
    QObject *create(const QString &className, QWidget *) override;
};
