#pragma once

#include "TestSupport.h"

#include "StandInOpener.h"

#include <QStringList>
#include <QWidget>

// The assistant pane's recent list, as a window named "frmOutput" records it.
class FakeOutputPane : public QWidget
{
    Q_OBJECT
public:
    QStringList recent;
    Q_INVOKABLE void AddRecentFile(const QString &path) { recent << path; }
};
