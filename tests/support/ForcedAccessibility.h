#pragma once

// Turns the accessibility bridge on or off in this process as a screen
// reader's arrival would, without a desktop bus: QAccessible::setActive only
// tells the observers, while the events go out once the platform's
// accessibility object counts as active. These few members of Qt's platform
// layer are exported but have no public header.
#include <QtGui/qtguiglobal.h>

QT_BEGIN_NAMESPACE
class Q_GUI_EXPORT QPlatformAccessibility
{
public:
    void setActive(bool active);
};
class Q_GUI_EXPORT QPlatformIntegration
{
public:
    QPlatformAccessibility *accessibility() const;
};
class Q_GUI_EXPORT QGuiApplicationPrivate
{
public:
    static QPlatformIntegration *platform_integration;
};
QT_END_NAMESPACE

inline void forceAccessibility(bool active)
{
    if (QGuiApplicationPrivate::platform_integration)
        if (QPlatformAccessibility *accessibility = QGuiApplicationPrivate::platform_integration->accessibility())
            accessibility->setActive(active);
}
