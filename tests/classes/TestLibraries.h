/*
 * Declares a plug-in factory that hands every class name to createTestClass, which answers null
 * for names it does not know.
 */
#pragma once

#include "TestPlugins.h"

// The factories of the three test libraries.
class TestClasses : public QObject, public DalvexClassFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DalvexClassFactory_iid FILE "TestClasses.json")
    Q_INTERFACES(DalvexClassFactory)
public:
    QObject *create(const QString &className, QWidget *parent) override { return createTestClass(className, parent); }
};
