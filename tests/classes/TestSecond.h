#pragma once

#include "TestPlugins.h"

// Lists "Tool.IConnect" (in other letters) as well, with a caption of its own.
class TestSecond : public QObject, public DalvexClassFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DalvexClassFactory_iid FILE "TestSecond.json")
    Q_INTERFACES(DalvexClassFactory)
public:
    QObject *create(const QString &className, QWidget *) override
    {
        if (className == QLatin1String("tool.iconnect"))
            return new NamedPlugin(QStringLiteral("Tool Of The Second"));
        return createTestClass(className, nullptr);
    }
};
